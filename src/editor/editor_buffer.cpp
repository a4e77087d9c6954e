/*
 * Implements the buffer's text model: the current-line copy, splicing text into regions, undo and
 * redo records, and bookmarks that follow changes. An edit goes ReplaceRegion, Splice,
 * MoveBookmarks, then onto the undo stack, merged with the top record where the group allows. Undo
 * and Redo go through Apply, which uses the same Splice and pushes the inverse record on the other
 * stack. Each record carries a state number from m_lastState; the current state is the undo top's
 * number or m_bottomState, and Modified compares it with m_savedState.
 */
#include "editor/editor_buffer.h"

#include <algorithm>

OXEditorBuffer::OXEditorBuffer() {
    Reset();
}

void OXEditorBuffer::Reset() {
    m_store.Clear();
    (void)m_store.Append(U"", LineEnd::None);
    m_current.clear();
    m_currentLine = 0;
    m_currentDirty = false;
    m_cursor = {};
    m_block = {};
    m_bookmarks = TBookmarks{};
    m_view = {};
    m_undo.Clear();
    m_redo.Clear();
    // Bottom and saved state get the same fresh number, so an emptied buffer is not modified.
    m_bottomState = m_savedState = NewState();
    m_breakGroup = false;
    m_fileLineEnd = LineEnd::Unknown;
    m_lowestChange = 0;
}

void OXEditorBuffer::LoadFinished() {
    // 0 makes caches of syntax states recompute from the first line.
    m_lowestChange = 0;
    if (m_store.Count() == 0) (void)m_store.Append(U"", LineEnd::None);
    m_cursor = {};
    m_currentDirty = false;
    ReloadCurrentLine();
}

std::u32string_view OXEditorBuffer::LineText(int n) const {
    // The cursor's line comes from the copy because the store may be stale while it is dirty.
    if (n == m_currentLine) return m_current;
    return m_store.Text(n);
}

bool OXEditorBuffer::NarrowText(int n, std::string_view& bytes) const {
    // The current line never gives narrow bytes, since its copy may differ from the store.
    if (n == m_currentLine) return false;
    const uint8_t* narrow = m_store.NarrowBytes(n);
    if (!narrow) return false;
    bytes = {reinterpret_cast<const char*>(narrow), static_cast<size_t>(m_store.Length(n))};
    return true;
}

bool OXEditorBuffer::LineRaw(int n) const {
    // A dirty copy is checked itself; a clean one matches the store's raw flag.
    if (n == m_currentLine && m_currentDirty) return HoldsRawBytes(m_current);
    return m_store.Line(n).raw != 0;
}

TTextPos OXEditorBuffer::EndOfText() const {
    const int last = LineCount() - 1;
    return {last, LineLength(last)};
}

TTextPos OXEditorBuffer::Clamp(TTextPos pos) const {
    pos.line = std::clamp(pos.line, 0, LineCount() - 1);
    pos.index = std::clamp(pos.index, 0, LineLength(pos.line));
    return pos;
}

LineEnd OXEditorBuffer::NewLineEnd(int n) const {
    switch (m_fileLineEnd) {
    case LineEnd::CrLf:
    case LineEnd::Lf:
    case LineEnd::Cr:
    case LineEnd::Nul:
        return m_fileLineEnd;
    case LineEnd::Mixed:
        // In a mixed file the line's own terminator wins, e.g. a CrLf line gives CrLf; the last
        // line, which has none, takes the one above it, else LF.
        if (n >= 0 && n < LineCount() && LineEndOf(n) != LineEnd::None) return LineEndOf(n);
        // The last line has none: take the one before it.
        if (n > 0 && n - 1 < LineCount() && LineEndOf(n - 1) != LineEnd::None)
            return LineEndOf(n - 1);
        return LineEnd::Lf;
    case LineEnd::None:
    case LineEnd::Unknown:
        return LineEnd::Lf;
    }
    return LineEnd::Lf;
}

