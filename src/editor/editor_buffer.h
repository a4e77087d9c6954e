// OXEditorBuffer: the editor's text as a model without any drawing. The
// lines live in an OXEditorLineStore; the line under the cursor is held as
// a separate copy (the current line) that single-line edits change and
// that goes back into the store when the cursor leaves the line or before
// any change that spans lines. Every change goes through ReplaceRegion,
// which records the undo item, empties the redo stack and moves the
// bookmarks; Undo and Redo apply records the same way. The buffer always
// holds at least one line. Modified is true while the state reached by the
// newest applied record differs from the state last loaded or saved.
#pragma once

#include "editor/editor_line.h"
#include "editor/text_pos.h"
#include "editor/undo.h"
#include "text/text_format.h"
#include "text/text_lines.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kBookmarkCount = 10;

struct TBookmark {
    int line = 0;
    int column = -1; // character index in the line; -1: not set
    bool IsSet() const { return column >= 0; }
    friend bool operator==(const TBookmark&, const TBookmark&) = default;
};
using TBookmarks = std::array<TBookmark, kBookmarkCount>;

// The marked block. A stream block runs from start to end (characters);
// a column block covers the lines start.line..end.line and the display
// columns start.index..end.index (end exclusive).
struct TBlock {
    TTextPos start;
    TTextPos end;
    bool marked = false;
    bool column = false;
};

// What the screen showed, kept with the buffer for the file status store.
struct TEditorView {
    int topLine = 0;
    int cursorRow = 0;
    int leftColumn = 0;
    int cursorColumn = 0;
    int wantedColumn = 0;
};

enum class ApplyResult { Nothing, CursorMoved, Applied };

class OXEditorBuffer {
public:
    OXEditorBuffer();

    // --- text ----------------------------------------------------------
    int LineCount() const { return m_store.Count(); }
    // The text of line n (the current-line copy for the cursor's line).
    std::u32string_view LineText(int n) const;
    int LineLength(int n) const {
        return n == m_currentLine ? static_cast<int>(m_current.size()) : m_store.Length(n);
    }
    // The bytes of line n when the store keeps it a byte a character (each
    // byte the character's value) and it is not the current line; else
    // false. For writing and searching without widening every line.
    bool NarrowText(int n, std::string_view& bytes) const;
    LineEnd LineEndOf(int n) const { return m_store.Line(n).End(); }
    bool LineRaw(int n) const;
    // The text between two positions, lines joined by '\n'; ends, when
    // given, receives the terminator of each of those line breaks.
    std::u32string GetText(TTextPos from, TTextPos to, std::vector<uint8_t>* ends = nullptr) const;
    TTextPos EndOfText() const;
    TTextPos Clamp(TTextPos pos) const;

    // The file's line-end mode (LineEnd codes, Mixed included) and its
    // encoding.
    LineEnd FileLineEnd() const { return m_fileLineEnd; }
    void SetFileLineEnd(LineEnd end) { m_fileLineEnd = end; }
    const TTextEncoding& Encoding() const { return m_encoding; }
    void SetEncoding(const TTextEncoding& encoding) { m_encoding = encoding; }
    // The terminator a line break made by the user gets on line n: the
    // file's mode, or in a mixed file the line's own (LF when neither says).
    LineEnd NewLineEnd(int n) const;

    // --- cursor and the current line -------------------------------------
    TTextPos Cursor() const { return m_cursor; }
    // Moves the cursor (clamped to the text); leaving a line writes the
    // current line back first.
    void SetCursor(TTextPos pos);
    const std::u32string& CurrentLine() const { return m_current; }
    // Writes the current-line copy back into the store.
    void CommitCurrentLine();

