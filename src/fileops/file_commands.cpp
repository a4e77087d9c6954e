/*
 * The panel commands for copy and move, delete, delete by typed name, and make directory. Each one
 * builds a TCommand that bundles the file system, the UI, the engine context, a cache of
 * description files and the break guard. It takes the tagged entries, or the entry under the
 * cursor, from the panel and asks its dialogs. It then runs the copy or delete engine once per
 * item and untags the entries that were handled. Description files are flushed when the TCommand
 * goes away.
 */
#include "fileops/file_commands.h"

#include "console/console.h"
#include "dialogs/message_box.h"
#include "fileops/byte_path.h"
#include "fileops/copy_dialog.h"
#include "fileops/copy_engine.h"
#include "fileops/delete_dialog.h"
#include "fileops/delete_engine.h"
#include "fileops/destination.h"
#include "fileops/dialog_ui.h"
#include "fileops/make_directory.h"
#include "fileops/on_disk_name.h"
#include "fileops/progress_window.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "panels/history_popup.h"
#include "panels/mount_lookup.h"
#include "panels/panel.h"
#include "panels/tree_dialog.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The panel entry, plus its full path in the bytes used on disk.
struct TItem {
    entry* e;
    std::string path;
};

// The tagged entries in panel order, or the one under the cursor ("..",
// never).
std::vector<TItem> Selection(CPanel& panel, IFileSystem& fs, bool& tagged) {
    std::vector<TItem> items;
    const std::string dir = Utf8Of(panel.Directory());
    tagged = panel.TaggedCount() > 0;
    for (int i = 0; i < panel.Count(); ++i) {
        entry* e = panel.At(i);
        const bool chosen = tagged ? e->tagged != 0 : i == panel.Cursor();
        if (!chosen || e->IsParent()) continue;
        // OnDiskName turns the shown name into the bytes used in that directory.
        items.push_back({e, JoinPath(dir, OnDiskName(fs, dir, Westring(e->name)))});
    }
    return items;
}

void Untag(CPanel& panel, entry* e) {
    // Skips untagged entries, so the panel's tag totals are lowered only once for each entry.
    if (!e->tagged) return;
    e->tagged = 0;
    panel.SetTagTotals(panel.TaggedCount() - 1, panel.TaggedSize() - e->size);
}

// The engines' surroundings for one command.
struct TCommand {
    // A null env.fs or env.ui falls back to the real file system or the command's own dialogUi.
    // The members are declared in an order where fs, ui and dialogUi are ready before ctx and
    // descriptions use them.
    explicit TCommand(const TFileCommandEnv& env)
        : fs(env.fs ? *env.fs : RealFileSystem()), ui(env.ui ? *env.ui : dialogUi), ctx(fs, ui),
          descriptions(fs) {
        ctx.descriptions = &descriptions;
        ctx.tree = env.treeNotify;
        ctx.settings.confirmations = Options().Confirmations;
    }
    // The result is ignored, since there is nobody left to tell about a failed write.
    ~TCommand() { (void)descriptions.Flush(); }

    CDialogFileOpUi dialogUi;
    IFileSystem& fs;
    IFileOpUi& ui;
    TFileOpContext ctx;
    CDescriptions descriptions;
    // Declared last, so the break request is armed after everything else is built and disarmed
    // first.
    CBreakGuard breakGuard;
};

} // namespace