std::u32string OXEditorBuffer::GetText(TTextPos from, TTextPos to,
                                       std::vector<uint8_t>* ends) const {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    std::u32string out;
    if (ends) ends->clear();
    for (int n = from.line; n <= to.line; ++n) {
        const std::u32string_view text = LineText(n);
        const size_t a = n == from.line ? static_cast<size_t>(from.index) : 0;
        const size_t b = n == to.line ? static_cast<size_t>(to.index) : text.size();
        out.append(text.substr(a, b - a));
        if (n < to.line) {
            out.push_back(U'\n');
            if (ends) ends->push_back(static_cast<uint8_t>(LineEndOf(n)));
        }
    }
    return out;
}

void OXEditorBuffer::CommitCurrentLine() {
    if (!m_currentDirty) return;
    if (m_currentLine < m_store.Count() && m_store.Replace(m_currentLine, m_current))
        m_store.SetRaw(m_currentLine, HoldsRawBytes(m_current));
    m_currentDirty = false;
}

void OXEditorBuffer::ReloadCurrentLine() {
    // Reads whatever line the cursor is on, so callers set m_cursor.line first, as SetCursor does.
    m_currentLine = m_cursor.line;
    m_current.assign(m_store.Text(m_currentLine));
    m_currentDirty = false;
}

void OXEditorBuffer::SetCursor(TTextPos pos) {
    pos.line = std::clamp(pos.line, 0, LineCount() - 1);
    if (pos.line != m_currentLine) {
        CommitCurrentLine();
        m_cursor.line = pos.line;
        ReloadCurrentLine();
    }
    pos.index = std::clamp(pos.index, 0, static_cast<int>(m_current.size()));
    m_cursor = pos;
}

TTextPos OXEditorBuffer::EndAfterInsert(TTextPos pos, std::u32string_view text) {
    const size_t lastBreak = text.rfind(U'\n');
    if (lastBreak == std::u32string_view::npos)
        return {pos.line, pos.index + static_cast<int>(text.size())};
    // Example: "ab\ncd" inserted at {4,7} has one break and ends at {5,2}; "ab" alone ends at
    // {4,9}.
    const int breaks = static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
    return {pos.line + breaks, static_cast<int>(text.size() - lastBreak - 1)};
}

