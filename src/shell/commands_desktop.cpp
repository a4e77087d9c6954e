// The desktop around the program: Ctrl+W opens the active panel's directory
// in the desktop's graphical file manager, Shift+F1 shows the manual in a
// browser, Alt+Shift+F6 makes desktop launchers for the tagged files (or
// the one under the cursor). The programs start in the background.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "dialogs/dialog.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "exec/desktop.h"
#include "foundation/text_convert.h"
#include "panels/location.h"
#include "panels/selection.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The title field's width in columns; the one-entry dialog is made at least this plus 11 wide,
// leaving room for the "Title:" label before it at column 9.
constexpr int kTitleFieldWidth = 33;
constexpr int kTitleMaxLength = 250;

// The terminal-session choice lasts for the run.
bool g_terminalSession = false;

// A fresh command host is made for each start; the echo line is built from the active panel's
// directory and the console width, the result of Execute is dropped, and a redraw is requested
// because the command's output may have covered the panels.
void StartInBackground(CMainLoop& shell, const std::wstring& command) {
    const std::unique_ptr<ICommandHost> host = MakeShellCommandHost(shell);
    const int side = shell.ActiveSide();
    (void)Execute(*host, shell.Console(), command, side,
                  EchoText(host->PanelDirectory(side), command, shell.Console().Columns()), 0);
    shell.RequestRedraw();
}

// Inside an archive the nearest local directory is opened instead; false when no file-manager
// command is known for the desktop, a result the Ctrl+W binding ignores.
bool OpenGuiFileWindow(CMainLoop& shell) {
    const Westring dir = NearestLocalDirectory(shell.Active().Model().Location());
    const std::wstring command = GuiFileManagerCommand(ToWstring(dir), DesktopFromEnvironment());
    if (command.empty()) return false;
    StartInBackground(shell, command);
    return true;
}

void ShowManual(CMainLoop& shell) {
    const std::wstring command = ManualCommand(ManualAddress(), DesktopFromEnvironment().find);
    if (!command.empty()) StartInBackground(shell, command);
}

// True only for a regular file with at least one of the owner, group or other execute bits; stat
// follows symbolic links, and a failed stat (missing file, broken link) counts as not executable.
bool IsExecutable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

// The dialog: false on Esc. With one entry the title is asked; the check
// box is shown for an executable or for several entries.
bool AskLauncher(CConsole& console, const std::wstring* single, int tagged, bool executable,
                 Westring& title) {
    // The box starts from the choice remembered for the run and is written back only when the
    // dialog ends with Enter (code 13), so Esc keeps the old choice.
    bool terminal = g_terminalSession;
    int code = 0;
    if (single) {
        // The path is shortened to the console width less 10 columns, and its length is rounded up
        // to even: 27 becomes 28, then max(44, 32) gives 44; a 51-character path gives 52 + 4 =
        // 56.
        const std::u32string shown = ShortenPath(WideToU32(*single), console.Columns() - 10);
        int width = static_cast<int>(shown.size());
        width += width & 1;
        // The title field (33 columns after its label) sets the least width.
        width = std::max(kTitleFieldWidth + 11, width + 4);
        Dialog dialog(-1, -2, width, executable ? 10 : 8);
        dialog.Add<StaticText>(2, 0, std::string_view("Make an object for"));
        dialog.Add<StaticText>(2, 1, shown);
        dialog.Add<StaticText>(2, 3, std::string_view("Title:"));
        dialog.Add<StringField>(9, 3, Group::Start, &title, kTitleFieldWidth, kTitleMaxLength);
        if (executable)
            dialog.Add<CheckBox>(2, 5, Group::Start, &terminal,
                                 std::string_view("Terminal session"));
        code = dialog.Run();
        // Fields are stored only on Enter, so on Esc the caller's title is left as it was.
        if (code == 13) dialog.StoreAll();
    } else {
        Dialog dialog(-1, -2, 44, 8);
        const std::string text = "Make " + std::to_string(tagged) + " objects";
        dialog.Add<StaticText>(2, 0, std::string_view(text));
        dialog.Add<CheckBox>(2, 2, Group::Start, &terminal, std::string_view("Terminal session"));
        code = dialog.Run();
        if (code == 13) dialog.StoreAll();
    }
    if (code != 13) return false;
    g_terminalSession = terminal;
    return true;
}

void MakeDesktopObjects(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys()) return;
    CPanel& panel = shell.Active().Model();
    if (!IsLocal(panel.Location())) return;
    // With HOME unset an empty home string goes to LauncherPath.
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv ? homeEnv : "";
    std::vector<int> tagged;
    for (int i = 0; i < panel.Count(); ++i)
        if (const entry* e = panel.At(i); e && e->tagged && !e->IsParent()) tagged.push_back(i);
    const auto pathOf = [&](const entry& e) {
        return ToUtf8String(ChildPath(panel.Directory(), e.name));
    };
    // Nothing tagged: the entry under the cursor is used, and nothing happens on the parent entry
    // or an empty panel.
    if (tagged.empty()) {
        const entry* e = panel.At(panel.Cursor());
        if (!e || e->IsParent()) return;
        const std::wstring name(e->name, static_cast<size_t>(e->nameLength));
        const std::string path = pathOf(*e);
        const bool executable = IsExecutable(path);
        Westring title = ToWestring(DefaultLauncherTitle(name));
        if (AskLauncher(shell.Console(), &name, 0, executable, title)) {
            const std::wstring t = ToWstring(title);
            (void)WriteLauncher(LauncherPath(home, t), LauncherText(t, U32ToWide(Utf8ToU32(path)),
                                                                    executable, g_terminalSession));
        }
        shell.RequestRedraw();
        return;
    }
    // The several-entry dialog asks no title; each launcher takes the default title of its own
    // entry's name.
    Westring unused;
    if (AskLauncher(shell.Console(), nullptr, static_cast<int>(tagged.size()), false, unused)) {
        for (const int i : tagged) {
            entry* e = panel.At(i);
            if (!e) continue;
            const std::string path = pathOf(*e);
            const std::wstring title =
                DefaultLauncherTitle(std::wstring(e->name, static_cast<size_t>(e->nameLength)));
            // Executability is checked per file here; a failed write skips the entry, which stays
            // tagged, so running the command again covers only the failures.
            if (!WriteLauncher(LauncherPath(home, title),
                               LauncherText(title, U32ToWide(Utf8ToU32(path)), IsExecutable(path),
                                            g_terminalSession)))
                continue;
            // The totals are read from the panel again for each entry because TagEntry adjusts
            // them as it untags.
            TTagTotals totals{panel.TaggedCount(), panel.TaggedSize()};
            (void)TagEntry(*e, TagMode::Untag, totals);
            panel.SetTagTotals(totals.count, totals.size);
        }
    }
    shell.RequestRedraw();
}

} // namespace

void RegisterDesktopCommands(CCommandTable& t) {
    t.Bind(Key::CtrlLetter('w'), [](const TCommandCall& c) { (void)OpenGuiFileWindow(c.shell); });
    t.Bind(Key::ShiftFKey(1), [](const TCommandCall& c) { ShowManual(c.shell); });
    t.Bind(Key::AltShiftFKey(6), [](const TCommandCall& c) { MakeDesktopObjects(c.shell); });
}
