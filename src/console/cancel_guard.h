// CCancelGuard: how a long operation on the application thread lets the user
// stop it. While a guard lives the break request is armed, so the Break key
// can stop the operation; Cancelled() turns true once Break was pressed or
// Esc is found in the key queue (other keys met on the way are used up, as
// IsEscapePending does), and stays true. Guards nest: only the one that
// armed the break request puts it back to idle, and a Break seen by an inner
// operation stops the outer ones too.
//
//   CCancelGuard cancel;                  // arms Break
//   for (...) { if (cancel.Cancelled()) break; ... }
//   // an engine takes it as ICancelCheck&: ScanTree(tree, settings, show, cancel)
#pragma once

#include "console/console.h"
#include "foundation/cancel.h"

#include <functional>

class CCancelGuard : public ICancelCheck {
public:
    explicit CCancelGuard(CConsole& console = Console());
    // Esc is looked for only while lookForEscape() says so (for instance once
    // a progress window's quiet second is over, so that quick operations
    // leave the keys typed ahead alone); Break always counts.
    CCancelGuard(CConsole& console, std::function<bool()> lookForEscape);
    ~CCancelGuard() override;
    CCancelGuard(const CCancelGuard&) = delete;
    CCancelGuard& operator=(const CCancelGuard&) = delete;

    bool Cancelled() override;
    // Cancelled already, without looking at the keys again.
    bool WasCancelled() const { return m_cancelled; }

private:
    CConsole& m_console;
    std::function<bool()> m_lookForEscape;
    bool m_armed = false; // this guard armed the break request
    bool m_cancelled = false;
};
