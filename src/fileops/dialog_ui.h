// The file operations' questions on the screen: IFileOpUi over the dialog
// toolkit. Questions are message boxes; the non-empty directory question is
// its own box (the typed "YES" or OK/Cancel/All); Esc waiting in the input
// or the break request cancels; the "Deleting the file" window shows the
// file being deleted, widening for longer names and redrawn at most every
// few hundredths of a second so deleting many small files costs no time.
#pragma once

#include "console/win.h"
#include "fileops/file_op_ui.h"

#include <chrono>
#include <memory>
#include <string>

class CDialogFileOpUi : public IFileOpUi {
public:
    CDialogFileOpUi();
    ~CDialogFileOpUi() override;

    int Ask(const Westring& text, const Westring& detail, uint8_t buttons) override;
    int AskDeleteTree(const Westring& name, bool typedYes) override;
    bool CancelPending() override;
    void ShowDeleting(const Westring& name) override;
    void CloseDeleting() override;

private:
    void DrawDeleting();

    std::unique_ptr<Win> m_deleting;
    int m_deletingWidth = 0;
    std::u32string m_deletingName;
    std::chrono::steady_clock::time_point m_lastDraw;
    bool m_nameShown = true;
};

// The tree question on its own (the delete command's engine asks it through
// CDialogFileOpUi): 'y', 'a' or 27.
int AskDeleteTreeBox(const Westring& name, bool typedYes);

// Arms the break request for a command's life (if nobody else did), so the
// Break key reaches the command's cancel polling, and disarms it at the end.
class CBreakGuard {
public:
    CBreakGuard();
    ~CBreakGuard();
    CBreakGuard(const CBreakGuard&) = delete;
    CBreakGuard& operator=(const CBreakGuard&) = delete;

private:
    bool m_armed = false;
};
