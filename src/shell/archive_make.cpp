// Shift+F7: a new archive of the selected files of a local panel, made in
// its directory. CMakeArchiveDlg asks for the name (the file under the
// cursor, "archive" on "..") and the type (the last one used); the type's
// extension is appended where the rules give one.
#include "shell/archive_commands.h"

#include "archives/archive_types.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "exec/run_command.h"
#include "foundation/options.h"
#include "shell/archiver_runner.h"
#include "shell/main_loop.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// These types hold one file. Shift+F7 refuses them for more than one entry and asks before
// replacing an existing file.
bool IsSingleFileType(int type) {
    return type == kArchiveGzip || type == kArchiveBzip2 || type == kArchiveXz;
}

// Suffix test; an empty end always matches.
bool EndsWith(const std::wstring& text, std::wstring_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// A function-local static that starts at zip and lasts for the whole program. MakeArchiveCommand
// writes it after each confirmed dialog.
int& LastArchiveType() {
    static int type = kArchiveZip;
    return type;
}

// Holds the values the dialog edits. The constructor fills name and type, the fields edit them
// through pointers, and the caller reads them after Run returns true.
class CMakeArchiveDlg {
public:
    CMakeArchiveDlg(Westring name, int type) : name(std::move(name)), type(type) {}
    bool Run() {
        Dialog dialog(-1, -3, 60, 13);
        dialog.SetTitle(-1, " Compress Files ");
        dialog.WriteText(1, 0, "Archive Name:", dialog.NormalColour());
        dialog.Add<StringField>(1, 1, Group::Start, &name, 54, 512);
        for (int t = 0; t < kArchiverCount; ++t) {
            // Types 0 to 6 go in the left column and later ones in the right, each on row 3 plus
            // its index mod 7.
            const int column = t < 7 ? 2 : 30;
            dialog.Add<RadioButton>(column, 3 + t % 7, t == 0 ? Group::Start : Group::Join, &type,
                                    t, kArchiverNames[static_cast<size_t>(t)]);
        }
        const int x = (dialog.InteriorWidth() - 17) / 2;
        dialog.Add<PushButton>(x, 11, Group::Start, 13, "_OK");
        dialog.Add<PushButton>(x + 7, 11, Group::Join, 27, "Cancel");
        const int code = dialog.Run();
        // Only OK stores the fields; Cancel or Esc leaves the constructor's values.
        if (code != 13) return false;
        dialog.StoreAll();
        return true;
    }
    Westring name;
    int type;
};

// The name with the type's extension where one is expected.
std::wstring ArchiveFileName(std::wstring name, int type) {
    struct Rule {
        int type;
        const wchar_t* extension;
        const wchar_t* also;
    };
    static const Rule kRules[] = {
        {kArchiveGzip, L".gz", L".tgz"},        {kArchiveTar, L".tar", nullptr},
        {kArchiveBzip2, L".bz2", L".tbz"},      {kArchiveXz, L".xz", L".txz"},
        {kArchiveTarGzip, L".tar.gz", L".tgz"},
    };
    for (const Rule& r : kRules) {
        if (r.type != type) continue;
        // The extension is added unless the name already ends with it or with the alternative.
        // "data" as tar gzip becomes "data.tar.gz", "data.tgz" stays as it is, and "backup.tar" as
        // gzip becomes "backup.tar.gz".
        if (!EndsWith(name, r.extension) && !(r.also && EndsWith(name, r.also)))
            name += r.extension;
    }
    return name;
}

void MakeArchiveCommand(CMainLoop& shell) {
    // Nothing happens unless the active panel takes keys, shows a local directory and has a
    // selection.
    if (!shell.ActiveTakesKeys()) return;
    CFilePanel& panel = shell.Active();
    if (!IsLocal(panel.Model().Location())) return;
    std::vector<int> indexes;
    const std::vector<TArchiverName> names = SelectedNames(panel, indexes);
    if (names.empty()) return;
    const entry* current = panel.Model().At(panel.Model().Cursor());
    // The default name comes from the entry under the cursor, even when other entries are tagged.
    CMakeArchiveDlg dialog(current && !current->IsParent() ? Westring(current->name)
                                                           : Westring(L"archive"),
                           LastArchiveType());
    const bool go = dialog.Run();
    shell.RequestRedraw();
    if (!go) return;
    std::wstring name = ToWstring(dialog.name);
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    // A name made only of spaces ends the command silently.
    if (name.empty()) return;
    const int type = dialog.type;
    // The type is remembered before the multiple-file check, so a refused attempt still sets the
    // next default.
    LastArchiveType() = type;
    if (IsSingleFileType(type) && names.size() > 1) {
        char text[96];
        std::snprintf(text, sizeof text, "%s archives cannot contain multiple files",
                      kArchiverNames[static_cast<size_t>(type)]);
        (void)MessageBox(Westring(text));
        return;
    }
    name = ArchiveFileName(name, type);
    const std::wstring dir = ToWstring(panel.Model().Directory());
    const std::wstring path =
        name.front() == L'/' ? name : dir + (dir.size() > 1 ? L"/" : L"") + name;
    struct stat st;
    // Any successful stat counts as existing, whatever kind of file is there.
    const bool exists = stat(CommandBytes(path).c_str(), &st) == 0;
    // A compress command that writes a whole new archive would lose what an
    // existing one holds: the update command adds to it instead.
    TArchiverRecord record = Options().Archivers[static_cast<size_t>(type)];
    if (exists) {
        // A single-file type replaces an existing file only after the question. Other types
        // without an update command use the compress command unchanged.
        if (IsSingleFileType(type)) {
            const int answer = MessageBox(Westring(L"File already exists, Overwrite?"),
                                          Westring(name.c_str()), kMbOkCancel);
            shell.RequestRedraw();
            if (answer != 'y') return;
        } else if (!record.CompressUpdate.IsEmpty()) {
            record.Compress = record.CompressUpdate;
        }
    }
    // By name: the new archive may have moved the entries in the panel.
    std::vector<std::wstring> done;
    std::unique_ptr<IArchiverRunner> runner = NewArchiverRunner(shell);
    const TEntriesRun run = RunForEntries(*runner, record, ArchiverOp::Compress, path, L"", names,
                                          dir, [&](size_t i) { done.push_back(names[i].path); });
    runner.reset();
    if (run.status != 0)
        (void)MessageBox(Westring(L"An error occurred compressing"), Westring(name.c_str()));
    // Both panels are read again, since the new archive may show in either one, before untagging
    // by name.
    shell.RereadBoth();
    for (const std::wstring& n : done)
        UntagEntry(panel, panel.Model().IndexOf(n.c_str()));
    // Archivers that add their extension themselves (zip, 7z) made that name.
    static const wchar_t* const kExtensions[kArchiverCount] = {
        L".zip", L".rar", L".lzh", L".arj", L".ace", L".ha", L"",
        L"",     L".7z",  L"",     L"",     L"",     L"",    L""};
    // With no slash, rfind returns npos and npos plus one wraps to 0, so the whole path is taken.
    const std::wstring made = path.substr(path.rfind(L'/') + 1);
    int at = panel.Model().IndexOf(made.c_str());
    // The second lookup tries the name plus the archiver's own extension: "backup" as zip, when
    // not found, is looked up as "backup.zip". Types with an empty extension repeat the first
    // lookup.
    if (at < 0) at = panel.Model().IndexOf((made + kExtensions[type]).c_str());
    if (at >= 0) panel.Model().SetCursor(at);
    shell.RequestRedraw();
}
