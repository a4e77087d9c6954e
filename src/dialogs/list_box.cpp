/*
 * Draws the list element and handles its input. The current index lives in the caller's int, or in
 * m_ownIndex when current is null. Draw clamps the index into range and moves m_top so the index
 * stays visible. m_lastTop and m_lastCurrent remember the last paint, so a view that has not moved
 * repaints only two rows. SetCount and Invalidate set m_lastTop to -1 to force a full repaint. The
 * key, mouse and prefix-search handlers change the index and m_top, then call Draw.
 */
#include "dialogs/list_box.h"

#include "console/console.h"
#include "dialogs/dialog.h"

#include <algorithm>

// Width and rows are at least 1 and count at least 0. A null current makes the list keep its index
// in m_ownIndex.
ListBoxBase::ListBoxBase(Dialog& dialog, int x, int y, Group group, int width, int rows, int count,
                         int* current, int choice)
    : DialogElement(dialog, x, y, group), m_width(std::max(1, width)), m_rows(std::max(1, rows)),
      m_count(std::max(0, count)), m_current(current ? current : &m_ownIndex), m_choice(choice) {}

// Lists that do not override this give empty text for every item, and prefix search compares
// against that.
std::u32string ListBoxBase::ItemText(int) const {
    return {};
}

void ListBoxBase::SetCount(int count) {
    m_count = std::max(0, count);
    m_lastTop = -1;
}

uint8_t ListBoxBase::RowColour(bool highlighted) const {
    return highlighted ? Owner().FocusColour() : Owner().NormalColour();
}

void ListBoxBase::WriteRow(int row, std::u32string_view text, bool highlighted) {
    std::u32string shown(text.substr(0, static_cast<size_t>(m_width)));
    shown.resize(static_cast<size_t>(m_width), U' ');
    Owner().WriteWide(X(), Y() + row, shown, RowColour(highlighted));
}

void ListBoxBase::DrawRow(int row) {
    const int item = m_top + row;
    // Rows past the last item are written blank, so a shorter list leaves no old text behind.
    if (item < m_count)
        DrawItem(item, row, item == *m_current);
    else
        WriteRow(row, U"", false);
}

void ListBoxBase::Draw() {
    int& cur = *m_current;
    // An empty list forces index 0. Otherwise the index is clamped and the view moved just enough
    // to show it. Example: 5 rows, top 0 and index 7 give top 3.
    cur = m_count == 0 ? 0 : std::clamp(cur, 0, m_count - 1);
    if (cur < m_top) m_top = cur;
    if (cur >= m_top + m_rows) m_top = cur - m_rows + 1;
    // With the view unmoved, only the old and new highlighted rows are repainted, and the old one
    // only while it is in view. The scroll bar depends only on m_top, so it is drawn only on a
    // full repaint.
    if (m_top == m_lastTop) {
        if (m_lastCurrent != cur) {
            if (m_lastCurrent >= m_top && m_lastCurrent < m_top + m_rows)
                DrawRow(m_lastCurrent - m_top);
            DrawRow(cur - m_top);
        }
    } else {
        for (int row = 0; row < m_rows; ++row)
            DrawRow(row);
        DrawScrollBar();
    }
    m_lastTop = m_top;
    m_lastCurrent = cur;
    if (HasFocus())
        Owner().Console().SetCursorPos(Owner().OriginX() + X(),
                                       Owner().OriginY() + Y() + cur - m_top);
}

// Marks on the column right of the items, only when the list is longer than
// the view: arrows at both ends and a thumb for where the view is.
void ListBoxBase::DrawScrollBar() {
    if (m_count <= m_rows || m_rows < 3) return;
    const uint8_t attr = Owner().NormalColour();
    const int track = m_rows - 2;
    const int maxTop = m_count - m_rows;
    // Example: 10 rows give 8 track cells, and 30 items give a highest top of 20. Top 10 puts the
    // thumb at 10 * 7 / 20 = 3, and top 20 puts it at 7, the last cell.
    const int thumb = maxTop > 0 ? m_top * (track - 1) / maxTop : 0;
    Owner().WriteWide(X() + m_width, Y(), U"\u25B2", attr);
    for (int i = 0; i < track; ++i)
        Owner().WriteWide(X() + m_width, Y() + 1 + i, i == thumb ? U"\u2588" : U"\u2591", attr);
    Owner().WriteWide(X() + m_width, Y() + m_rows - 1, U"\u25BC", attr);
}

void ListBoxBase::Choose() {
    Owner().SetResult(m_choice > 0 ? m_choice : Owner().DefaultCode());
}

