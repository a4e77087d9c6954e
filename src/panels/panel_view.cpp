/*
 * Draws one panel listing inside a double frame on the console: a heading line, entry rows, a
 * separator and a status line. Entries fill each screen column from top to bottom before the next
 * one starts, so an index maps to a line by its offset modulo Rows() and to a part by its offset
 * divided by Rows(); SlotOf and EntryAt are that mapping and its inverse. Draw repaints everything
 * and records the first visible index and cursor it drew, and Update then repaints only what
 * changed since, unless a change of place, style, activity or listing asked for a full Draw.
 */
#include "panels/panel_view.h"

#include "console/colours.h"
#include "panels/column_layout.h"
#include "panels/entry_colours.h"
#include "panels/filter.h"
#include "panels/size_text.h"
#include "panels/tree.h"
#include "panels/view_text.h"

#include <algorithm>

namespace {

constexpr wchar_t kVertical = 0x2502;       // between columns
constexpr wchar_t kDoubleVertical = 0x2551; // frame sides

// Any value outside the listed kinds gets an empty heading.
const wchar_t* HeadingOf(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Name:
        return L"Name";
    case ColumnKind::Size:
        return L"Size";
    case ColumnKind::Date:
        return L"Date";
    case ColumnKind::Time:
        return L"Time";
    case ColumnKind::Permissions:
        return L"Perms";
    case ColumnKind::Owner:
        return L"Owner";
    case ColumnKind::Group:
        return L"Group";
    }
    return L"";
}

// Text wider than w is cut to w; shorter text gets half the spare width, rounded down, as leading
// spaces and is then padded by FitLeft, so "Name" in 9 gets 2 spaces before and 3 after.
std::wstring CentreIn(const std::wstring& text, int w) {
    if (static_cast<int>(text.size()) >= w) return FitLeft(text, w);
    const int left = (w - static_cast<int>(text.size())) / 2;
    return FitLeft(std::wstring(static_cast<size_t>(left), L' ') + text, w);
}

void PutText(std::vector<TCell>& cells, const std::wstring& text, uint8_t attr) {
    for (wchar_t ch : text)
        cells.push_back({static_cast<char32_t>(ch), attr});
}

// Read on every call, so the date order and separator follow the filter's date format, and the
// time mode follows the options as they are now.
TDateTimeFormat CurrentDateTimeFormat() {
    TDateTimeFormat f;
    f.dateOrder = FilterDateFormat().order;
    f.dateSeparator = FilterDateFormat().separator;
    f.timeMode = Options().TimeMode;
    return f;
}

} // namespace

CPanelView::CPanelView(CConsole& console, IPanelListing& listing)
    : m_console(console), m_listing(&listing) {}

// A new listing may have a different size and its own cursor, so it is told the visible count, the
// search text is dropped and the next Update repaints everything.
void CPanelView::SetListing(IPanelListing& listing) {
    m_listing = &listing;
    m_listing->SetVisibleCount(VisibleEntries());
    m_search.Clear();
    m_needFull = true;
}

// Column widths depend on both the style and the width, so they are recomputed here, and the
// listing learns the new visible count before the full repaint.
void CPanelView::SetPlace(int column, int line, int width, int height) {
    m_column = column;
    m_line = line;
    m_width = width;
    m_height = height;
    m_widths = ComputeColumnWidths(ColumnsOfStyle(m_style), m_width);
    m_listing->SetVisibleCount(VisibleEntries());
    m_needFull = true;
}

// Same recomputation as SetPlace, since the style chooses the columns and how many entries share a
// row.
void CPanelView::SetStyle(int style) {
    m_style = style;
    m_widths = ComputeColumnWidths(ColumnsOfStyle(m_style), m_width);
    m_listing->SetVisibleCount(VisibleEntries());
    m_needFull = true;
}

// Activity changes the cursor highlight and the title colour, so only a real change asks for a
// full repaint.
void CPanelView::SetActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    m_needFull = true;
}

