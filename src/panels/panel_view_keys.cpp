// Keys, mouse clicks, cursor movement and tagging of a panel view.
#include "panels/panel_view.h"

#include "panels/column_layout.h"
#include "panels/tree.h"

#include <algorithm>

namespace {

// Any character code from space up to 0xFFFF except DEL counts, so it fits in the wchar_t passed
// to the search.
bool IsPrintable(TKeyCode code) {
    return code >= 0x20 && code < 0x10000 && code != 0x7F;
}

} // namespace

// The first visible index that keeps the cursor on screen, moving the old first as little as the
// style allows.
int CPanelView::ClampedFirst(int cursor, int first) const {
    const int rows = std::max(1, Rows());
    const int visible = std::max(1, VisibleEntries());
    // One entry per row: the view scrolls just far enough. Example: 20 rows, first 0, cursor 25
    // gives first 6, so the cursor sits on the last row.
    if (EntriesPerRow(m_style) == 1) {
        if (cursor < first) return cursor;
        if (cursor >= first + rows) return cursor - rows + 1;
        return first;
    }
    // Side-by-side styles scroll by whole columns.
    if (cursor < first) return std::max(0, first - rows * ((first - cursor + rows - 1) / rows));
    // Example: 10 rows in 3 columns (30 visible), first 0, cursor 35: (35 - 0 - 30) / 10 + 1 = 1
    // column, so first becomes 10 and 10..39 holds the cursor.
    if (cursor >= first + visible) return first + rows * ((cursor - first - visible) / rows + 1);
    return first;
}

void CPanelView::MoveCursor(int index) {
    const int n = m_listing->EntryCount();
    if (n <= 0) return;
    // Out-of-range indexes from keys, the wheel or the search are clamped, so End on an empty
    // listing never gets here and Down past the end stays on the last entry.
    const int cursor = std::clamp(index, 0, n - 1);
    // The first visible index is set before the cursor, so the listing never holds a cursor
    // outside its visible range.
    m_listing->SetFirstVisible(ClampedFirst(cursor, m_listing->FirstVisible()));
    m_listing->SetCursor(cursor);
    AfterChange();
}

// A view that has not been placed yet (width and height still 0) records changes in m_dirty
// without drawing; they appear at its first Update.
void CPanelView::AfterChange() {
    if (m_width >= 4 && m_height >= 5) Update();
}

void CPanelView::TagCurrentAndAdvance() {
    const int n = m_listing->EntryCount();
    const int cursor = m_listing->Cursor();
    // The tree style has no tags, and an empty listing has no entry under the cursor.
    if (m_style == kStyleTree || n <= 0) return;
    TTagTotals totals = m_listing->TagTotals();
    if (TagEntry(*m_listing->Entries()[cursor], TagMode::Toggle, totals)) NoteTagChanged(cursor);
    m_listing->SetTagTotals(totals);
    // The cursor moves to the next entry whether or not the tag changed (".." never changes).
    MoveCursor(cursor + 1);
    AfterChange();
}

void CPanelView::TagAll(TagMode mode, bool shiftHeld) {
    if (m_style == kStyleTree) return;
    // The tags before the change are kept by name, so RestoreSelection can put them back.
    m_beforeMass.Remember(m_listing->Entries(), m_listing->EntryCount());
    TTagTotals totals = m_listing->TagTotals();
    ::TagAll(m_listing->Entries(), m_listing->EntryCount(), mode,
             DirsTakePart(Options().TagDirs, shiftHeld), totals,
             [this](int i) { NoteTagChanged(i); });
    m_listing->SetTagTotals(totals);
    AfterChange();
}

void CPanelView::TagGroup(TagMode mode, bool includeDirs, const CFilter& filter) {
    if (m_style == kStyleTree) return;
    m_beforeMass.Remember(m_listing->Entries(), m_listing->EntryCount());
    TTagTotals totals = m_listing->TagTotals();
    ::TagGroup(m_listing->Entries(), m_listing->EntryCount(), mode, includeDirs, filter, totals,
               [this](int i) { NoteTagChanged(i); });
    m_listing->SetTagTotals(totals);
    AfterChange();
}