    // --- changes ---------------------------------------------------------
    // Deletes [from, to) and inserts text there (breakEnds: the terminator
    // of each '\n', null for NewLineEnd); the cursor goes to cursorAfter.
    // One undo record, merged with the previous one when group allows.
    // False when memory ran out.
    [[nodiscard]] bool ReplaceRegion(TTextPos from, TTextPos to, std::u32string_view text,
                                     TTextPos cursorAfter, UndoGroup group = UndoGroup::None,
                                     const std::vector<uint8_t>* breakEnds = nullptr);
    // Where text inserted at pos ends.
    static TTextPos EndAfterInsert(TTextPos pos, std::u32string_view text);

    ApplyResult Undo() { return Apply(m_undo, m_redo); }
    ApplyResult Redo() { return Apply(m_redo, m_undo); }
    // The next change starts a new undo record even where it could merge.
    void BreakUndoGroup() { m_breakGroup = true; }
    const TUndoStack& UndoStack() const { return m_undo; }
    const TUndoStack& RedoStack() const { return m_redo; }

    bool Modified() const { return CurrentState() != m_savedState; }
    // The text now is what the file holds (after loading or saving).
    void MarkSaved() { m_savedState = CurrentState(); }

    // The lowest line any change touched since the last TakeLowestChange
    // (INT_MAX when none), for caches of what lines above look like.
    int TakeLowestChange() {
        const int n = m_lowestChange;
        m_lowestChange = kNoChange;
        return n;
    }
    static constexpr int kNoChange = 0x7FFFFFFF;

    // --- block, bookmarks, view -------------------------------------------
    TBlock& Block() { return m_block; }
    const TBlock& Block() const { return m_block; }
    const TBookmarks& Bookmarks() const { return m_bookmarks; }
    void SetBookmark(int i, TBookmark mark);
    TEditorView& View() { return m_view; }
    const TEditorView& View() const { return m_view; }

    // --- loading and the file status store ---------------------------------
    // Empties everything: one empty line, no undo, not modified.
    void Reset();
    OXEditorLineStore& Store() { return m_store; }
    const OXEditorLineStore& Store() const { return m_store; }
    // After the store was filled directly (loading): at least one line, the
    // cursor at the start, the current line read.
    void LoadFinished();
    // Stacks and bookmarks as a status record keeps them; Restore puts them
    // back and makes the restored state the saved one.
    struct TSnapshot {
        std::vector<UndoItem> undo;
        std::vector<UndoItem> redo;
        uint64_t bottomState = 0;
        TBookmarks bookmarks;
    };
    TSnapshot Snapshot() const;
    void Restore(const TSnapshot& snapshot);
    // Applies undo or redo records until the text is the one last loaded
    // or saved; false when that state cannot be reached (then nothing
    // has changed... beyond the records applied, which the caller drops).
    bool ReturnToSavedState();

private:
    uint64_t CurrentState() const { return m_undo.Empty() ? m_bottomState : m_undo.Top()->state; }
    uint64_t NewState() { return ++m_lastState; }
    // The change itself, without undo: returns where the inserted text ends.
    [[nodiscard]] bool Splice(TTextPos from, TTextPos to, std::u32string_view text,
                              const std::vector<uint8_t>* breakEnds, TTextPos& insertedEnd);
    void ReloadCurrentLine();
    bool MergeWithTop(const UndoItem& item);
    void PushUndo(std::unique_ptr<UndoItem> item, TUndoStack& stack);
    ApplyResult Apply(TUndoStack& from, TUndoStack& to);
    void MoveBookmarks(TTextPos from, TTextPos oldEnd, TTextPos newEnd);

    OXEditorLineStore m_store;
    std::u32string m_current;
    int m_currentLine = 0;
    bool m_currentDirty = false;
    TTextPos m_cursor;
    TBlock m_block;
    TBookmarks m_bookmarks{};
    TEditorView m_view;
    TUndoStack m_undo;
    TUndoStack m_redo;
    uint64_t m_lastState = 0;
    uint64_t m_bottomState = 0; // the state with no undo record applied
    uint64_t m_savedState = 0;
    bool m_breakGroup = false;
    int m_lowestChange = 0;
    LineEnd m_fileLineEnd = LineEnd::Unknown;
    TTextEncoding m_encoding{TextFormat::Utf8, 0, false};
};