// Five lines go to the frame's top, the headings, the separator, the line below it and the frame's
// bottom: a height of 7 leaves 2 entry rows, and a height under 5 leaves none.
int CPanelView::Rows() const {
    return std::max(0, m_height - 5);
}

// Each part of a row holds its own screen column of Rows() entries, so the count is rows times
// parts.
int CPanelView::VisibleEntries() const {
    return Rows() * EntriesPerRow(m_style);
}

// With 20 rows, first 0 and index 45, the offset of 45 lands on line ListTop()+5 in part 2, which
// starts after parts 0 and 1 and their separator cells. Returns false for indices scrolled out of
// view or when no row fits.
bool CPanelView::SlotOf(int index, TSlot& slot) const {
    const int first = m_listing->FirstVisible();
    const int rows = Rows();
    if (rows <= 0 || index < first || index >= first + VisibleEntries()) return false;
    const int offset = index - first;
    const int perRow = EntriesPerRow(m_style);
    slot.line = ListTop() + offset % rows;
    slot.column = m_column + 1;
    // A single part spans the whole inside of the frame, whatever m_widths holds.
    if (perRow == 1) {
        slot.width = m_width - 2;
        return true;
    }
    const int part = offset / rows;
    for (int i = 0; i < part; ++i)
        slot.column += m_widths[static_cast<size_t>(i)] + 1;
    slot.width = m_widths[static_cast<size_t>(part)];
    return true;
}

// Inverse of SlotOf for a screen position: -1 outside the list area, on the frame, or past the
// last entry.
int CPanelView::EntryAt(int column, int line) const {
    const int rows = Rows();
    if (line < ListTop() || line >= ListTop() + rows) return -1;
    if (column <= m_column || column >= m_column + m_width - 1) return -1;
    // Walking the parts together with their separators, a position on a separator falls into the
    // part to its right; a position beyond every part returns -1.
    int part = 0;
    if (EntriesPerRow(m_style) > 1) {
        int x = m_column + 1;
        for (; part < static_cast<int>(m_widths.size()); ++part) {
            if (column < x + m_widths[static_cast<size_t>(part)]) break;
            x += m_widths[static_cast<size_t>(part)] + 1;
        }
        if (part >= static_cast<int>(m_widths.size())) return -1;
    }
    // Same column-major order as SlotOf: part times rows, plus the line within the list.
    const int index = m_listing->FirstVisible() + part * rows + (line - ListTop());
    return index < m_listing->EntryCount() ? index : -1;
}

