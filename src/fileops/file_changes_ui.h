// The dialog toolkit's side of IChangeUi: the shared file-operation error
// box and messages through CDialogFileOpUi, and its cancel guard (Esc and
// the Break key) for the cancel poll. Armed for the life of the object.
#pragma once

#include "fileops/dialog_ui.h"
#include "fileops/file_changes.h"

class CDialogChangeUi : public IChangeUi {
public:
    ErrorChoice AskAboutError(int code, const std::string& source,
                              const std::string& destination) override;
    bool CancelPending() override;
    void Tell(const Westring& text, const Westring& detail) override;

private:
    CDialogFileOpUi m_dialogs;
};
