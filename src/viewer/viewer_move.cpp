// Moving through the file: rows (screen lines, which in wrapped text may be
// parts of a line), pages, the two ends, a line number and a byte offset.
#include "viewer/viewer.h"

#include "dialogs/message_box.h"
#include "foundation/options.h"

#include <algorithm>
#include <vector>

// Start of the row after the one starting at `row`. A hex row is 16 bytes; in text it is the next
// wrapped part of the same line, else the next line's start. The file size is returned at the end.
int64_t CViewer::NextRow(int64_t row) {
    const int64_t size = m_file.Size();
    if (row >= size) return size;
    if (m_hex) return std::min(size, row + 16);
    const auto line = LineContaining(row);
    const size_t k = RowOfPosition(*line, row);
    if (k + 1 < line->rows.size()) return line->At(line->rows[k + 1]);
    return line->next;
}

// Start of the row before `row`, never below 0 in hex or below TextStart in text.
int64_t CViewer::PrevRow(int64_t row) {
    if (m_hex) return std::max<int64_t>(0, row - 16);
    const int64_t lowest = m_stepper->TextStart();
    if (row <= lowest) return lowest;
    // The line that holds the byte before this row.
    const auto line = LineContaining(row - 1);
    // Scans the line's rows from the last back and takes the latest one starting before `row`. If
    // rows start at 100, 180 and 260, row 260 gives 180 and a next line at 300 gives 260.
    for (size_t k = line->rows.size(); k-- > 0;)
        if (line->At(line->rows[k]) < row) return line->At(line->rows[k]);
    return line->start;
}

int64_t CViewer::RowStartOf(int64_t pos) {
    if (m_hex) return pos;
    const auto line = LineContaining(pos);
    return line->At(line->rows[RowOfPosition(*line, pos)]);
}

// Steps at most TextRows rows down from top; the result is the first position below such a screen,
// or the file size.
int64_t CViewer::BottomFrom(int64_t top) {
    int64_t pos = top;
    for (int i = 0; i < TextRows() && pos < m_file.Size(); ++i)
        pos = NextRow(pos);
    return pos;
}

// The top that puts the file's last row on the screen's last row. In hex with size 100 and 3 rows,
// the last row starts at 96 and the top is 96 - 32 = 64.
int64_t CViewer::EndTop() {
    const int rows = TextRows();
    const int64_t size = m_file.Size();
    if (m_hex) {
        const int64_t last = size == 0 ? 0 : (size - 1) / 16 * 16;
        return std::max<int64_t>(0, last - static_cast<int64_t>(rows - 1) * 16);
    }
    int64_t pos = size;
    for (int i = 0; i < rows && pos > m_stepper->TextStart(); ++i)
        pos = PrevRow(pos);
    return pos;
}

// Scrolling stops once the screen already reaches the file end, so the last screen stays full.
void CViewer::LineDown(int count) {
    for (int i = 0; i < count; ++i) {
        if (BottomFrom(m_top) >= m_file.Size()) return;
        m_top = NextRow(m_top);
    }
}

void CViewer::LineUp(int count) {
    for (int i = 0; i < count; ++i)
        m_top = PrevRow(m_top);
}

void CViewer::PageDown() {
    const int rows = TextRows();
    const int64_t size = m_file.Size();
    // Row starts from the top, up to two screens.
    std::vector<int64_t> starts{m_top};
    // At most 2 * rows + 1 row starts are gathered; shown counts those before the file end.
    while (static_cast<int>(starts.size()) <= 2 * rows && starts.back() < size)
        starts.push_back(NextRow(starts.back()));
    const int shown = static_cast<int>(starts.size()) - (starts.back() >= size ? 1 : 0);
    if (shown <= rows) return; // the end is on screen already
    // A full page on, but never past the last full screen.
    m_top = starts[static_cast<size_t>(std::min(rows, shown - rows))];
}

void CViewer::PageUp() {
    LineUp(TextRows());
}

void CViewer::GoHome() {
    m_top = m_hex ? 0 : m_stepper->TextStart();
    m_left = 0;
}

void CViewer::GoEnd() {
    // Refreshes without reopening first, so a file that has grown is measured at its new size.
    Refresh(false);
    m_top = EndTop();
}

