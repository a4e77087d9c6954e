#include "fileops/file_op_context.h"

int TFileOpContext::Ask(const Westring& text, const Westring& detail, uint8_t buttons) {
    CProgressPause pause(progress);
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
    if (!cancelled && ui.CancelPending()) cancelled = true;
    return cancelled;
}

ErrorChoice AskAboutError(TFileOpContext& ctx, int code, const std::string& source,
                          const std::string& destination) {
    CProgressPause pause(ctx.progress);
    return AskErrorBox(ctx.ui, code, source, destination);
}