// Returns false when nothing is selected, the dialog is cancelled or the destination is rejected;
// it returns true once items were processed, even if some of them failed.
bool RunCopyCommand(CPanel& source, const Westring& target, Operation op, const Westring* preset,
                    const TFileCommandEnv& env) {
    TCommand command(env);
    TFileOpContext& ctx = command.ctx;
    bool tagged = false;
    std::vector<TItem> items = Selection(source, command.fs, tagged);
    if (items.empty()) return false;
    const int count = static_cast<int>(items.size());
    bool links = false;
    for (const TItem& item : items)
        links = links || item.e->IsLink();
    // A preset replaces target; an empty field without a preset starts with the first item's name.
    Westring field = preset ? *preset : target;
    if (field.IsEmpty() && !preset) field = Westring(items[0].e->name);

    CCopyDlg dialog(op, CopyPrompt(op, count, Westring(items[0].e->name)), field, links);
    dialog.SetPickers(
        [&]() -> std::optional<Westring> {
            CTree* tree = env.tree ? env.tree() : nullptr;
            if (!tree) return std::nullopt;
            const Westring start =
                dialog.destination.IsEmpty() ? source.Directory() : dialog.destination;
            auto chosen = PickDirectory(Console(), *tree, std::wstring(start.Text()));
            if (!chosen) return std::nullopt;
            return Westring(chosen->c_str());
        },
        [] { return DirectoryHistoryPopup(); });
    if (!dialog.Run()) return false;
    // The text goes into the history before it is checked, so rejected destinations are remembered
    // too.
    Histories().AddField(dialog.destination, kCopyHistory, true);

    const std::string text = Utf8Of(dialog.destination);
    TDestination dest;
    // The item count lets a single entry take a new name.
    switch (ParseDestination(command.fs, Utf8Of(source.Directory()), text, count, dest)) {
    case DestinationCheck::Ok:
        break;
    case DestinationCheck::InvalidPath:
        MessageBox(L"Invalid path", dialog.destination);
        return false;
    case DestinationCheck::DirectoryMissing:
        MessageBox(L"Directory does not exist", dialog.destination);
        return false;
    case DestinationCheck::NotAValidDirectory:
        MessageBox(L"Destination must be a valid directory", dialog.destination);
        return false;
    }

    // Case filtering applies when the source's file system type is in the CaseFilter option.
    ctx.settings.caseFilter = FsTypeInList(source.FsType(), Options().CaseFilter);
    if (op == Operation::Copy) ctx.state.overwrite = dialog.overwrite;
    const unsigned flags = dialog.dereference ? kCopyDereference : 0u;
    TCopyProgress progress;
    ctx.progress = &progress;
    // The progress total is the sum of the sizes the panel reports.
    uint64_t total = 0;
    for (const TItem& item : items)
        total += item.e->size;
    progress.SetTotal(total);
    progress.StartClock();
    CDeleteEngine deleter(ctx);
    CCopyEngine engine(ctx, deleter);
    {
        TProgressTiming timing;
        timing.quiet = env.progressQuiet;
        CCopyProgressWindow window(progress, timing);
        for (int i = 0; i < count; ++i) {
            const TItem& item = items[static_cast<size_t>(i)];
            const std::string dst = DestinationFor(command.fs, dest, item.path);
            const int rc = op == Operation::Copy
                               ? engine.CopyFile(item.path, dst, i + 1, count, flags)
                               : engine.MoveFile(item.path, dst, i + 1, count, flags);
            if (rc == 0) Untag(source, item.e);
            // A negative result or a pending cancel stops the rest; a skipped item keeps its tag.
            if (rc < 0 || ctx.CancelPending()) break;
        }
    }
    return true;
}

namespace {

int DeleteOne(CDeleteEngine& deleter, const TItem& item, DeleteMode mode) {
    // A link to a directory is removed as a file, never followed into the tree.
    if (item.e->IsDirectory() && !item.e->IsLink()) return deleter.DeleteDirectory(item.path);
    return deleter.DeleteFile(item.path, mode);
}

} // namespace