// Blank cells in frame colour stand for a missing entry. With several parts per row only the name
// is shown; otherwise each column of the style is filled, with a separator cell between columns.
std::vector<TCell> CPanelView::EntryCells(const entry* e, int width, bool atCursor) {
    const uint8_t frame = ColourOf(ColourClass::Panel);
    const uint8_t attr = e ? EntryColours().AttrOf(*e, atCursor) : frame;
    std::vector<TCell> cells;
    const bool keepExt = Options().KeepExtVisible;
    if (EntriesPerRow(m_style) > 1) {
        PutText(cells, e ? NameCellText(e->name, e->attrib, width, keepExt) : FitLeft(L"", width),
                attr);
        return cells;
    }
    const std::vector<TColumnSpec>& columns = ColumnsOfStyle(m_style);
    const TDateTimeFormat format = CurrentDateTimeFormat();
    for (size_t i = 0; i < columns.size() && i < m_widths.size(); ++i) {
        if (i > 0) cells.push_back({kVertical, frame});
        const int w = m_widths[i];
        std::wstring text;
        if (!e) {
            text = FitLeft(L"", w);
        } else if (m_style == kStyleTree) {
            const TTreeNode* node = static_cast<const TTreeNode*>(e->treeNode);
            const bool hidden = node && node->firstChild && !node->expanded;
            // The name is cut like any other, with the 0x10 mark.
            const std::wstring prefix = TreePrefix(e->sizeFromTree, e->size, hidden);
            const int room = w - static_cast<int>(prefix.size());
            text = FitLeft(room > 0 ? prefix + CutName(e->name, room, false) : prefix, w);
        } else {
            switch (columns[i].kind) {
            case ColumnKind::Name:
                text = NameCellText(e->name, e->attrib, w, keepExt);
                break;
            case ColumnKind::Size:
                text = FitLeft(EntrySizeText(*e, w, Options().ThousandSep), w);
                break;
            case ColumnKind::Date:
            case ColumnKind::Time:
                // Date and time text is kept for the last modification second seen, so
                // neighbouring entries with the same second, and the Time column after the Date
                // column, reuse it.
                if (e->mtimeSec != m_cachedSec) {
                    m_cachedSec = e->mtimeSec;
                    m_cachedDate = DateText(e->mtimeSec, format);
                    m_cachedTime = TimeText(e->mtimeSec, format);
                }
                text =
                    FitLeft(columns[i].kind == ColumnKind::Date ? m_cachedDate : m_cachedTime, w);
                break;
            case ColumnKind::Permissions:
                text = FitLeft(PermissionText(e->mode), w);
                break;
            case ColumnKind::Owner:
                text = FitLeft(m_owners.User(e->owner), w);
                break;
            case ColumnKind::Group:
                text = FitLeft(m_owners.Group(e->group), w);
                break;
            }
        }
        PutText(cells, text, attr);
    }
    // Pads the row to the slot width with frame-coloured blanks, or cuts it when the columns ran
    // wider.
    cells.resize(static_cast<size_t>(std::max(0, width)), TCell{U' ', frame});
    return cells;
}

void CPanelView::DrawSlot(const TSlot& slot, const entry* e, bool atCursor) {
    std::vector<TCell> cells = EntryCells(e, slot.width, atCursor);
    // A zero cell ends the string handed to WriteCellString.
    cells.push_back({0, 0});
    m_console.WriteCellString(slot.column, slot.line, cells.data());
}

// Indices outside the listing or scrolled off screen draw nothing; the cursor is highlighted only
// in the active panel.
void CPanelView::DrawEntry(int index) {
    TSlot slot;
    if (index < 0 || index >= m_listing->EntryCount() || !SlotOf(index, slot)) return;
    const bool atCursor = m_active && index == m_listing->Cursor();
    DrawSlot(slot, m_listing->Entries()[index], atCursor);
}

// One screen row across every part: part p shows entry first + p*Rows() + row, or a blank slot
// when that index passes the end, with a separator cell written between parts.
void CPanelView::DrawEntryRow(int row) {
    const int perRow = EntriesPerRow(m_style);
    const int first = m_listing->FirstVisible();
    const uint8_t frame = ColourOf(ColourClass::Panel);
    int x = m_column + 1;
    for (int part = 0; part < perRow; ++part) {
        const int index = first + part * Rows() + row;
        TSlot slot{x, ListTop() + row,
                   perRow == 1 ? m_width - 2 : m_widths[static_cast<size_t>(part)]};
        const entry* e = index < m_listing->EntryCount() ? m_listing->Entries()[index] : nullptr;
        DrawSlot(slot, e, e && m_active && index == m_listing->Cursor());
        x += slot.width;
        if (part + 1 < perRow) m_console.WriteRepeated(x++, slot.line, 1, TCell{kVertical, frame});
    }
}

