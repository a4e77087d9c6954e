// Mouse text selection: a press in the selectable area anchors it, motion
// with a button held grows it from the dragged edges, the release copies the
// selected text to the clipboard.
#include "console/console.h"

// Sets the area a press may anchor in (inclusive bounds) and drops any selection, invalidating its
// cells so the highlight is repainted away.
void CConsole::SetSelectableArea(int column, int line, int width, int height) {
    std::lock_guard lock(ConsoleMutex());
    if (m_selectionActive)
        Invalidate({m_sLeft, m_sTop, m_sRight - m_sLeft + 1, m_sBottom - m_sTop + 1});
    m_selectionActive = false;
    m_selectionAnchored = false;
    m_selLeft = column;
    m_selTop = line;
    m_selRight = column + width - 1;
    m_selBottom = line + height - 1;
}

bool CConsole::SelectionActive() const {
    std::lock_guard lock(ConsoleMutex());
    return m_selectionActive;
}

TCellRect CConsole::SelectionRect() const {
    std::lock_guard lock(ConsoleMutex());
    // Converts the inclusive bounds into width and height: left 3 and right 7 give width 5.
    return {m_sLeft, m_sTop, m_sRight - m_sLeft + 1, m_sBottom - m_sTop + 1};
}

std::u32string CConsole::SelectionText() const {
    std::lock_guard lock(ConsoleMutex());
    std::u32string text;
    // A one-line selection has no newline. With several lines, every line, the last included, ends
    // in one.
    const bool multiLine = m_sBottom > m_sTop;
    for (int l = m_sTop; l <= m_sBottom; ++l) {
        for (int c = m_sLeft; c <= m_sRight; ++c)
            text.push_back(CellAt(c, l).ch);
        if (multiLine) text.push_back(U'\n');
    }
    return text;
}

// True when the press was taken by the selection (no mouse event then).
bool CConsole::SelectionPress(int column, int line) {
    std::lock_guard lock(ConsoleMutex());
    if (column < m_selLeft || column > m_selRight || line < m_selTop || line > m_selBottom)
        return false;
    if (m_selectionActive)
        Invalidate({m_sLeft, m_sTop, m_sRight - m_sLeft + 1, m_sBottom - m_sTop + 1});
    m_selectionActive = false;
    m_selectionAnchored = true;
    // A press only anchors a one-cell selection; it becomes active, and is drawn, at the first
    // motion.
    m_sLeft = m_sRight = column;
    m_sTop = m_sBottom = line;
    m_dragRightEdge = false;
    m_dragBottomEdge = false;
    return true;
}

bool CConsole::SelectionMotion(int column, int line) {
    std::lock_guard lock(ConsoleMutex());
    if (!m_selectionAnchored) return false;
    // While anchored, motion outside the area is still swallowed but leaves the selection
    // unchanged.
    if (column < m_selLeft || column > m_selRight || line < m_selTop || line > m_selBottom)
        return true;
    const TCellRect before{m_sLeft, m_sTop, m_sRight - m_sLeft + 1, m_sBottom - m_sTop + 1};
    // A column inside the selection moves the edge that was last pushed outward. Anchored at 5 and
    // dragged to 9, the right edge is 9; back at 7, the right edge moves to 7, not the left. Lines
    // work the same way.
    if (column < m_sLeft) {
        m_sLeft = column;
        m_dragRightEdge = false;
    } else if (column > m_sRight) {
        m_sRight = column;
        m_dragRightEdge = true;
    } else if (m_dragRightEdge) {
        m_sRight = column;
    } else {
        m_sLeft = column;
    }
    if (line < m_sTop) {
        m_sTop = line;
        m_dragBottomEdge = false;
    } else if (line > m_sBottom) {
        m_sBottom = line;
        m_dragBottomEdge = true;
    } else if (m_dragBottomEdge) {
        m_sBottom = line;
    } else {
        m_sTop = line;
    }
    m_selectionActive = true;
    // The union covers both the old and the new rectangle, so cells that left the selection lose
    // their highlight.
    Invalidate(UnionRect(before, SelectionRect()));
    return true;
}

bool CConsole::SelectionRelease() {
    std::lock_guard lock(ConsoleMutex());
    if (!m_selectionAnchored) return false;
    m_selectionAnchored = false;
    // The text is copied only when a motion made the selection active; a plain click just drops
    // the anchor.
    if (m_selectionActive) {
        CopyToClipboard(SelectionText());
        m_selectionActive = false;
        Invalidate(SelectionRect());
    }
    return true;
}
