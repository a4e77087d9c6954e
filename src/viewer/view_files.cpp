/*
 * Runs viewing on behalf of the rest of the program. ViewFiles saves the whole screen under a
 * window, opens the internal viewer and loops on its Run. Each Alt+Up or Alt+Down becomes a Step
 * on the list followed by a fresh Open. ViewWith picks the configured or alternate command and
 * hands it to the runner set through SetExternalViewerRunner. It falls back to ViewFiles when that
 * command is empty or no runner has been set.
 */
#include "viewer/view_files.h"

#include "console/console.h"
#include "console/win.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "viewer/field_dialog.h"
#include "viewer/viewer.h"

namespace {

// A function-local static is built on the first call, so SetExternalViewerRunner and ViewWith
// share one runner whichever of them runs first.
TExternalViewerRunner& Runner() {
    static TExternalViewerRunner runner;
    return runner;
}

constexpr int kViewFileHistory = 8;

void ReportOpenError(int err, const Westring& path) {
    MessageBox(Westring(Estring::ErrorText(err).Text()), path, kMbOk);
}

} // namespace

void SetExternalViewerRunner(TExternalViewerRunner runner) {
    Runner() = std::move(runner);
}

bool ViewFiles(const Westring& path, IViewerFileList* list) {
    CConsole& console = Console();
    // What the viewer covers comes back when it closes.
    Win saved(console, 0, 0, console.Columns() - 1, console.Lines() - 1, -1, -1, WinShadow::None);
    CViewer viewer(console);
    int err = viewer.Open(path);
    if (err != 0) {
        ReportOpenError(err, path);
        return false;
    }
    for (;;) {
        const TKeyCode key = viewer.Run();
        // Any other ending key (Esc, F3, F10, Alt+F4, or 0 when no input can come) closes viewing.
        // Only the two stepping keys keep the loop going.
        if (key != Key::AltUp && key != Key::AltDown) return true;
        const int direction = key == Key::AltUp ? -1 : 1;
        Westring next;
        // With no list, or at either end of it, the same file stays shown.
        if (!list || !list->Step(direction, next)) {
            MessageBox(Westring("No more files"), Westring(), kMbOk | kMbMessageColours);
            continue;
        }
        // The name and top are taken before the next Open, so the file can be reopened at the same
        // place if that Open fails.
        const Westring current = viewer.FileName();
        const int64_t top = viewer.Top();
        err = viewer.Open(next);
        if (err != 0) {
            ReportOpenError(err, next);
            // Back to the file that was shown, where it was.
            Westring back;
            // Step has already moved the list's current entry, so stepping back keeps it on the
            // file still shown. The path written to back is not used.
            list->Step(-direction, back);
            // When even the previous file cannot be reopened, viewing ends as if a closing key had
            // been pressed.
            if (viewer.Open(current, top) != 0) return true;
        }
    }
}

void ViewWith(ViewerChoice choice, const Westring& path, IViewerFileList* list) {
    const Estring& command =
        choice == ViewerChoice::Configured ? Options().Viewer : Options().Viewer2;
    if (!command.IsEmpty() && Runner()) {
        Runner()(command, path);
        return;
    }
    ViewFiles(path, list);
}

bool AskFileToView(Westring& name) {
    return AskFileName("View the file:", kViewFileHistory, name);
}