void CPanelView::DrawFrame() {
    const uint8_t frame = ColourOf(ColourClass::Panel);
    const int right = m_column + m_width - 1;
    const int bottom = m_line + m_height - 1;
    m_console.WriteRepeated(m_column, m_line, 1, TCell{0x2554, frame});
    m_console.WriteRepeated(m_column + 1, m_line, m_width - 2, TCell{0x2550, frame});
    m_console.WriteRepeated(right, m_line, 1, TCell{0x2557, frame});
    for (int y = m_line + 1; y < bottom; ++y) {
        m_console.WriteRepeated(m_column, y, 1, TCell{kDoubleVertical, frame});
        m_console.WriteRepeated(right, y, 1, TCell{kDoubleVertical, frame});
    }
    m_console.WriteRepeated(m_column, bottom, 1, TCell{0x255A, frame});
    m_console.WriteRepeated(m_column + 1, bottom, m_width - 2, TCell{0x2550, frame});
    m_console.WriteRepeated(right, bottom, 1, TCell{0x255D, frame});
    // The line above the status line, joined to the column separators.
    const int sep = m_line + m_height - 3;
    std::vector<TCell> line(static_cast<size_t>(m_width), TCell{0x2500, frame});
    line.front().ch = 0x255F;
    line.back().ch = 0x2562;
    // Junctions go where column separators stand, and x counts from the frame's left edge at 0:
    // widths {12, 10, 8} put junctions at 13 and 24. A junction that would reach the right frame
    // is not placed.
    if (EntriesPerRow(m_style) > 1 || m_widths.size() > 1) {
        int x = 1;
        for (size_t i = 0; i + 1 < m_widths.size(); ++i) {
            x += m_widths[i];
            if (x < m_width - 1) line[static_cast<size_t>(x)].ch = 0x2534;
            ++x;
        }
    }
    line.push_back({0, 0});
    m_console.WriteCellString(m_column, sep, line.data());
    // Title: the directory, its end kept when it does not fit.
    std::wstring title = m_listing->Directory();
    const int room = m_width - 6;
    if (room > 3 && static_cast<int>(title.size()) > room)
        title = L"..." + title.substr(title.size() - static_cast<size_t>(room - 3));
    if (room > 0) {
        title = L" " + title + L" ";
        const int x = m_column + (m_width - static_cast<int>(title.size())) / 2;
        m_console.WriteString(x, m_line, title,
                              m_active ? ColourOf(ColourClass::Highlight) : frame);
    }
}

void CPanelView::DrawHeadings() {
    const uint8_t frame = ColourOf(ColourClass::Panel);
    const uint8_t heading = ColourOf(ColourClass::ColumnHeading);
    std::vector<TCell> cells;
    const std::vector<TColumnSpec>& columns = ColumnsOfStyle(m_style);
    for (size_t i = 0; i < m_widths.size(); ++i) {
        if (i > 0) cells.push_back({kVertical, frame});
        // Tree style shows one heading text in every column instead of the column kinds.
        const wchar_t* text = m_style == kStyleTree ? L"Tree" : HeadingOf(columns[i].kind);
        PutText(cells, CentreIn(text, m_widths[i]), heading);
    }
    // Blank cells fill the inside of the frame past the last column.
    cells.resize(static_cast<size_t>(std::max(0, m_width - 2)), TCell{U' ', frame});
    cells.push_back({0, 0});
    m_console.WriteCellString(m_column + 1, m_line + 1, cells.data());
}

// Collects what the status line needs; an outside search text, when not empty, wins over the
// view's own. The cursor is checked against the count because a listing may hold any cursor value.
TStatusFacts CPanelView::StatusFacts() {
    TStatusFacts f;
    f.readError = m_listing->ReadError();
    if (m_search.Active()) f.search = &m_search.Text();
    if (m_externalSearch && !m_externalSearch->empty()) f.search = m_externalSearch;
    f.style = m_style;
    const int n = m_listing->EntryCount();
    const int cursor = m_listing->Cursor();
    if (n > 0 && cursor >= 0 && cursor < n) {
        f.current = m_listing->Entries()[cursor];
        if (f.current->IsLink()) f.linkTarget = m_listing->LinkTarget(*f.current);
        if (m_style == kStyleTree && f.current->treeNode) {
            const Westring path = TreeNodePath(static_cast<const TTreeNode*>(f.current->treeNode));
            f.treePath.assign(path.Text(), static_cast<size_t>(path.Length()));
        }
    }
    const TTagTotals totals = m_listing->TagTotals();
    f.taggedCount = totals.count;
    f.taggedSize = totals.size;
    f.thousandSep = Options().ThousandSep;
    f.keepExtVisible = Options().KeepExtVisible;
    f.dateTime = CurrentDateTimeFormat();
    return f;
}