void CPanelView::RestoreSelection() {
    if (m_style == kStyleTree || m_beforeMass.Empty()) return;
    CSelectionMemory now;
    // The tags as they are now are taken before Restore changes them, so they become the memory
    // for the next restore.
    now.Remember(m_listing->Entries(), m_listing->EntryCount());
    TTagTotals totals = m_listing->TagTotals();
    m_beforeMass.Restore(m_listing->Entries(), m_listing->EntryCount(), totals,
                         [this](int i) { NoteTagChanged(i); });
    m_listing->SetTagTotals(totals);
    // Restoring twice swaps back, like an undo that can be redone.
    m_beforeMass = now;
    AfterChange();
}

void CPanelView::ShowTreeSizes() {
    CTree* tree = TreeSet().TreeFor(TTreeKey{});
    if (!tree || m_style == kStyleTree) return;
    Westring dir(m_listing->Directory().c_str());
    dir = dir.WithTrailingSlash();
    entry* const* entries = m_listing->Entries();
    for (int i = 0; i < m_listing->EntryCount(); ++i) {
        entry& e = *entries[i];
        // Only real subdirectories get a size: "..", links and files keep what they have.
        if (!e.IsDirectory() || e.IsParent() || e.IsLink()) continue;
        const int64_t size = tree->DirectorySize(dir + e.name);
        // A negative size means the tree gives none for that path; the entry keeps its size.
        if (size < 0) continue;
        e.size = static_cast<uint64_t>(size);
        e.sizeFromTree = 1;
        // Marking the entry dirty makes the next Update redraw it with the new size.
        NoteTagChanged(i);
    }
    AfterChange();
}

// Sets consumed to false only when the key is left for the normal panel keys; HandleKey returns r
// only when consumed is true.
PanelKeyResult CPanelView::HandleSearchKey(TKeyCode code, uint32_t modifiers, bool& consumed) {
    consumed = true;
    entry* const* entries = m_listing->Entries();
    const int n = m_listing->EntryCount();
    const int cursor = m_listing->Cursor();
    const bool alt = (modifiers & Mod::Alt) != 0;
    // A printable key starts or extends the search with Alt held, or without Alt while a search
    // runs and StickyAlt is on.
    if (IsPrintable(code) && (alt || (m_search.Active() && Options().StickyAlt))) {
        MoveCursor(m_search.Type(static_cast<wchar_t>(code), entries, n, cursor));
        DrawStatus();
        return PanelKeyResult::Handled;
    }
    if (!m_search.Active()) {
        consumed = false;
        return PanelKeyResult::NotHandled;
    }
    switch (code) {
    case Key::AltUp:
    case Key::AltDown:
        // Alt+Up and Alt+Down leave the text unchanged, so only the cursor is redrawn.
        MoveCursor(m_search.Next(code == Key::AltUp ? -1 : +1, entries, n, cursor));
        return PanelKeyResult::Handled;
    case Key::Backspace:
    case Key::AltBackspace:
        MoveCursor(m_search.Backspace(entries, n, cursor));
        DrawStatus();
        return PanelKeyResult::Handled;
    case Key::ShiftTab:
        // Completion changes only the text; the cursor already shows an entry that starts with it.
        m_search.Complete(entries, n, cursor);
        DrawStatus();
        return PanelKeyResult::Handled;
    case Key::Esc:
        m_search.Clear();
        DrawStatus();
        return PanelKeyResult::Handled;
    default:
        // Any other key ends the search and is then handled as usual.
        m_search.Clear();
        DrawStatus();
        consumed = false;
        return PanelKeyResult::NotHandled;
    }
}

