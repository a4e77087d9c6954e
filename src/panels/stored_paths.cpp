/*
 * Keeps the stored directory slots in Options().StoredPaths and offers three ways to use them:
 * StorePath writes a slot, GoToStoredPath changes to one, and StoredPathsDialog shows all slots in
 * a list. The panel is reached only through the hooks: currentDirectory supplies the path to
 * store, and changeDirectory performs the change and reports success. Paths are kept as stored and
 * go through ExpandPath each time they are used.
 */
#include "panels/stored_paths.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/list_box.h"
#include "dialogs/message_box.h"
#include "dialogs/path_shorten.h"
#include "foundation/options.h"
#include "foundation/path_expand.h"
#include "foundation/text_convert.h"

#include <algorithm>

namespace {

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kStoredPathCount;
}

// A list with one row per slot, all rows shown at once; the dialog reads the highlighted row from
// the int passed in as current for Enter, Ins and Del.
class CSlotList : public ListBoxBase {
public:
    CSlotList(Dialog& dialog, int width, int* current)
        : ListBoxBase(dialog, 0, 0, Group::Start, width, kStoredPathCount, kStoredPathCount,
                      current, kChoiceEveryKey) {}
    void DrawItem(int item, int row, bool highlighted) override {
        WriteRow(row, ItemText(item), highlighted);
    }
    std::u32string ItemText(int item) const override { return StoredPathLine(item, Width() - 4); }
};

// Changes to the slot's path; false (after the message) when it fails.
bool TakeSlot(int slot, const TStoredPathHooks& hooks, const wchar_t* failure) {
    const Westring& path = Options().StoredPaths[static_cast<size_t>(slot)];
    // An empty slot returns false, so the dialog stays open. A change that fails shows the message
    // and still returns true, which closes the dialog just as a success does.
    if (path.IsEmpty()) return false;
    if (hooks.changeDirectory && hooks.changeDirectory(ExpandPath(path))) return true;
    MessageBox(failure);
    return true;
}

} // namespace

std::u32string StoredPathLine(int slot, int width) {
    std::u32string line = U"0 - ";
    // The first character becomes the slot digit: slot 3 gives "3 - ". An out-of-range slot gets
    // only this prefix.
    line[0] = static_cast<char32_t>(U'0' + slot);
    if (!ValidSlot(slot)) return line;
    const Westring& path = Options().StoredPaths[static_cast<size_t>(slot)];
    // The path is shortened to at least 4 cells even when width is smaller.
    line += path.IsEmpty() ? U"Empty" : ShortenPath(ToU32(path), std::max(4, width));
    return line;
}

void StorePath(int slot, const Westring& directory) {
    if (ValidSlot(slot)) Options().StoredPaths[static_cast<size_t>(slot)] = directory;
}

bool GoToStoredPath(int slot, const TStoredPathHooks& hooks) {
    // A bad slot number or an empty slot counts as done (true). Only a failed change, including a
    // missing changeDirectory hook, returns false.
    if (!ValidSlot(slot) || Options().StoredPaths[static_cast<size_t>(slot)].IsEmpty()) return true;
    const Westring path = ExpandPath(Options().StoredPaths[static_cast<size_t>(slot)]);
    if (hooks.changeDirectory && hooks.changeDirectory(path)) return true;
    MessageBox(L"Invalid Directory");
    return false;
}

void StoredPathsDialog(const TStoredPathHooks& hooks) {
    int longest = 0;
    for (const Westring& p : Options().StoredPaths)
        longest = std::max(longest, p.Length());
    // Width follows the longest stored path, held between 16 and 70, made even and widened by 6: a
    // longest path of 33 gives 34, then 40.
    int width = std::clamp(longest, 16, 70);
    width += width & 1;
    width += 6;
    int current = 0;
    Dialog dialog(-1, -2, width, 12);
    dialog.SetTitle(-1, " Stored Paths ");
    auto* list = dialog.Add<CSlotList>(width - 2, &current);
    for (;;) {
        const int code = dialog.Run();
        // A digit key goes straight to that slot; Enter takes the highlighted one.
        if (code >= '0' && code <= '9') {
            if (TakeSlot(code - '0', hooks, L"Invalid directory")) return;
        } else if (code == 13) {
            if (TakeSlot(current, hooks, L"Invalid directory")) return;
        } else if (code == static_cast<int>(Key::Ins)) {
            // Ins and Del change only the highlighted slot and keep the dialog open; Invalidate
            // makes the list redraw with the new text.
            if (hooks.currentDirectory) StorePath(current, hooks.currentDirectory());
            list->Invalidate();
        } else if (code == static_cast<int>(Key::Del)) {
            StorePath(current, Westring());
            list->Invalidate();
        } else {
            return; // Esc, or no more input
        }
    }
}