void CPanelView::DrawStatus() {
    if (m_height < 5) return;
    const TStatusLine status = ComposeStatusLine(StatusFacts(), m_width - 2);
    m_console.WriteString(m_column + 1, StatusLine(), status.text, ColourOf(ColourClass::Panel));
}

// Places the terminal cursor after the search text by composing a status from the search text
// alone. Returns false when no search text is shown or the panel has no status line.
bool CPanelView::CursorPosition(int& column, int& line) const {
    const std::wstring* search = m_search.Active() ? &m_search.Text() : m_externalSearch;
    if (!search || search->empty() || m_height < 5) return false;
    TStatusFacts f;
    f.search = search;
    const TStatusLine status = ComposeStatusLine(f, m_width - 2);
    column = m_column + 1 + status.cursorColumn;
    line = StatusLine();
    return true;
}

void CPanelView::Draw() {
    if (m_width < 4 || m_height < 5) return;
    m_widths = ComputeColumnWidths(ColumnsOfStyle(m_style), m_width);
    // A cursor placed from outside (a tree following a deep directory, a
    // smaller panel) is scrolled into view before anything is drawn.
    if (const int n = m_listing->EntryCount(); n > 0) {
        const int cursor = std::clamp(m_listing->Cursor(), 0, n - 1);
        m_listing->SetFirstVisible(
            ClampedFirst(cursor, std::min(m_listing->FirstVisible(), cursor)));
    }
    m_console.BeginUpdate();
    DrawFrame();
    DrawHeadings();
    for (int row = 0; row < Rows(); ++row)
        DrawEntryRow(row);
    DrawStatus();
    m_console.EndUpdate();
    m_needFull = false;
    // What was drawn is recorded so that Update can tell how far the list scrolled and which old
    // cursor entry to repaint.
    m_drawnFirst = m_listing->FirstVisible();
    m_drawnCursor = m_listing->Cursor();
    m_dirty.clear();
}

// Repaints only the changes since the last Draw or Update; a pending full repaint goes to Draw
// instead.
void CPanelView::Update() {
    if (m_needFull) {
        Draw();
        return;
    }
    if (m_width < 4 || m_height < 5) return;
    const int first = m_listing->FirstVisible();
    const int delta = first - m_drawnFirst;
    if (delta != 0) {
        const uint8_t frame = ColourOf(ColourClass::Panel);
        // A scroll of exactly one line in a single-part view moves the drawn rows on the console
        // and draws only the new one; any other scroll repaints every row.
        if (EntriesPerRow(m_style) == 1 && (delta == 1 || delta == -1) && Rows() > 1) {
            // One line of scrolling: move the drawn rows, draw the new one.
            if (delta == 1) {
                m_console.ScrollUp(m_column + 1, ListTop(), m_width - 2, Rows(), 1, frame);
                DrawEntryRow(Rows() - 1);
            } else {
                m_console.ScrollDown(m_column + 1, ListTop(), m_width - 2, Rows(), 1, frame);
                DrawEntryRow(0);
            }
        } else {
            for (int row = 0; row < Rows(); ++row)
                DrawEntryRow(row);
        }
    }
    // The old cursor entry loses its highlight and the new one gains it, then entries marked dirty
    // and the status line are redrawn.
    DrawEntry(m_drawnCursor);
    DrawEntry(m_listing->Cursor());
    for (int index : m_dirty)
        DrawEntry(index);
    DrawStatus();
    m_drawnFirst = first;
    m_drawnCursor = m_listing->Cursor();
    m_dirty.clear();
}