bool OXEditorBuffer::Splice(TTextPos from, TTextPos to, std::u32string_view text,
                            const std::vector<uint8_t>* breakEnds, TTextPos& insertedEnd) {
    insertedEnd = EndAfterInsert(from, text);
    m_lowestChange = std::min(m_lowestChange, from.line);
    // Within one line no line is created or removed, so the store's line count stays.
    if (from.line == to.line && insertedEnd.line == from.line) {
        // Within one line: the current-line copy when it is that line.
        if (from.line == m_currentLine) {
            // The edit stays in the copy, marked dirty, and reaches the store when the cursor
            // leaves the line.
            m_current.replace(static_cast<size_t>(from.index),
                              static_cast<size_t>(to.index - from.index), text);
            m_currentDirty = true;
            return true;
        }
        std::u32string line(m_store.Text(from.line));
        line.replace(static_cast<size_t>(from.index), static_cast<size_t>(to.index - from.index),
                     text);
        if (!m_store.Replace(from.line, line)) return false;
        m_store.SetRaw(from.line, HoldsRawBytes(line));
        return true;
    }
    // The multi-line path reads the store directly, so the current line's edits must be in it
    // first.
    CommitCurrentLine();
    const std::u32string_view first = m_store.Text(from.line);
    const std::u32string_view last = m_store.Text(to.line);
    const std::u32string prefix(first.substr(0, static_cast<size_t>(from.index)));
    const std::u32string suffix(last.substr(static_cast<size_t>(to.index)));
    // The last new line keeps the terminator of the old last line; each inserted break takes its
    // code from breakEnds when valid, else the terminator NewLineEnd gives.
    const LineEnd lastEnd = m_store.Line(to.line).End();
    const LineEnd made = NewLineEnd(from.line);

    // The new lines: the pieces of text between its breaks, the first
    // after the prefix, the last before the suffix.
    std::vector<std::u32string> texts;
    std::vector<LineEnd> ends;
    size_t start = 0;
    size_t breakNo = 0;
    for (;;) {
        const size_t nl = text.find(U'\n', start);
        // Example: text "x\ny" with prefix "ab" and suffix "cd" yields "abx" and "ycd".
        std::u32string piece(text.substr(start, nl == std::u32string_view::npos ? nl : nl - start));
        if (texts.empty()) piece.insert(0, prefix);
        if (nl == std::u32string_view::npos) {
            piece += suffix;
            texts.push_back(std::move(piece));
            ends.push_back(lastEnd);
            break;
        }
        texts.push_back(std::move(piece));
        LineEnd end = made;
        if (breakEnds && breakNo < breakEnds->size()) {
            const auto code = static_cast<LineEnd>((*breakEnds)[breakNo]);
            if (code == LineEnd::CrLf || code == LineEnd::Lf || code == LineEnd::Cr ||
                code == LineEnd::Nul)
                end = code;
        }
        ends.push_back(end);
        ++breakNo;
        start = nl + 1;
    }

    // Old lines from.line..to.line become the new ones: reuse as many as
    // both have, then delete or insert the difference in one step.
    const int oldCount = to.line - from.line + 1;
    const int newCount = static_cast<int>(texts.size());
    const int common = std::min(oldCount, newCount);
    for (int i = 0; i < common; ++i) {
        const int n = from.line + i;
        if (!m_store.Replace(n, texts[static_cast<size_t>(i)])) return false;
        m_store.SetEnd(n, ends[static_cast<size_t>(i)]);
        m_store.SetRaw(n, HoldsRawBytes(texts[static_cast<size_t>(i)]));
    }
    if (oldCount > newCount) {
        m_store.DeleteLines(from.line + common, oldCount - newCount);
    } else if (newCount > oldCount) {
        std::vector<TNewLine> more;
        for (int i = common; i < newCount; ++i) {
            const std::u32string& t = texts[static_cast<size_t>(i)];
            more.push_back(TNewLine{t, ends[static_cast<size_t>(i)], HoldsRawBytes(t)});
        }
        if (!m_store.InsertLines(from.line + common, more)) return false;
    }
    // The current line is read again from wherever the cursor is put next.
    m_cursor = Clamp(TTextPos{std::min(m_cursor.line, LineCount() - 1), 0});
    ReloadCurrentLine();
    return true;
}

bool OXEditorBuffer::ReplaceRegion(TTextPos from, TTextPos to, std::u32string_view text,
                                   TTextPos cursorAfter, UndoGroup group,
                                   const std::vector<uint8_t>* breakEnds) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    auto item = std::make_unique<UndoItem>();
    // The text about to be deleted, with its terminators, becomes the record, so Undo can splice
    // it back into the block where the new text lies; kind 1 marks text without breaks.
    item->text = GetText(from, to, &item->breakEnds);
    item->kind = item->breakEnds.empty() ? 1 : 0;
    item->cursorBefore = m_cursor;
    TTextPos end;
    if (!Splice(from, to, text, breakEnds, end)) return false;
    MoveBookmarks(from, to, end);
    item->block = item->inserted = TRegion{from, end};
    item->group = group;
    SetCursor(cursorAfter);
    item->cursorAfter = m_cursor;
    // Merging is tried only when no break was asked for and the group allows it; only an unmerged
    // record takes a new state number here.
    if (m_breakGroup || group == UndoGroup::None || !MergeWithTop(*item)) {
        item->state = NewState();
        PushUndo(std::move(item), m_undo);
    }
    m_breakGroup = false;
    // Any new change empties the redo stack.
    m_redo.Clear();
    return true;
}

