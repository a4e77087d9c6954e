// The editor's file status file: any text is either read into records or
// skipped, never out of bounds; what is read, written again, reads back the
// same.
#include "editor/file_status.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = "OX/L editor status 1\n";
    text.append(reinterpret_cast<const char*>(data), size);
    const std::vector<TFileStatus> records = FileStatusStore::Parse(text);
    FileStatusStore store;
    for (const TFileStatus& r : records) {
        if (r.name.empty() || r.topLine < 0 || r.cursorRow < 0 || r.cursorIndex < 0) std::abort();
        store.Store(r);
    }
    const std::vector<TFileStatus> again = FileStatusStore::Parse(store.Format());
    if (again.size() != static_cast<size_t>(store.Count())) std::abort();
    for (const TFileStatus& r : again) {
        const TFileStatus* first = store.Find(r.name);
        if (!first || first->topLine != r.topLine || first->cursorIndex != r.cursorIndex ||
            !(first->encoding == r.encoding) || first->history.bookmarks != r.history.bookmarks)
            std::abort();
    }
    return 0;
}
