// The template runner and its prompt dialog.
#include "exec/template_run.h"

#include "dialogs/dialog.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/wide_text.h"
#include "exec/run_command.h"
#include "foundation/options.h"

#include <algorithm>
#include <unistd.h>

namespace {
constexpr int kMinPromptWidth = 20;
constexpr int kAnswerLength = 512;
} // namespace

// Saves the console cursor, shows a dialog with the prompt above a single input field, and puts
// the cursor back afterwards. The dialog is as wide as the prompt but at least 20 columns, plus 4.
// For example, a 35-character prompt gives a 39-column dialog. Only a run that ends with code 13
// counts as accepted.
bool AskTemplateInput(CConsole& console, const std::wstring& prompt, std::wstring& answer) {
    int column = 0, line = 0;
    console.GetCursorPos(column, line);
    const int width = std::max(kMinPromptWidth, static_cast<int>(prompt.size()));
    Westring text;
    int code = 0;
    {
        Dialog dialog(-1, -2, width + 4, 5);
        dialog.Add<StaticText>(1, 0, ToU32(Westring(prompt.c_str())));
        dialog.Add<StringField>(1, 1, Group::Start, &text, width, kAnswerLength);
        code = dialog.Run();
        // The field is copied into text only on acceptance, so a cancelled dialog leaves answer
        // untouched.
        if (code == 13) dialog.StoreAll();
    }
    console.SetCursorPos(column, line);
    if (code != 13) return false;
    answer.assign(text.Text(), static_cast<size_t>(text.Length()));
    return true;
}

// Both panels come from the host by index 0 and 1, and activeSide tells the expander which one is
// current.
TTemplateContext PanelTemplateContext(ICommandHost& host, CConsole& console, int side) {
    TTemplateContext c;
    c.left = host.TemplatePanel(0);
    c.right = host.TemplatePanel(1);
    c.activeSide = side;
    // Going through unsigned char keeps option bytes above 127 from sign-extending. For example,
    // 0xE9 becomes 233, not a negative wchar_t.
    c.macroChar = static_cast<wchar_t>(static_cast<unsigned char>(Options().CmdChar));
    // An 80-column console gives 72. The result is never below 1.
    c.promptWidth = std::max(1, console.Columns() - 8);
    // The lambda holds the console by reference, so the context must not outlive it.
    c.ask = [&console](const std::wstring& prompt, std::wstring& answer) {
        return AskTemplateInput(console, prompt, answer);
    };
    return c;
}

int RunTemplate(ICommandHost& host, CConsole& console, const std::wstring& templ, int side,
                const std::wstring& echo, bool preExpanded, ExpandMode mode) {
    if (chdir(CommandBytes(host.PanelDirectory(side)).c_str()) != 0) {
        // The executor reports the failure when it tries again.
    }
    const TTemplateContext context = PanelTemplateContext(host, console, side);
    // This may be null, and every later use checks for that.
    ITemplatePanel* panel = side == 0 ? context.left : context.right;
    std::wstring pre = templ;
    int expanded = 0;
    // When the caller has already expanded, expanded stays 0, so the per-file branch below is
    // never taken.
    if (!preExpanded) {
        expanded = ExpandTemplate(pre, nullptr, context, ExpandMode::PrePass);
        if (expanded == kExpandCancelled) return -1;
    }
    bool anyTagged = false;
    if (panel)
        for (int i = 0; i < panel->Count() && !anyTagged; ++i)
            anyTagged = panel->Tagged(i);
    // A per-file template with nothing tagged falls through to a single run on the cursor entry.
    if (expanded == kExpandPerFile && anyTagged) {
        int result = 0;
        bool first = true;
        for (int i = 0; i < panel->Count(); ++i) {
            if (!panel->Tagged(i)) continue;
            const std::wstring name = panel->Name(i);
            std::wstring command = pre;
            // Each command starts from the pre-passed text, so input prompts are not asked again.
            // A cancel returns -1, and entries already consumed stay consumed.
            if (ExpandTemplate(command, &name, context, ExpandMode::Full) == kExpandCancelled)
                return -1;
            panel->Consume(i);
            // The first command shows the caller's echo text, and later ones build their own from
            // the directory and the command.
            const std::wstring line =
                first ? echo : EchoText(host.PanelDirectory(side), command, console.Columns());
            first = false;
            result = Execute(host, console, command, side, line, kExecBlankLine);
            if (result != 0) return result;
        }
        return result;
    }
    std::wstring name;
    // In an empty panel the name stays empty.
    if (panel) (void)panel->CurrentName(name);
    std::wstring command = pre;
    // Unlike the per-file runs, which always use Full, this uses the caller's mode.
    if (ExpandTemplate(command, &name, context, mode) == kExpandCancelled) return -1;
    return Execute(host, console, command, side, echo, kExecBlankLine);
}
