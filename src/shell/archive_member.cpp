// F3/F4 on a member of an archive panel: the member is extracted into a new
// temporary directory and viewed or edited there; an edited member whose
// modification time changed is written back with the archiver's update
// command (its compress command when it has none), run in the temporary
// directory so the member keeps its path. The directory goes afterwards.
#include "shell/archive_commands.h"

#include "archives/archive_source.h"
#include "dialogs/message_box.h"
#include "exec/run_command.h"
#include "foundation/options.h"
#include "shell/archiver_runner.h"
#include "shell/main_loop.h"
#include "shell/shell_command_host.h"
#include "viewer/view_files.h"

#include <sys/stat.h>

namespace {

// Gets the nanosecond modification time of the file named by these bytes; false when stat fails.
bool ModificationTime(const std::string& path, struct timespec& time) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    time = st.st_mtim;
    return true;
}

// The configured editor, else the program's own (when there is one).
void Edit(CMainLoop& shell, const std::wstring& path) {
    // With neither a configured editor nor an edit hook, nothing runs, so the later time check
    // finds no change.
    if (!Options().Editor.IsEmpty()) {
        RunFileCommand(shell, Options().Editor, Westring(path.c_str()));
    } else if (ExecHooks().edit) {
        ExecHooks().edit(path);
    }
}

// Runs the update command, or compress when there is none, on the archive and the member's stored
// path. It works in the temporary directory so the archiver finds the file under that relative
// path, then rereads the panel.
void WriteBack(CMainLoop& shell, CFilePanel& panel, const CArchiveSource& archive,
               const std::wstring& member, const std::string& tempDir) {
    const int type = archive.Archive().Type();
    const TArchiverRecord& record = Options().Archivers[static_cast<size_t>(type)];
    const Estring& command =
        record.CompressUpdate.IsEmpty() ? record.Compress : record.CompressUpdate;
    Westring dir;
    (void)dir.FromUtf8(Estring(tempDir.c_str()));
    std::unique_ptr<IArchiverRunner> runner = NewArchiverRunner(shell);
    const int status = BuildAndRun(*runner, ArchiverText(command), ToWstring(archive.Archive().Path()),
                                   ArchiverArgument(member), ToWstring(dir));
    runner.reset();
    const Westring name = archive.Archive().Path().NamePart();
    if (status != 0) (void)MessageBox(Westring(L"An error occurred updating"), name);
    RereadArchive(panel);
}

} // namespace

// Returns false when the active panel does not take keys or shows no archive. Otherwise it returns
// true, and directories, "..", and unknown types are ignored.
bool ArchiveMemberHook(CMainLoop& shell, MemberUse use) {
    if (!shell.ActiveTakesKeys()) return false;
    CFilePanel& panel = shell.Active();
    CArchiveSource* archive = ShownArchive(panel);
    if (!archive) return false;
    const int type = archive->Archive().Type();
    const entry* e = panel.Model().At(panel.Model().Cursor());
    if (!e || e->IsDirectory() || e->IsParent() || type < 0 || type >= kArchiverCount) return true;
    // The member under the cursor, whatever is tagged.
    const std::wstring dir = ToWstring(ArchiveDirectoryOf(panel.Model().Directory()));
    const std::wstring name(e->name, static_cast<size_t>(e->nameLength));
    // dotSlash is copied from the archive entry of the same name in this directory; if several
    // match, the last one wins.
    TArchiverName member{dir.empty() ? name : dir + L"/" + name, false, false};
    for (const TArchiveEntry* m : archive->Archive().EntriesIn(Westring(dir.c_str())))
        if (m->Name() == name) member.dotSlash = m->dotSlash;
    // The check runs for viewing too, because extraction writes into the temporary directory.
    const std::wstring unsafe = UnsafeMemberName(*archive, {member});
    if (!unsafe.empty()) {
        (void)MessageBox(Westring(L"Member name leads outside the target directory"),
                         Westring(unsafe.c_str()));
        return true;
    }
    // temp lives until the function returns, so the edited file is still there for the write-back.
    CTempDirectory temp;
    if (!temp.Create()) {
        (void)MessageBox(Westring(L"Unable to create temporary directory"));
        return true;
    }
    Westring tempDir;
    (void)tempDir.FromUtf8(Estring(temp.Path().c_str()));
    const Westring archiveName = archive->Archive().Path().NamePart();
    int status = 0;
    {
        std::unique_ptr<IArchiverRunner> runner = NewArchiverRunner(shell);
        status = RunForEntries(*runner, Options().Archivers[static_cast<size_t>(type)],
                               ArchiverOp::Extract, ToWstring(archive->Archive().Path()), L"",
                               {member}, ToWstring(tempDir))
                     .status;
    }
    shell.RequestRedraw();
    // The extracted file is expected at the member's stored path under the temporary directory.
    const std::wstring path = ToWstring(tempDir) + L"/" + member.path;
    const std::string bytes = CommandBytes(path);
    struct timespec before {};
    // A zero status with no file at the expected path is still reported as an extraction error.
    if (status != 0 || !ModificationTime(bytes, before)) {
        (void)MessageBox(Westring(L"An error occurred extracting"), archiveName);
        return true;
    }
    if (use != MemberUse::Edit) {
        ViewWith(use == MemberUse::View ? ViewerChoice::Configured : ViewerChoice::Alternate,
                 Westring(path.c_str()), nullptr);
        shell.RequestRedraw();
        return true;
    }
    Edit(shell, path);
    shell.RequestRedraw();
    struct timespec after {};
    if (!ModificationTime(bytes, after)) {
        (void)MessageBox(Westring(L"Error reading file time stamp"), Westring(path.c_str()));
        return true;
    }
    // Equal seconds and nanoseconds mean nothing is written back. Any difference, earlier or
    // later, triggers the update.
    if (after.tv_sec == before.tv_sec && after.tv_nsec == before.tv_nsec) return true;
    WriteBack(shell, panel, *archive, member.path, temp.Path());
    return true;
}
