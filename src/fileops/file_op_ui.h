// How the engines talk to the user without drawing: every question, error
// box and message goes through IFileOpUi. The program gives the dialog
// toolkit's implementation (CDialogFileOpUi); tests give a scripted one.
// Answers are the message box's character codes: 'y' OK, 's' Skip, 'a' All,
// 'e' None, 'd' All Older, 'r' Retry, 27 Cancel or Esc.
#pragma once

#include "dialogs/message_box.h"
#include "foundation/westring.h"

#include <cstdint>

class IFileOpUi {
public:
    virtual ~IFileOpUi() = default;
    // A message box with one of the button sets (MessageBoxFlags).
    virtual int Ask(const Westring& text, const Westring& detail, uint8_t buttons) = 0;
    // The non-empty directory question for `name`. typedYes: the label
    // `Type "YES"` and a field (anything but exactly YES cancels); otherwise
    // OK, Cancel and All. Returns 'y', 'a' or 27.
    virtual int AskDeleteTree(const Westring& name, bool typedYes) = 0;
    // Escape waiting in the input (one pending event is taken) or the
    // break request: the running command is to stop.
    virtual bool CancelPending() = 0;
    // The "Deleting the file" window shows name (made on first use).
    virtual void ShowDeleting(const Westring& name) = 0;
    virtual void CloseDeleting() = 0;
};

// Answers compared as the callers of the message box do: case ignored.
inline int FoldAnswer(int answer) {
    return answer >= 'A' && answer <= 'Z' ? answer - 'A' + 'a' : answer;
}
