/*
 * Keeps undo records oldest first in a TObjectStore. Push drops index 0 once kLimit records are
 * held. Pop hands back the newest record with its ownership. Copy and Assign turn the stack into
 * value copies and back; Assign goes through Push, so the limit still holds.
 */
#include "editor/undo.h"

void TUndoStack::Push(std::unique_ptr<UndoItem> item, uint64_t* dropped) {
    if (Count() >= kLimit) {
        if (dropped) *dropped = At(0)->state;
        Get(0);
        DeleteCurrent();
    }
    Append(item.release());
}

std::unique_ptr<UndoItem> TUndoStack::Pop() {
    if (Empty()) return nullptr;
    return std::unique_ptr<UndoItem>(Remove(Count() - 1));
}

std::vector<UndoItem> TUndoStack::Copy() const {
    std::vector<UndoItem> out;
    out.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        out.push_back(*At(i));
    return out;
}

void TUndoStack::Assign(const std::vector<UndoItem>& records) {
    Clear();
    for (const UndoItem& r : records)
        Push(std::make_unique<UndoItem>(r));
}
