// F5 from an archive panel: the selected members are extracted by the
// archiver into a directory asked for in the "Extract" dialog (the other
// panel's directory to start with; F10 picks one from the tree). Members
// whose stored names would lead out of that directory are refused.
#include "shell/archive_commands.h"

#include "archives/archive_source.h"
#include "console/key_codes.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "exec/run_command.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "panels/tree_dialog.h"
#include "shell/archiver_runner.h"
#include "shell/main_loop.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Width of the target field; the dialog is four columns wider, to hold its frame.
constexpr int kFieldWidth = 60;

// The target directory; false for Esc.
bool AskTarget(CMainLoop& shell, const std::wstring& prompt, Westring& target) {
    // The dialog is rebuilt on each pass so that after F10 it opens again with the picked
    // directory filled in. Only OK or a cancel leaves the loop.
    for (;;) {
        Dialog dialog(-1, -3, kFieldWidth + 4, 7);
        dialog.SetTitle(-1, " Extract ");
        dialog.WriteText(1, 0, Westring(prompt.c_str()).ToUtf8().Text(), dialog.NormalColour());
        dialog.Add<StringField>(1, 1, Group::Start, &target, kFieldWidth, 512,
                                FieldHistory(kCopyHistory));
        // Centres a 32-column row in which the three buttons sit at offsets 0, 7 and 18.
        const int x = (dialog.InteriorWidth() - 32) / 2;
        dialog.Add<PushButton>(x, 3, Group::Start, 13, "_OK");
        dialog.Add<PushButton>(x + 7, 3, Group::Join, 27, "Cancel");
        dialog.Add<PushButton>(x + 18, 3, Group::Join, Key::F10, "F10-_Tree");
        const int code = dialog.Run();
        // A code of 0 or Cancel's 27 returns without storing the field, so the typed text is
        // dropped.
        if (code == 0 || code == 27) return false;
        // The field is stored for F10 as well as OK, so the tree starts from what was typed.
        dialog.StoreAll();
        if (code == 13) return true;
        const auto picked =
            PickDirectory(shell.Console(), shell.TreeSetup().ShownTree(), ToWstring(target));
        shell.RequestRedraw();
        // A cancelled tree pick keeps the typed target as it was.
        if (picked) target = Westring(picked->c_str());
    }
}

// The target made absolute (relative to the directory holding the
// archive) and checked; empty after saying what is wrong.
std::wstring CheckedTarget(const Westring& text, const std::wstring& base) {
    // Only trailing spaces are dropped; leading ones stay part of the path.
    std::wstring t = ToWstring(text);
    while (!t.empty() && t.back() == L' ')
        t.pop_back();
    if (t.empty()) {
        (void)MessageBox(Westring(L"Invalid path"));
        return {};
    }
    // Relative targets are joined to base. Base "/home/u" with "sub" gives "/home/u/sub"; base "/"
    // gives "/sub" without a doubled slash.
    if (t.front() != L'/') t = base + (base.empty() || base.back() != L'/' ? L"/" : L"") + t;
    struct stat st;
    // stat follows symbolic links, so a link to a directory passes the S_ISDIR check below.
    if (stat(CommandBytes(t).c_str(), &st) != 0) {
        (void)MessageBox(Westring(errno == ENOENT ? L"Directory does not exist" : L"Invalid path"));
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        (void)MessageBox(Westring(L"Destination must be a valid directory"));
        return {};
    }
    return t;
}

} // namespace

// Returns false only when the active panel shows no archive. Every other outcome, including
// refusals and errors, counts as handled. On success the names are copied to extracted when it is
// given.
bool ExtractFromArchive(CMainLoop& shell, std::vector<TArchiverName>* extracted) {
    CFilePanel& panel = shell.Active();
    CArchiveSource* archive = ShownArchive(panel);
    if (!archive) return false;
    std::vector<int> indexes;
    const std::vector<TArchiverName> names = SelectedNames(panel, indexes);
    if (names.empty()) return true;
    const std::wstring archivePath = ToWstring(archive->Archive().Path());
    const int type = archive->Archive().Type();
    if (type < 0 || type >= kArchiverCount) return true;

    CFilePanel& other = shell.Passive();
    // When the other panel is not local, the dialog starts with an empty target.
    Westring target = IsLocal(other.Model().Location()) ? other.Model().Directory() : Westring();
    if (!AskTarget(shell, L"Extract" + FileCount(names.size()) + L" to", target)) {
        shell.RequestRedraw();
        return true;
    }
    shell.RequestRedraw();
    TSourceExit out;
    // Relative targets are resolved from the directory holding the archive, not from the process's
    // working directory.
    const std::wstring base = archive->Outside(out) ? ToWstring(out.location.path) : L"/";
    const std::wstring dir = CheckedTarget(target, base);
    if (dir.empty()) return true;
    // The check also covers members below selected directories. A single bad name refuses the
    // whole extraction.
    const std::wstring unsafe = UnsafeMemberName(*archive, names);
    if (!unsafe.empty()) {
        (void)MessageBox(Westring(L"Member name leads outside the target directory"),
                         Westring(unsafe.c_str()));
        return true;
    }
    std::unique_ptr<IArchiverRunner> runner = NewArchiverRunner(shell);
    const TEntriesRun run = RunForEntries(*runner, Options().Archivers[static_cast<size_t>(type)],
                                          ArchiverOp::Extract, archivePath, L"", names, dir,
                                          [&](size_t i) { UntagEntry(panel, indexes[i]); });
    runner.reset(); // the panels come back
    if (run.status != 0)
        (void)MessageBox(Westring(L"An error occurred extracting"),
                         archive->Archive().Path().NamePart());
    else if (extracted)
        *extracted = names;
    // The other panel is read again, since the extracted files may have landed in its directory.
    other.Reread();
    shell.RequestRedraw();
    return true;
}
