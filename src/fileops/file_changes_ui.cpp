#include "fileops/file_changes_ui.h"

ErrorChoice CDialogChangeUi::AskAboutError(int code, const std::string& source,
                                           const std::string& destination) {
    return AskErrorBox(m_dialogs, code, source, destination);
}

bool CDialogChangeUi::CancelPending() {
    return m_dialogs.CancelPending();
}

void CDialogChangeUi::Tell(const Westring& text, const Westring& detail) {
    (void)m_dialogs.Ask(text, detail, kMbOk);
}
