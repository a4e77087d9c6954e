/*
 * Implements the console's process-wide globals, buffer sizing, deferred invalidation, cursor and
 * blink state, draw snapshots, and the title, icon, beep and clipboard calls passed to the
 * front-end. Changes to cells or the cursor end in Invalidate. Invalidate merges a dirty rectangle
 * while updates are deferred, or otherwise forwards it to the front-end at once. The front-end's
 * thread paints from SnapshotForDraw, which copies the requested cells under ConsoleMutex.
 */
#include "console/console.h"

#include "console/colours.h"
#include "console/text_convert.h"

#include <algorithm>

// The mutex is recursive because locked methods call others that lock again, such as SetCursorPos
// through Invalidate and HandleMap through EndUpdate.
std::recursive_mutex& ConsoleMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

namespace {
CConsole* g_console = nullptr;
}

CConsole* GetConsole() {
    return g_console;
}
void SetConsole(CConsole* console) {
    g_console = console;
}
// The pointer is dereferenced unchecked, so SetConsole must have installed a console first.
CConsole& Console() {
    return *g_console;
}

std::atomic<BreakState>& BreakRequest() {
    static std::atomic<BreakState> request{BreakState::Idle};
    return request;
}

CConsole::CConsole(std::unique_ptr<IConsoleFrontend> frontend, int columns, int lines)
    : m_frontend(std::move(frontend)) {
    // The default attribute is read from the colour set once, at construction; later colour
    // changes need SetDefaultAttr.
    m_defaultAttr = ColourOf(ColourClass::CommandLine);
    SetTitle(std::u32string_view(U"OX/L"));
    // A rejected size (below 1 x 1) falls back to 80 x 25.
    if (!SetSize(columns, lines)) (void)SetSize(80, 25);
}

CConsole::~CConsole() {
    // The global is cleared only when this console is the installed one, so destroying another
    // console leaves it alone.
    if (g_console == this) g_console = nullptr;
    // The front-end's thread reads cells and pushes events: it is stopped and
    // gone before any other member is destroyed.
    m_frontend.reset();
}

bool CConsole::SetSize(int columns, int lines, const std::string& fontFamily, int fontSize) {
    if (columns < 1 || lines < 1) return false;
    {
        std::lock_guard lock(ConsoleMutex());
        m_columns = columns;
        m_lines = lines;
        if (!fontFamily.empty()) m_fontFamily = fontFamily;
        if (fontSize > 0) m_fontSize = fontSize;
        // The selection is dropped with the old cells, since its coordinates may lie outside the
        // new grid.
        m_cells.assign(static_cast<size_t>(columns) * lines, TCell{});
        m_selectionActive = false;
        m_selectionAnchored = false;
    }
    // The front-end may wait for its own thread here, which reads cells, so
    // the mutex is not held across the call.
    const TFontMetrics metrics = m_frontend->Resize(columns, lines, FontFamily(), FontSize());
    {
        // Mouse handlers on the front-end's thread read the metrics.
        std::lock_guard lock(ConsoleMutex());
        m_metrics = metrics;
    }
    Invalidate({0, 0, columns, lines});
    return true;
}

void CConsole::GetSize(int& columns, int& lines) const {
    std::lock_guard lock(ConsoleMutex());
    columns = m_columns;
    lines = m_lines;
}

int CConsole::Columns() const {
    std::lock_guard lock(ConsoleMutex());
    return m_columns;
}

int CConsole::Lines() const {
    std::lock_guard lock(ConsoleMutex());
    return m_lines;
}

TFontMetrics CConsole::CellMetrics() const {
    std::lock_guard lock(ConsoleMutex());
    return m_metrics;
}
std::string CConsole::FontFamily() const {
    std::lock_guard lock(ConsoleMutex());
    return m_fontFamily;
}
int CConsole::FontSize() const {
    std::lock_guard lock(ConsoleMutex());
    return m_fontSize;
}

uint8_t CConsole::DefaultAttr() const {
    return m_defaultAttr;
}
void CConsole::SetDefaultAttr(uint8_t attr) {
    m_defaultAttr = attr;
}

void CConsole::Invalidate(const TCellRect& rect) {
    std::lock_guard lock(ConsoleMutex());
    const TCellRect r = ClipRect(rect, m_columns, m_lines);
    if (r.Empty()) return;
    // While deferred, rectangles merge: (0,0,2,1) then (5,3,1,1) leave m_dirty as (0,0,6,4).
    if (m_updateDepth > 0) {
        m_dirty = UnionRect(m_dirty, r);
        return;
    }
    m_frontend->Invalidate(r);
}

void CConsole::InvalidateCursorCell() {
    Invalidate({m_cursorColumn, m_cursorLine, 1, 1});
}

void CConsole::BeginUpdate() {
    std::lock_guard lock(ConsoleMutex());
    // Only the outermost level starts a fresh dirty rectangle.
    if (m_updateDepth++ == 0) m_dirty = {};
}

void CConsole::EndUpdate() {
    std::lock_guard lock(ConsoleMutex());
    // An EndUpdate without a matching BeginUpdate is ignored, so the depth never goes negative.
    if (m_updateDepth == 0) return;
    if (--m_updateDepth == 0 && !m_dirty.Empty()) {
        const TCellRect dirty = m_dirty;
        m_dirty = {};
        m_frontend->Invalidate(dirty);
    }
}

