#include "find/found_delete.h"

#include "dialogs/message_box.h"
#include "foundation/estring.h"
#include "foundation/options.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

Westring ErrorText(int err) {
    return Westring(std::strerror(err));
}

enum class Removal { Done, Failed, Stop };

// A failure is reported; with `more` the box offers to stop the rest.
Removal DeleteItem(const TFoundItem& item, bool more) {
    const bool directory = item.entry->IsDirectory() && !item.entry->IsLink();
    const int err = RemoveFoundPath(item.DiskPath(), directory);
    if (err == 0 || err == ENOENT) return Removal::Done;
    const int answer =
        MessageBox(ErrorText(err), Westring(item.entry->name), more ? kMbOkCancel : kMbOk);
    return answer == 27 ? Removal::Stop : Removal::Failed;
}

} // namespace

int RemoveFoundPath(const std::string& path, bool directory) {
    const int rc = directory ? rmdir(path.c_str()) : unlink(path.c_str());
    return rc == 0 ? 0 : errno;
}

bool DeleteFoundOne(FFEntryStore& store, size_t index) {
    if (index >= store.Count()) return false;
    const TFoundItem& item = store.At(index);
    if (!(Options().Confirmations & kConfirmDeleteFile) &&
        MessageBox(Westring("Do you wish to delete"), Westring(item.entry->name), kMbOkCancel) !=
            'y')
        return false;
    if (DeleteItem(item, false) != Removal::Done) return false;
    store.Remove(index);
    return true;
}

bool DeleteFoundAll(FFEntryStore& store) {
    if (store.Count() == 0) return false;
    const Estring question = Estring::Format("Are you sure you wish to delete %d files?",
                                             static_cast<int>(store.Count()));
    if (MessageBox(Westring(question.Text()), Westring(), kMbOkCancel) != 'y') return false;
    bool any = false;
    // From the end: a directory's contents were found after it, so they
    // go first and the directory can follow.
    for (size_t i = store.Count(); i-- > 0;) {
        const Removal r = DeleteItem(store.At(i), true);
        if (r == Removal::Stop) break;
        if (r == Removal::Done) {
            store.Remove(i);
            any = true;
        }
    }
    return any;
}
