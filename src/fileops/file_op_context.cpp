/*
 * Holds one running command's questions and error handling. Each question pauses the progress
 * record while it is open, and every answer is folded to lower case. ErrorBoxText maps an errno or
 * operation code to a message and a button set, and AskAboutError shows that box and reduces the
 * answer to Retry, Skip or Cancel.
 */
#include "fileops/file_op_context.h"

#include "foundation/estring.h"

#include <cerrno>

Westring DisplayName(const std::string& path) {
    Westring name;
    (void)name.FromUtf8(path.c_str(), static_cast<int>(path.size()));
    return name;
}

int TFileOpContext::Ask(const Westring& text, const Westring& detail, uint8_t buttons) {
    CProgressPause pause(progress);
    // Folding lets an answer of 'R' compare equal to 'r' in the callers.
    return FoldAnswer(ui.Ask(text, detail, buttons));
}

int TFileOpContext::Ask(const char* text, const std::string& name, uint8_t buttons) {
    return Ask(Westring(text), DisplayName(name), buttons);
}

void TFileOpContext::Tell(const char* text, const std::string& name) {
    (void)Ask(text, name, kMbOk);
}

int TFileOpContext::AskDeleteTree(const std::string& name, bool typedYes) {
    CProgressPause pause(progress);
    return FoldAnswer(ui.AskDeleteTree(DisplayName(name), typedYes));
}

bool TFileOpContext::CancelPending() {
    // Once cancelled is set, ui is not polled again, so no further pending input is taken.
    if (!cancelled && ui.CancelPending()) cancelled = true;
    return cancelled;
}

TErrorBoxText ErrorBoxText(int code) {
    // Missing paths and names that are too long offer OK/Cancel. Every other case offers
    // Retry/Skip/Cancel. ENOTDIR and ENAMETOOLONG show the destination name.
    switch (code) {
    case ENOTDIR:
        return {Westring("Path not found"), kMbOkCancel, true};
    case EIO:
        return {Westring("Error reading disk"), kMbRetrySkipCancel, false};
    case EACCES:
        return {Westring("Access Denied"), kMbRetrySkipCancel, false};
    case ENOENT:
        return {Westring("File not found"), kMbOkCancel, false};
    case ENOSPC:
        return {Westring("No room for"), kMbRetrySkipCancel, false};
    case EROFS:
        return {Westring("Disk write protected, cannot write"), kMbRetrySkipCancel, false};
    case ENAMETOOLONG:
        return {Westring("Name too long"), kMbOkCancel, true};
    case kOpDriveNotReady:
        return {Westring("Drive not ready"), kMbRetrySkipCancel, false};
    default:
        break;
    }
    Westring text;
    (void)text.FromUtf8(Estring::ErrorText(code));
    return {text, kMbRetrySkipCancel, false};
}

ErrorChoice AskAboutError(TFileOpContext& ctx, int code, const std::string& source,
                          const std::string& destination) {
    const TErrorBoxText box = ErrorBoxText(code);
    // The destination is shown only when the box asks for it and one was given; otherwise the
    // source is shown.
    const std::string& name = box.namesDestination && !destination.empty() ? destination : source;
    const int answer = ctx.Ask(box.message, DisplayName(name), box.buttons);
    if (answer == 27) return ErrorChoice::Cancel;
    if (answer == 'r') return ErrorChoice::Retry;
    // Every answer other than Esc and Retry counts as Skip, including OK ('y') and 's'.
    return ErrorChoice::Skip;
}