PanelKeyResult CPanelView::HandleKey(TKeyCode code, uint32_t modifiers) {
    // In the tree style the quick search is not used, so every key goes straight to the switch
    // below.
    if (m_style != kStyleTree) {
        bool consumed = false;
        const PanelKeyResult r = HandleSearchKey(code, modifiers, consumed);
        if (consumed) return r;
    }
    const int cursor = m_listing->Cursor();
    const int rows = std::max(1, Rows());
    const bool multi = EntriesPerRow(m_style) > 1;
    // Side-by-side styles page by a whole screen of entries; one-column styles keep one row of
    // overlap. Example: 20 rows gives a page of 19.
    const int page = multi ? std::max(1, VisibleEntries()) : std::max(1, rows - 1);
    const bool shift = (modifiers & Mod::Shift) != 0;
    switch (code) {
    case Key::Up:
        MoveCursor(cursor - 1);
        return PanelKeyResult::Handled;
    case Key::Down:
        MoveCursor(cursor + 1);
        return PanelKeyResult::Handled;
    case Key::PgUp:
    case Key::PgDn: {
        const int step = code == Key::PgUp ? -page : page;
        const int n = m_listing->EntryCount();
        if (n <= 0) return PanelKeyResult::Handled;
        // The page moves with the cursor so the cursor keeps its row.
        const int maxFirst = std::max(0, n - (multi ? VisibleEntries() : rows));
        m_listing->SetFirstVisible(std::clamp(m_listing->FirstVisible() + step, 0, maxFirst));
        MoveCursor(cursor + step);
        return PanelKeyResult::Handled;
    }
    case Key::Home:
        MoveCursor(0);
        return PanelKeyResult::Handled;
    case Key::End:
        MoveCursor(m_listing->EntryCount() - 1);
        return PanelKeyResult::Handled;
    case Key::Left:
    case Key::Right:
        // Left and Right mean nothing in a one-column style and are left to the caller.
        if (!multi) return PanelKeyResult::NotHandled;
        MoveCursor(cursor + (code == Key::Left ? -rows : rows));
        return PanelKeyResult::Handled;
    case Key::Ins:
        TagCurrentAndAdvance();
        return PanelKeyResult::Handled;
    case Key::GreyStar:
        TagAll(TagMode::Toggle, shift);
        return PanelKeyResult::Handled;
    case Key::GreyPlus:
    case Key::GreyMinus: {
        // Without a prompt hook the key is still consumed and nothing changes.
        if (m_style == kStyleTree || !m_groupPrompt) return PanelKeyResult::Handled;
        const TagMode mode = code == Key::GreyPlus ? TagMode::Tag : TagMode::Untag;
        // Unselect starts with directories included; the prompt may change the choice before
        // TagGroup uses it.
        bool includeDirs = mode == TagMode::Untag || DirsTakePart(Options().TagDirs, shift);
        CFilter filter;
        if (m_groupPrompt(mode, includeDirs, filter)) TagGroup(mode, includeDirs, filter);
        return PanelKeyResult::Handled;
    }
    case Key::AltGreyPlus:
        RestoreSelection();
        return PanelKeyResult::Handled;
    case 0x11: // Ctrl+Q
        ShowTreeSizes();
        return PanelKeyResult::Handled;
    default:
        return PanelKeyResult::NotHandled;
    }
}

PanelKeyResult CPanelView::HandleMouse(const TMouseRecord& mouse) {
    if (mouse.action == kMouseWheel) {
        // A positive wheel value moves the cursor up by that many entries.
        MoveCursor(m_listing->Cursor() - mouse.wheel);
        return PanelKeyResult::Handled;
    }
    // Clicks outside the entry grid (frame, headings, status line) go back to the caller.
    const int index = EntryAt(mouse.column, mouse.line);
    if (index < 0) return PanelKeyResult::NotHandled;
    switch (mouse.action) {
    case kMouseLeftPress:
    case kMouseLeftDrag:
        m_search.Clear();
        MoveCursor(index);
        return PanelKeyResult::Handled;
    case kMouseLeftDoubleClick:
        MoveCursor(index);
        return PanelKeyResult::Open;
    case kMouseRightPress: {
        if (m_style == kStyleTree) return PanelKeyResult::Handled;
        TTagTotals totals = m_listing->TagTotals();
        // A right click toggles the tag of the clicked entry without moving the cursor.
        if (TagEntry(*m_listing->Entries()[index], TagMode::Toggle, totals)) NoteTagChanged(index);
        m_listing->SetTagTotals(totals);
        AfterChange();
        return PanelKeyResult::Handled;
    }
    default:
        return PanelKeyResult::Handled;
    }
}