bool RunDeleteCommand(CPanel& panel, const TFileCommandEnv& env) {
    TCommand command(env);
    TFileOpContext& ctx = command.ctx;
    bool tagged = false;
    const std::vector<TItem> items = Selection(panel, command.fs, tagged);
    if (items.empty()) return false;
    // A set confirmation bit skips that question.
    const int bits = ctx.settings.confirmations;
    ReadOnlyMode mode = ReadOnlyMode::Ask;
    if (!tagged) {
        const TItem& item = items[0];
        if (!(bits & kConfirmDeleteFile) &&
            !RunDeleteDialog(Westring("Do you wish to delete"), Westring(item.e->name),
                             item.e->IsDirectory() && !item.e->IsLink(), mode))
            return false;
    } else {
        const int count = static_cast<int>(items.size());
        char line[64];
        std::snprintf(line, sizeof line, "You have selected %d file%s", count,
                      count > 1 ? "s" : "");
        if (!(bits & kConfirmDeleteFile) &&
            !RunDeleteDialog(Westring(line), Westring("Delete?"), true, mode))
            return false;
        // Tagged deletes get a second question, naming the panel's directory.
        std::snprintf(line, sizeof line, "You are deleting %d selected files from", count);
        if (!(bits & kConfirmDeleteTagged) &&
            FoldAnswer(MessageBox(Westring(line), panel.Directory(), kMbOkCancel)) != 'y')
            return false;
    }
    ctx.state.readOnly = mode;
    CDeleteEngine deleter(ctx);
    if (!tagged) {
        (void)DeleteOne(deleter, items[0], DeleteMode::Single);
    } else {
        for (const TItem& item : items) {
            // Cancel is checked before each item.
            if (ctx.CancelPending()) break;
            const int rc = DeleteOne(deleter, item, DeleteMode::OneOfMany);
            // Only a result of 1 untags the entry; a negative result stops the rest.
            if (rc == 1) Untag(panel, item.e);
            if (rc < 0) break;
        }
    }
    (void)deleter.DeleteFile(std::string(), DeleteMode::CloseWindow);
    return true;
}

bool RunDeleteNamedCommand(CPanel& panel, const TFileCommandEnv& env) {
    TCommand command(env);
    TFileOpContext& ctx = command.ctx;
    const entry* current = panel.At(panel.Cursor());
    // Starts from the entry under the cursor unless it is "..".
    Westring text = current && !current->IsParent() ? Westring(current->name) : Westring();
    std::string path;
    struct stat st;
    for (;;) {
        if (!AskForName("Delete the file:", text, kDeleteFileHistory)) return false;
        Histories().AddField(text, kDeleteFileHistory, true);
        std::string typed = Utf8Of(text);
        // An invalid or missing path asks again with the typed text, until the user cancels the
        // prompt.
        if (!NormalizePath(Utf8Of(panel.Directory()), typed, path)) {
            MessageBox(L"Invalid Path", text);
            continue;
        }
        // Lstat, so a link is deleted itself, even one that points to a directory.
        if (command.fs.Lstat(path, st) != 0) {
            MessageBox(L"File not found", text);
            continue;
        }
        break;
    }
    if (FoldAnswer(MessageBox(L"Do you wish to delete", DisplayName(path), kMbOkCancel)) != 'y')
        return false;
    CDeleteEngine deleter(ctx);
    if (S_ISDIR(st.st_mode))
        (void)deleter.DeleteDirectory(path);
    else
        (void)deleter.DeleteFile(path, DeleteMode::Single);
    (void)deleter.DeleteFile(std::string(), DeleteMode::CloseWindow);
    return true;
}

bool RunMakeDirectoryCommand(CPanel& panel, const TFileCommandEnv& env, Westring& made) {
    TCommand command(env);
    Westring text;
    if (!AskForName("Create the directory", text, kMakeDirectoryHistory)) return false;
    Histories().AddField(text, kMakeDirectoryHistory, true);
    std::wstring name(text.Text());
    // Only trailing blanks and tabs are trimmed; leading ones stay in the name.
    while (!name.empty() && (name.back() == L' ' || name.back() == L'\t'))
        name.pop_back();
    // A name made only of blanks ends the command without a message.
    if (name.find_first_not_of(L" \t") == std::wstring::npos) return false;
    Westring wide(name.c_str());
    // Upper-cased on file systems whose type is in the CaseFilter option.
    if (FsTypeInList(panel.FsType(), Options().CaseFilter)) wide = wide.Upper();
    std::string path;
    if (!NormalizePath(Utf8Of(panel.Directory()), Utf8Of(wide), path)) {
        MessageBox(L"Invalid Path", wide);
        return false;
    }
    if (MakeOneDirectory(command.ctx, path) != 0) return false;
    // Only the last path component is given back as the made name.
    made = DisplayName(NameOf(path));
    return true;
}
