// One command line run as a child process.
#include "exec/run_command.h"

#include "dialogs/message_box.h"
#include "exec/detached.h"
#include "exec/run_request.h"
#include "exec/terminal_session.h"
#include "foundation/estring.h"
#include "foundation/options.h"
#include "foundation/text_convert.h"
#include "foundation/westring.h"

#include <cstdlib>

namespace {

// Shows the text for the errno value in a message box and drops the box's result.
void ForkFailed(int error) {
    (void)MessageBox(Westring(Estring::ErrorText(error).Text()),
                     Westring("Error forking child process"));
}

} // namespace

// A function-local static: built on the first call and shared by every caller for the rest of the
// process.
TExecHooks& ExecHooks() {
    static TExecHooks hooks;
    return hooks;
}

// The string is built from the pointer and the Length of the UTF-8 result, not from a terminator.
std::string CommandBytes(const std::wstring& text) {
    const Estring e = Westring(text.c_str()).ToUtf8();
    return std::string(e.Text(), static_cast<size_t>(e.Length()));
}

int RunCommand(CConsole& console, const std::wstring& command) {
    const TOptions& o = Options();
    // An unset PATH is passed as the empty string, which the lookup treats as the current
    // directory.
    const char* path = std::getenv("PATH");
    const TRunPlan plan =
        PlanRun(CommandBytes(command), path ? path : "",
                std::string(o.PathAppend.Text(), static_cast<size_t>(o.PathAppend.Length())),
                [](const std::string& program) { return IsX11Program(program); });
    switch (plan.kind) {
    case RunKind::View:
    case RunKind::Edit: {
        const auto& hook = plan.kind == RunKind::View ? ExecHooks().view : ExecHooks().edit;
        if (hook) hook(Utf8ToWide(plan.argument));
        return 0;
    }
    case RunKind::Detached: {
        const auto spec = NewChildSpec(plan.command);
        // StartDetached returns a nonzero errno when the start failed; success shows nothing.
        if (const int error = StartDetached(*spec)) ForkFailed(error);
        return 0;
    }
    case RunKind::Terminal:
        break;
    }
    const auto spec = NewChildSpec(plan.command);
    // The sink stays empty while ConsoleScrollback is off; otherwise it passes each line that
    // scrolls off to the console's scroll-back store, holding the console by reference, which
    // outlives the session below.
    CTerminal::TScrollbackSink sink;
    if (o.ConsoleScrollback)
        sink = [&console](const TCell* line, int columns) {
            console.Scrollback().LineScrolledOff(line, columns);
        };
    TPtyOutcome outcome;
    {
        CTerminalSession session(console, sink);
        outcome = RunOnPty(*spec, console.Columns(), console.Lines(), session);
        // Finish runs after RunOnPty has returned and before the session is destroyed.
        session.Finish();
    }
    if (outcome.forkError != 0) ForkFailed(outcome.forkError);
    return outcome.result;
}
