// F5/F6 into an archive panel: the selected files of the active (local)
// panel are added to the archive at its top, and with F6 removed from the
// disk once the archive, read again, holds them. An archive type with an
// update command (the compressed TAR types) adds through it: their compress
// command would make a new archive over the old one.
#include "shell/archive_commands.h"

#include "archives/archive_source.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "exec/run_command.h"
#include "foundation/options.h"
#include "shell/archiver_runner.h"
#include "shell/main_loop.h"

#include <cstdio>
#include <filesystem>

namespace {

bool IsSingleFileType(int type) {
    // These types compress a single file, so there is no archive to add members to.
    return type == kArchiveGzip || type == kArchiveBzip2 || type == kArchiveXz;
}

std::wstring TypeMessage(const char* format, int type) {
    char text[128];
    // The format carries one %s. Callers pass a type already checked to lie within
    // 0..kArchiverCount-1.
    std::snprintf(text, sizeof text, format, kArchiverNames[static_cast<size_t>(type)]);
    return ToWstring(Westring(text));
}

bool Confirm(ArchiveMove move, size_t count, const Westring& archiveName) {
    Dialog dialog(-1, -3, 56, 7);
    dialog.SetTitle(-1,
                    move == ArchiveMove::Move ? " Compress Files and Move " : " Compress Files ");
    const std::wstring prompt = L"Add" + FileCount(count) + L" to";
    dialog.WriteText(1, 0, Westring(prompt.c_str()).ToUtf8().Text(), dialog.NormalColour());
    dialog.WriteText(1, 1, archiveName.ToUtf8().Text(), dialog.NormalColour());
    // Centres the two buttons as one 17-cell group, with Cancel 7 cells after OK.
    const int x = (dialog.InteriorWidth() - 17) / 2;
    dialog.Add<PushButton>(x, 3, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(x + 7, 3, Group::Join, 27, "Cancel");
    // Run returns the value given to the pressed button, so only OK, 13, confirms.
    return dialog.Run() == 13;
}

// The top-level name is in the archive now (as a member or a directory).
bool ArchiveHolds(const CArchive& archive, const std::wstring& name) {
    const Westring w(name.c_str());
    // A directory at the top level counts; otherwise the name must match a member of the archive's
    // top level.
    if (archive.HasDirectory(w)) return true;
    for (const TArchiveEntry* e : archive.EntriesIn(Westring()))
        if (e->Name() == name) return true;
    return false;
}

} // namespace

TArchiverRecord RecordForAdding(int type) {
    // The record is a copy, so the options stay untouched. With an update command, the Compress
    // operation runs it instead of the command that would make a new archive.
    TArchiverRecord record = Options().Archivers[static_cast<size_t>(type)];
    if (!record.CompressUpdate.IsEmpty()) record.Compress = record.CompressUpdate;
    return record;
}

bool AddToArchive(CMainLoop& shell, ArchiveMove move) {
    CFilePanel& source = shell.Active();
    CFilePanel& target = shell.Passive();
    CArchiveSource* archive = ShownArchive(target);
    // False only when the passive panel shows no archive or the source is not local. Every other
    // outcome, including refusals, returns true as handled.
    if (!archive || !IsLocal(source.Model().Location())) return false;
    std::vector<int> indexes;
    const std::vector<TArchiverName> names = SelectedNames(source, indexes);
    // Nothing selected: handled, with nothing done.
    if (names.empty()) return true;
    const int type = archive->Archive().Type();
    if (type < 0 || type >= kArchiverCount) return true;
    // Adding works only at the archive's top level.
    if (!ArchiveDirectoryOf(target.Model().Directory()).IsEmpty()) {
        (void)MessageBox(Westring(L"Compressing into subdirectories not supported"));
        return true;
    }
    if (IsSingleFileType(type)) {
        (void)MessageBox(Westring(TypeMessage("Cannot add to a %s file", type).c_str()));
        return true;
    }
    const std::wstring archivePath = ToWstring(archive->Archive().Path());
    const std::wstring sourceDir = ToWstring(source.Model().Directory());
    if (move == ArchiveMove::Move) {
        for (const TArchiverName& n : names) {
            // A source directory of "/" gets no extra slash: "/" + "a.zip" gives "/a.zip", while
            // "/home" gives "/home/a.zip".
            const std::wstring path = sourceDir + (sourceDir.size() > 1 ? L"/" : L"") + n.path;
            if (path == archivePath) {
                (void)MessageBox(Westring(L"Cannot move an archive into itself"));
                return true;
            }
        }
    }
    const bool go = Confirm(move, names.size(), archive->Archive().Path().NamePart());
    // A redraw is requested whether the dialog was accepted or not.
    shell.RequestRedraw();
    if (!go) return true;

    std::vector<size_t> added;
    std::unique_ptr<IArchiverRunner> runner = NewArchiverRunner(shell);
    // The callback records the index of each name reported as added; only these are later deleted
    // or untagged.
    const TEntriesRun run =
        RunForEntries(*runner, RecordForAdding(type), ArchiverOp::Compress, archivePath, L"", names,
                      sourceDir, [&](size_t i) { added.push_back(i); });
    // The runner is released before the archive is read again.
    runner.reset();
    // An error is reported but the run carries on, since some names may have been added and are
    // handled below.
    if (run.status != 0)
        (void)MessageBox(Westring(L"An error occurred compressing"),
                         archive->Archive().Path().NamePart());
    // With Move, an archive that cannot be read again deletes nothing.
    const bool readable = RereadArchive(target);
    if (move == ArchiveMove::Move && readable) {
        // Only what the archive now holds leaves the disk.
        if (CArchiveSource* now = ShownArchive(target)) {
            for (size_t i : added) {
                if (!ArchiveHolds(now->Archive(), names[i].path)) continue;
                // Removal errors are dropped; a file that cannot be removed stays on disk without
                // a message.
                std::error_code ignored;
                std::filesystem::remove_all(CommandBytes(sourceDir + L"/" + names[i].path),
                                            ignored);
            }
        }
    }
    // The source is read again after the deletions, then the added names are untagged in the fresh
    // listing.
    source.Reread();
    for (size_t i : added)
        UntagEntry(source, source.Model().IndexOf(names[i].path.c_str()));
    shell.RequestRedraw();
    return true;
}
