#include "find/found_delete.h"

#include "fileops/delete_engine.h"
#include "fileops/dialog_ui.h"
#include "fileops/file_system.h"
#include "foundation/estring.h"
#include "foundation/options.h"

#include <memory>

namespace {

// The engine's surroundings for one command.
struct TDeleteRun {
    explicit TDeleteRun(const TFoundDeleteEnv& env)
        : dialogUi(env.ui ? nullptr : std::make_unique<CDialogFileOpUi>()),
          fs(env.fs ? *env.fs : RealFileSystem()), ui(env.ui ? *env.ui : *dialogUi), ctx(fs, ui),
          engine(ctx) {
        ctx.settings.confirmations = Options().Confirmations;
    }
    ~TDeleteRun() { (void)engine.DeleteFile(std::string(), DeleteMode::CloseWindow); }

    // The dialogs (and their Esc/Break guard on the console) only when the
    // caller gives no questions of its own.
    std::unique_ptr<CDialogFileOpUi> dialogUi;
    IFileSystem& fs;
    IFileOpUi& ui;
    TFileOpContext ctx;
    CDeleteEngine engine;
};

// The engine's result (negative: the command is cancelled).
int DeleteItem(TDeleteRun& run, const TFoundItem& item, DeleteMode mode) {
    const std::string path = item.DiskPath();
    struct stat st;
    if (run.fs.Lstat(path, st) != 0) return 1; // already gone
    if (S_ISDIR(st.st_mode)) return run.engine.DeleteDirectory(path);
    return run.engine.DeleteFile(path, mode);
}

bool Gone(TDeleteRun& run, const TFoundItem& item) {
    struct stat st;
    return run.fs.Lstat(item.DiskPath(), st) != 0;
}

} // namespace

bool DeleteFoundOne(FFEntryStore& store, size_t index, const TFoundDeleteEnv& env) {
    if (index >= store.Count()) return false;
    const TFoundItem& item = store.At(index);
    TDeleteRun run(env);
    if (!(Options().Confirmations & kConfirmDeleteFile) &&
        run.ctx.Ask(Westring("Do you wish to delete"), Westring(item.entry->name), kMbOkCancel) !=
            'y')
        return false;
    (void)DeleteItem(run, item, DeleteMode::Single);
    if (!Gone(run, item)) return false;
    store.Remove(index);
    return true;
}

bool DeleteFoundAll(FFEntryStore& store, const TFoundDeleteEnv& env) {
    if (store.Count() == 0) return false;
    const Estring question = Estring::Format("Are you sure you wish to delete %d files?",
                                             static_cast<int>(store.Count()));
    TDeleteRun run(env);
    if (run.ctx.Ask(Westring(question.Text()), Westring(), kMbOkCancel) != 'y') return false;
    bool any = false;
    // From the end: a directory's contents were found after it, so they go
    // first and the directory can follow.
    for (size_t i = store.Count(); i-- > 0;) {
        if (run.ctx.CancelPending()) break;
        const int rc = DeleteItem(run, store.At(i), DeleteMode::OneOfMany);
        if (Gone(run, store.At(i))) {
            store.Remove(i);
            any = true;
        }
        if (rc < 0) break;
    }
    return any;
}
