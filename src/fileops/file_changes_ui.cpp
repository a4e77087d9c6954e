/*
 * Maps errno values to the error box's message and buttons, and implements IChangeUi with message
 * boxes and the same cancel poll as the file operations' dialog UI. CBreakArm arms the shared
 * break request for a command in the same compare-and-swap way as CBreakGuard.
 */
#include "fileops/file_changes_ui.h"

#include "console/console.h"
#include "dialogs/message_box.h"
#include "panels/dir_search.h"

#include <cerrno>
#include <cstring>

// ENOTDIR, ENAMETOOLONG and ENOENT offer only OK and Cancel, and the first two show the
// destination; unknown codes use the system's strerror text with Retry, Skip and Cancel.
TChangeErrorText ChangeErrorText(int code) {
    switch (code) {
    case ENOTDIR:
        return {L"Path not found", kMbOkCancel, true};
    case EIO:
        return {L"Error reading disk", kMbRetrySkipCancel, false};
    case EACCES:
        return {L"Access Denied", kMbRetrySkipCancel, false};
    case ENOENT:
        return {L"File not found", kMbOkCancel, false};
    case ENOSPC:
        return {L"No room for", kMbRetrySkipCancel, false};
    case EROFS:
        return {L"Disk write protected, cannot write", kMbRetrySkipCancel, false};
    case ENAMETOOLONG:
        return {L"Name too long", kMbOkCancel, true};
    case kNoMedium:
        return {L"Drive not ready", kMbRetrySkipCancel, false};
    default:
        return {Westring(std::strerror(code)), kMbRetrySkipCancel, false};
    }
}

ChangeChoice CDialogChangeUi::AskAboutError(int code, const std::string& source,
                                            const std::string& destination) {
    const TChangeErrorText text = ChangeErrorText(code);
    // The destination is shown only when the message is about it and a destination was given;
    // otherwise the source is shown.
    const std::string& shown = text.namesDestination && !destination.empty() ? destination : source;
    const int answer = MessageBox(text.message, ShownName(shown), text.buttons);
    // Esc cancels and 'r' in either case retries; any other answer, OK included, counts as Skip.
    if (answer == 27) return ChangeChoice::Cancel;
    if (answer == 'r' || answer == 'R') return ChangeChoice::Retry;
    return ChangeChoice::Skip;
}

bool CDialogChangeUi::CancelPending() {
    if (BreakRequest().load() == BreakState::Requested) return true;
    return Console().IsEscapePending();
}

void CDialogChangeUi::Tell(const Westring& text, const Westring& detail) {
    (void)MessageBox(text, detail, kMbOk);
}

CBreakArm::CBreakArm() {
    BreakState idle = BreakState::Idle;
    // Arms only from Idle, so an outer holder keeps the request and this destructor does nothing.
    m_armed = BreakRequest().compare_exchange_strong(idle, BreakState::Armed);
}

CBreakArm::~CBreakArm() {
    if (m_armed) BreakRequest().store(BreakState::Idle);
}