bool OXEditorBuffer::MergeWithTop(const UndoItem& item) {
    UndoItem* top = m_undo.Top();
    // No merge while redo records exist, across groups, into the record that reaches the saved
    // state, or for changes spanning lines.
    if (!top || !m_redo.Empty() || top->group != item.group || top->state == m_savedState)
        return false;
    if (item.kind != 1 || top->kind != 1 || item.block.start.line != top->block.end.line)
        return false;
    switch (item.group) {
    case UndoGroup::Typing: {
        // Typed on at the end of the run; a blank after a word starts a new
        // record, so Undo takes back one word at a time.
        if (item.block.start != top->block.end || item.cursorBefore != top->cursorAfter)
            return false;
        const std::u32string_view typed =
            LineText(item.block.start.line)
                .substr(static_cast<size_t>(item.block.start.index),
                        static_cast<size_t>(item.block.end.index - item.block.start.index));
        const int prev = top->block.end.index - 1;
        // Example: after "foo" typed at 0..3, a blank at 3 follows 'o' and starts a new record; a
        // second blank at 4 follows a blank and merges.
        if (!typed.empty() && (typed[0] == U' ' || typed[0] == U'\t') &&
            prev >= top->block.start.index) {
            const char32_t before = LineText(item.block.start.line)[static_cast<size_t>(prev)];
            if (before != U' ' && before != U'\t') return false;
        }
        top->block.end = item.block.end;
        top->inserted.end = item.block.end;
        top->text += item.text;
        break;
    }
    case UndoGroup::Backspace:
        // The character before the last one taken.
        if (!(item.block.start == item.block.end) || !(top->block.start == top->block.end) ||
            item.block.start.index != top->block.start.index - static_cast<int>(item.text.size()) ||
            item.cursorBefore != top->cursorAfter)
            return false;
        top->block = top->inserted = item.block;
        top->text.insert(0, item.text);
        break;
    case UndoGroup::Delete:
        // Delete removes forward at the same position, so the text is appended.
        if (!(item.block.start == item.block.end) || item.block != top->block ||
            item.cursorBefore != top->cursorAfter)
            return false;
        top->text += item.text;
        break;
    case UndoGroup::None:
        return false;
    }
    top->cursorAfter = item.cursorAfter;
    // The merged record leads to different text, so it needs a fresh state number.
    top->state = NewState();
    return true;
}

void OXEditorBuffer::PushUndo(std::unique_ptr<UndoItem> item, TUndoStack& stack) {
    uint64_t dropped = 0;
    const bool undoSide = &stack == &m_undo;
    const int before = stack.Count();
    stack.Push(std::move(item), &dropped);
    // The oldest undo record is gone: with no record applied the text is
    // now in the state that record led to.
    if (undoSide && stack.Count() == before) m_bottomState = dropped;
}

ApplyResult OXEditorBuffer::Apply(TUndoStack& from, TUndoStack& to) {
    UndoItem* record = from.Top();
    if (!record) return ApplyResult::Nothing;
    const TTextPos required = Clamp(record->cursorAfter);
    // Two steps: the first call only moves the cursor to where the record left it, so the user
    // sees the place; the next call applies it.
    if (m_cursor != required) {
        SetCursor(required);
        return ApplyResult::CursorMoved;
    }
    auto inverse = std::make_unique<UndoItem>();
    const TRegion region{Clamp(record->block.start), Clamp(record->block.end)};
    inverse->text = GetText(region.start, region.end, &inverse->breakEnds);
    inverse->kind = inverse->breakEnds.empty() ? 1 : 0;
    // The inverse is applied from where this record leaves the cursor and
    // puts it back where it stands now, so Redo right after Undo applies at
    // once and leaves the cursor where the change left it.
    inverse->cursorBefore = m_cursor;
    TTextPos end;
    // The record's own break codes restore the original line terminators.
    if (!Splice(region.start, region.end, record->text, &record->breakEnds, end))
        return ApplyResult::Nothing;
    inverse->block = inverse->inserted = TRegion{region.start, end};
    MoveBookmarks(region.start, region.end, end);
    // The block's positions may no longer hold after the change, so it is unmarked.
    m_block.marked = false;
    SetCursor(record->cursorBefore);
    inverse->cursorAfter = m_cursor;
    // The inverse leads back to the state the record led to.
    inverse->state = record->state;
    from.Pop();
    PushUndo(std::move(inverse), to);
    // The next edit must not merge into a record just moved between stacks.
    m_breakGroup = true;
    return ApplyResult::Applied;
}

