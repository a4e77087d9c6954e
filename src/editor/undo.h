// Undo and redo records. Every change of the text is one general operation:
// delete a region, insert a text there. A record holds what undoing (or
// redoing) the change does: the region to delete (`block`) and the text to
// insert (`text`, lines separated by '\n', with the terminator each of
// those line breaks had, so that undo gives back mixed line ends exactly).
// Records move between the undo and the redo stack as they are applied;
// each carries the id of the buffer state it leads to, so the buffer can
// tell whether it is back at the state last loaded or saved.
#pragma once

#include "editor/text_pos.h"
#include "foundation/object_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TRegion {
    TTextPos start;
    TTextPos end;
    friend bool operator==(const TRegion&, const TRegion&) = default;
};

// What kind of key made a record: runs of the same kind at adjoining places
// are merged into one record, so one Undo takes back a typed word.
enum class UndoGroup : uint8_t { None, Typing, Backspace, Delete };

struct UndoItem {
    std::u32string text;            // inserted when the record is applied
    std::vector<uint8_t> breakEnds; // LineEnd of each '\n' in text
    int kind = 1;                   // 1: text has no line break; 0: it spans lines
    TTextPos cursorBefore;          // where the cursor goes once applied
    TTextPos cursorAfter;           // where the cursor must stand to apply it
    TRegion block;                  // deleted when the record is applied (may be empty)
    TRegion inserted;               // where the change being recorded put its text
    uint64_t state = 0;             // buffer state while this record is the newest applied
    UndoGroup group = UndoGroup::None;
};

// A stack of records that holds at most kLimit: pushing onto a full stack
// deletes the oldest first.
class TUndoStack : private TObjectStore<UndoItem> {
public:
    static constexpr int kLimit = 1000;

    using TObjectStore<UndoItem>::Count;
    bool Empty() const { return Count() == 0; }
    UndoItem* Top() const { return At(Count() - 1); }
    // Index 0 is the oldest record.
    const UndoItem* Record(int i) const { return At(i); }

    // Takes ownership; when the oldest record had to go, *dropped receives
    // its state (untouched otherwise).
    void Push(std::unique_ptr<UndoItem> item, uint64_t* dropped = nullptr);
    std::unique_ptr<UndoItem> Pop();
    void Clear() { TObjectStore<UndoItem>::Clear(); }

    // Copies, oldest first, for the file status store.
    std::vector<UndoItem> Copy() const;
    void Assign(const std::vector<UndoItem>& records);
};
