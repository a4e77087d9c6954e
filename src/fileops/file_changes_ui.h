// The dialog toolkit's side of IChangeUi: the file-operation error box as a
// message box (the message and buttons by error code), Esc and the break
// request as the cancel poll, and plain messages.
#pragma once

#include "fileops/file_changes.h"

#include <cstdint>

struct TChangeErrorText {
    Westring message;
    uint8_t buttons;       // MessageBoxFlags
    bool namesDestination; // the destination is shown when one is given
};
// The error box's message and buttons for an error code.
TChangeErrorText ChangeErrorText(int code);

class CDialogChangeUi : public IChangeUi {
public:
    ChangeChoice AskAboutError(int code, const std::string& source,
                               const std::string& destination) override;
    bool CancelPending() override;
    void Tell(const Westring& text, const Westring& detail) override;
};

// Arms the break request for the life of a command, so the Break key can
// stop it; leaves it alone when something else armed it first.
class CBreakArm {
public:
    CBreakArm();
    ~CBreakArm();
    CBreakArm(const CBreakArm&) = delete;
    CBreakArm& operator=(const CBreakArm&) = delete;

private:
    bool m_armed = false;
};