void OXEditorBuffer::SetBookmark(int i, TBookmark mark) {
    // A slot outside 0..kBookmarkCount-1 is ignored.
    if (i >= 0 && i < kBookmarkCount) m_bookmarks[static_cast<size_t>(i)] = mark;
}

void OXEditorBuffer::MoveBookmarks(TTextPos from, TTextPos oldEnd, TTextPos newEnd) {
    for (TBookmark& b : m_bookmarks) {
        if (!b.IsSet()) continue;
        const TTextPos p{b.line, b.column};
        if (p <= from) continue;
        if (p < oldEnd) {
            // Inside what was deleted: where the change starts.
            b.line = from.line;
            b.column = from.index;
        } else if (p.line == oldEnd.line) {
            b.line = newEnd.line;
            b.column = p.index - oldEnd.index + newEnd.index;
        } else {
            b.line += newEnd.line - oldEnd.line;
        }
    }
}

OXEditorBuffer::TSnapshot OXEditorBuffer::Snapshot() const {
    TSnapshot s;
    s.undo = m_undo.Copy();
    s.redo = m_redo.Copy();
    s.bottomState = m_bottomState;
    s.bookmarks = m_bookmarks;
    return s;
}

void OXEditorBuffer::Restore(const TSnapshot& s) {
    m_undo.Assign(s.undo);
    m_redo.Assign(s.redo);
    m_bottomState = s.bottomState;
    uint64_t highest = m_bottomState;
    for (const auto* list : {&s.undo, &s.redo})
        for (const UndoItem& r : *list)
            highest = std::max(highest, r.state);
    // m_lastState is raised above every restored state, so new records never reuse a number.
    m_lastState = std::max(m_lastState, highest);
    m_bookmarks = s.bookmarks;
    for (TBookmark& b : m_bookmarks)
        if (b.IsSet()) {
            // Restored bookmarks are clamped to the text as it is now.
            b.line = std::clamp(b.line, 0, LineCount() - 1);
            b.column = std::clamp(b.column, 0, LineLength(b.line));
        }
    // The restored state counts as saved, so the buffer is not modified after Restore.
    m_savedState = CurrentState();
    m_breakGroup = true;
}

bool OXEditorBuffer::ReturnToSavedState() {
    auto reachable = [this](const TUndoStack& stack, bool undoSide) {
        // The saved state is reachable by undoing when it is the bottom state or any undo
        // record's; otherwise by redoing when a redo record has it.
        if (undoSide && m_bottomState == m_savedState) return true;
        for (int i = 0; i < stack.Count(); ++i)
            if (stack.Record(i)->state == m_savedState) return true;
        return false;
    };
    const bool viaUndo = reachable(m_undo, true);
    if (!viaUndo && !reachable(m_redo, false)) return false;
    // Each record can take two calls, CursorMoved then Applied, so the guard allows several times
    // the stack limit.
    for (int guard = 0; Modified() && guard < 4 * TUndoStack::kLimit; ++guard) {
        const ApplyResult r = viaUndo ? Undo() : Redo();
        if (r == ApplyResult::Nothing) return false;
    }
    return !Modified();
}
