// Helpers shared by the dialog screen tests: run a callback at the moment the
// code under test has used up every queued key (the screen then shows the
// running dialog), and fail clearly if it asks again afterwards.
#pragma once

#include "screen_kit.h"

#include <functional>
#include <string>

// The first time input runs out, fn runs (it may inspect the screen and queue
// more keys); running out again throws TKeysExhausted with the screen.
inline void WhenIdle(THeadlessScreen& screen, std::function<void()> fn) {
    auto pending = std::make_shared<std::function<void()>>(std::move(fn));
    screen.Console().SetStarvationHandler([&screen, pending] {
        if (*pending) {
            auto f = std::move(*pending);
            *pending = nullptr;
            f();
            return;
        }
        throw TKeysExhausted("a dialog waited for a key that was never queued:\n" + screen.Dump());
    });
}