void ListBoxBase::ScrollView(int delta) {
    const int maxTop = std::max(0, m_count - m_rows);
    m_top = std::clamp(m_top + delta, 0, maxTop);
    int& cur = *m_current;
    // The index is pulled into the visible rows. The outer max keeps the upper bound from falling
    // below m_top when the list is empty or short.
    cur = std::clamp(cur, m_top, std::max(m_top, std::min(m_count - 1, m_top + m_rows - 1)));
    Draw();
}

bool ListBoxBase::HandleEvent(const TDialogEvent& ev) {
    if (ev.kind == DialogEventKind::Key) return HandleKey(ev);
    if (ev.IsLeftMouse()) return HandleMouse(ev);
    return false;
}

bool ListBoxBase::HandleMouse(const TDialogEvent& ev) {
    const int row = ev.y - Y();
    if (row < 0 || row >= m_rows) return false;
    // The column right of the items acts as the scroll bar when there are more items than rows.
    // Only a press acts there; other events are just consumed.
    if (ev.x == X() + m_width && m_count > m_rows) {
        if (ev.kind != DialogEventKind::LeftPress) return true;
        // Arrow cells step one line, and a click in the track pages toward the half it hits.
        // Example: with 10 rows, row 3 pages up by 10.
        if (row == 0)
            ScrollView(-1);
        else if (row == m_rows - 1)
            ScrollView(+1);
        else
            ScrollView(row < m_rows / 2 ? -m_rows : m_rows);
        return true;
    }
    if (ev.x < X() || ev.x >= X() + m_width) return false;
    // A release selects nothing. With kChoiceEveryKey it ends the dialog with the default code.
    if (ev.kind == DialogEventKind::LeftRelease) {
        if (m_choice == kChoiceEveryKey) Owner().SetResult(Owner().DefaultCode());
        return true;
    }
    Owner().SetFocusTo(Id());
    // A click below the last item selects the last item.
    if (m_count > 0) *m_current = std::min(m_top + row, m_count - 1);
    Draw();
    if (ev.kind == DialogEventKind::LeftDoubleClick && m_count > 0) Choose();
    return true;
}

bool ListBoxBase::SearchPrefix(char32_t c) {
    const std::u32string prefix = m_search.Add(c);
    for (int i = 0; i < m_count; ++i) {
        // The search starts at the current item itself, so a longer prefix that still fits it
        // keeps it. Example: with 5 items and current 3, items are tried in the order 3, 4, 0, 1,
        // 2.
        const int item = (*m_current + i) % m_count;
        if (StartsWithIgnoreCase(ItemText(item), prefix)) {
            *m_current = item;
            Draw();
            return true;
        }
    }
    // With no match the added character is dropped again, so the prefix keeps its last matching
    // form.
    m_search.DropLast();
    return false;
}

bool ListBoxBase::HandleKey(const TDialogEvent& ev) {
    int& cur = *m_current;
    // Printable code points up to 0xFFFF, other than DEL, feed the prefix search. Any other key
    // clears the typed prefix.
    const bool isChar = ev.key >= 0x20 && ev.key <= 0xFFFF && ev.key != 0x7F;
    if (!isChar) m_search.Reset();
    switch (ev.key) {
    case Key::Up:
        if (cur > 0 && --cur < m_top) --m_top;
        Draw();
        return true;
    case Key::Down:
        if (cur < m_count - 1 && ++cur >= m_top + m_rows) ++m_top;
        Draw();
        return true;
    case Key::PgUp:
        // Without a full page above, view and index both jump to the start. Otherwise they move up
        // one page together.
        if (m_top - m_rows < 0) {
            m_top = 0;
            cur = 0;
        } else {
            m_top -= m_rows;
            cur -= m_rows;
        }
        Draw();
        return true;
    case Key::PgDn:
        // With a full page below the view, both move down one page. Otherwise the index goes to
        // the last item and Draw moves the view. Example: with 12 items and 5 rows, the first
        // press goes from top 0 to top 5, and the next gives index 11 with top 7.
        if (m_count - (m_top + m_rows) >= m_rows) {
            m_top += m_rows;
            cur += m_rows;
        } else {
            cur = m_count - 1;
        }
        // Keeps the index valid when the list is empty, where m_count - 1 is -1.
        cur = std::min(cur, std::max(0, m_count - 1));
        Draw();
        return true;
    case Key::Home:
        m_top = 0;
        cur = 0;
        Draw();
        return true;
    case Key::End:
        m_top = std::max(0, m_count - m_rows);
        cur = std::max(0, m_count - 1);
        Draw();
        return true;
    case Key::Enter:
        Choose();
        return true;
    default:
        break;
    }
    // Keys not handled above, characters included, end the dialog with the key code before any
    // prefix search.
    if (m_choice == kChoiceEveryKey) {
        Owner().SetResult(static_cast<int>(ev.key));
        return true;
    }
    if (isChar && m_count > 0) return SearchPrefix(static_cast<char32_t>(ev.key));
    return false;
}