void CViewer::ToggleWrap() {
    m_wrap = !m_wrap;
    Options().ViewerWrap = m_wrap;
    m_left = 0;
    m_lines.clear();
    // A row start inside a wrapped line is not a row start once the layout changes, so the top
    // goes back to its line's start.
    if (!m_hex) m_top = m_stepper->LineStartOf(m_top);
}

void CViewer::ToggleHex() {
    m_hex = !m_hex;
    m_lines.clear();
    // Back in text the top returns to the start of its line (a position
    // right after a line end already is one).
    if (!m_hex) m_top = m_stepper->LineStartOf(m_top);
}

void CViewer::ShowHit(int64_t position, int64_t length) {
    m_found = position;
    m_foundLength = length;
    if (m_hex) {
        // The top becomes the 16-byte row holding the hit: 291 gives 288.
        m_top = position - position % 16;
        return;
    }
    m_top = RowStartOf(position);
    if (m_wrap) return;
    const auto line = LineContaining(position);
    size_t index = 0;
    // Finds the index of the character whose bytes hold position.
    while (index + 1 < line->offsets.size() && line->At(index + 1) <= position)
        ++index;
    const int column = ColumnOf(*line, index, TabWidth());
    if (column < m_left || column >= m_left + Width())
        m_left = column < Width() ? 0 : column - Width() / 2;
}

bool CViewer::GotoLine(int64_t number) {
    if (number < 1) return false;
    // Arms the break request for the walk; the destructor sets it back to idle on every return.
    struct TArm {
        TArm() { BreakRequest() = BreakState::Armed; }
        ~TArm() { BreakRequest() = BreakState::Idle; }
    } arm;
    const int64_t size = m_file.Size();
    int64_t pos = m_stepper->TextStart();
    int64_t line = 1;
    while (line < number && pos < size) {
        pos = m_stepper->NextLineStart(pos);
        ++line;
        // The cancel check runs once every 65536 lines.
        if ((line & 0xFFFF) == 0 && CancelRequested()) return false;
    }
    if (pos < size || (number == 1)) {
        m_hex = false;
        m_lines.clear();
        m_top = pos;
        m_left = 0;
        return true;
    }
    // Count the lines there are for the message.
    int64_t lines = 0;
    for (int64_t p = m_stepper->TextStart(); p < size; p = m_stepper->NextLineStart(p)) {
        ++lines;
        if ((lines & 0xFFFF) == 0 && CancelRequested()) return false;
    }
    MessageBox(Westring(("Only " + std::to_string(lines) + " lines in this file").c_str()),
               Westring(), kMbOk | kMbMessageColours);
    return false;
}

bool CViewer::GotoOffset(int64_t offset) {
    const int64_t size = m_file.Size();
    if (offset < 0 || offset >= size) {
        MessageBox(Westring(("Only " + std::to_string(size) + " bytes in this file").c_str()),
                   Westring(), kMbOk | kMbMessageColours);
        return false;
    }
    ShowHit(offset, 1);
    // ShowHit with length 1 marks the byte; in hex the top is then moved from its 16-byte row to
    // the offset itself.
    if (m_hex) m_top = offset;
    return true;
}

void CViewer::Refresh(bool reopenReplaced) {
    // The name is first opened into a separate CViewFile, and the current file is closed only when
    // that works (0 is success here), then reopened by the name.
    if (reopenReplaced && m_file.Replaced()) {
        // A log rotated away: follow the name to the new file.
        CViewFile fresh;
        if (fresh.Open(m_name) == 0) {
            const Westring name = m_name;
            m_file.Close();
            if (m_file.Open(name) == 0) {
                m_cache.Invalidate();
                SetUpEncoding(m_fileEncoding);
                LayOutChanged();
            }
        }
    }
    m_file.Refresh();
    m_cache.Invalidate();
    m_lines.clear();
    const int64_t size = m_file.Size();
    // A hit or a top past the new end is dropped or pulled back; a text top goes to the start of
    // the last line.
    if (m_found >= size) m_found = -1;
    if (m_top > size) m_top = m_hex ? size : m_stepper->LineStartOf(size);
}

void CViewer::FollowTick() {
    Refresh(true);
    // Each follow tick rereads the file and keeps its end on the last screen.
    m_top = EndTop();
}