int CConsole::UpdateDepth() const {
    std::lock_guard lock(ConsoleMutex());
    return m_updateDepth;
}

TCellRect CConsole::DirtyRect() const {
    std::lock_guard lock(ConsoleMutex());
    return m_dirty;
}

void CConsole::HandleMap() {
    std::lock_guard lock(ConsoleMutex());
    // Map and unmap pair through m_unmapped: hiding opens one update level and showing closes it,
    // flushing everything drawn while hidden as one rectangle. Repeated notifications change
    // nothing.
    if (!m_unmapped) return;
    m_unmapped = false;
    EndUpdate();
}

void CConsole::HandleUnmap() {
    std::lock_guard lock(ConsoleMutex());
    if (m_unmapped) return;
    BeginUpdate();
    m_unmapped = true;
}

void CConsole::SetCursorPos(int column, int line) {
    std::lock_guard lock(ConsoleMutex());
    // Both the old and the new cursor cells are repainted, and the blink restarts so the cursor
    // shows at once.
    InvalidateCursorCell();
    m_cursorColumn = column;
    m_cursorLine = line;
    RestartBlink();
    InvalidateCursorCell();
}

void CConsole::GetCursorPos(int& column, int& line) const {
    std::lock_guard lock(ConsoleMutex());
    column = m_cursorColumn;
    line = m_cursorLine;
}

int CConsole::CursorSize() const {
    std::lock_guard lock(ConsoleMutex());
    return m_cursorSize;
}

void CConsole::SetCursorSize(int percent) {
    std::lock_guard lock(ConsoleMutex());
    percent = std::clamp(percent, 0, 100);
    // An unchanged size causes no repaint.
    if (percent == m_cursorSize) return;
    m_cursorSize = percent;
    RestartBlink();
    InvalidateCursorCell();
}

void CConsole::RestartBlink() {
    m_blinkPhase = 0;
}

bool CConsole::CursorShownByBlink() const {
    return m_blinkPhase < 5;
}

bool CConsole::BlinkTick() {
    std::lock_guard lock(ConsoleMutex());
    const int phase = m_blinkPhase;
    m_blinkPhase = phase >= 9 ? 0 : phase + 1;
    // Phases 0-4 show the cursor, 5-9 hide it; the repaint reads the new phase.
    if (phase != 0 && phase != 5) return false;
    // For example, a tick at phase 4 moves to 5 and returns false; the next tick reads 5, moves to
    // 6 and repaints the now hidden cursor.
    InvalidateCursorCell();
    return true;
}

CConsole::TDrawSnapshot CConsole::SnapshotForDraw(const TCellRect& rect) const {
    std::lock_guard lock(ConsoleMutex());
    TDrawSnapshot s;
    s.columns = m_columns;
    s.lines = m_lines;
    s.rect = ClipRect(rect, m_columns, m_lines);
    s.cursorColumn = m_cursorColumn;
    s.cursorLine = m_cursorLine;
    const bool cursorOnScreen = m_cursorColumn >= 0 && m_cursorColumn < m_columns &&
                                m_cursorLine >= 0 && m_cursorLine < m_lines;
    // A size of 0 tells the front-end not to draw the cursor, because it is off screen or in a
    // hidden blink phase.
    s.cursorSize = (cursorOnScreen && m_blinkPhase < 5) ? m_cursorSize : 0;
    s.cells.reserve(static_cast<size_t>(s.rect.width) * std::max(s.rect.height, 0));
    for (int l = s.rect.line; l < s.rect.line + s.rect.height; ++l) {
        for (int c = s.rect.column; c < s.rect.column + s.rect.width; ++c) {
            TCell cell = Row(l)[c];
            // The selection is shown by inverting the copied cell; the buffer keeps its own
            // attribute.
            if (m_selectionActive && c >= m_sLeft && c <= m_sRight && l >= m_sTop && l <= m_sBottom)
                cell.attr = InverseAttr(cell.attr);
            s.cells.push_back(cell);
        }
    }
    return s;
}

void CConsole::SetTitle(std::wstring_view title) {
    SetTitle(WideToU32(title));
}

void CConsole::SetTitle(std::u32string_view title) {
    m_title = std::u32string(title);
    std::string full;
    // The title is stored without the remote prefix so that SetRemoteHost can rebuild it.
    if (!m_remoteHost.empty()) full = "Remote (" + m_remoteHost + ") ";
    full += U32ToUtf8(title);
    m_frontend->SetTitle(full);
}

void CConsole::SetRemoteHost(std::string_view host) {
    m_remoteHost = std::string(host);
    // A copy is passed because SetTitle reassigns m_title before converting its argument.
    SetTitle(std::u32string(m_title));
}

void CConsole::SetIcon(const std::string& fileName) {
    m_frontend->SetIcon(fileName);
}

void CConsole::SetIconList(const std::vector<std::string>& fileNames) {
    m_frontend->SetIconList(fileNames);
}

void CConsole::Beep() {
    m_frontend->Beep();
}

void CConsole::CopyToClipboard(std::u32string_view text) {
    m_frontend->SetClipboard(U32ToUtf8(text));
}

void CConsole::CopyToClipboard8(std::string_view text) {
    // Text in the console code page becomes Unicode before it reaches the clipboard.
    CopyToClipboard(CodePageToU32(text, m_codePage));
}

std::u32string CConsole::PasteFromClipboard() {
    return Utf8ToU32(m_frontend->GetClipboard());
}
