/*
 * Records damage as one dirty column span per line plus pixel scrolls in the order they were
 * added. Add and AddScroll clip against the size given to SetSize. Take hands everything over and
 * resets the object. CollectRepaint turns the taken spans into per-line cell snapshots while
 * holding the console lock.
 */
#include "console/pending_damage.h"

#include <algorithm>

namespace {

// A clean span (begin == end) is replaced outright, so its 0..0 bounds never stretch it. Clean
// plus [5,8) gives [5,8); [2,4) plus [6,9) gives [2,9), so the gap between them is repainted too.
void Widen(TLineSpan& span, int begin, int end) {
    if (begin >= end) return;
    if (span.begin == span.end) {
        span = {begin, end};
        return;
    }
    span.begin = std::min(span.begin, begin);
    span.end = std::max(span.end, end);
}

} // namespace

void CPendingDamage::SetSize(int columns, int lines) {
    m_columns = std::max(columns, 0);
    m_lines = std::max(lines, 0);
    m_scrolls.clear();
    // Every span and every recorded scroll is dropped before AddAll, since both refer to the old
    // size.
    m_spans.assign(static_cast<size_t>(m_lines), TLineSpan{});
    AddAll();
}

void CPendingDamage::Add(const TCellRect& rect) {
    const TCellRect r = ClipRect(rect, m_columns, m_lines);
    if (r.Empty()) return;
    for (int l = r.line; l < r.line + r.height; ++l)
        Widen(m_spans[l], r.column, r.column + r.width);
    m_any = true;
}

void CPendingDamage::AddAll() {
    Add({0, 0, m_columns, m_lines});
}

void CPendingDamage::AddScroll(const TCellRect& rect, int count) {
    const TCellRect r = ClipRect(rect, m_columns, m_lines);
    if (r.Empty() || count == 0) return;
    if (count >= r.height || -count >= r.height) {
        Add(r); // everything moves out: nothing worth copying
        return;
    }
    // Stale cells inside the rectangle travel with the pixels; the source
    // spans are kept, which only costs a redundant repaint.
    std::vector<TLineSpan> moved(static_cast<size_t>(r.height));
    for (int l = r.line; l < r.line + r.height; ++l) {
        const TLineSpan& s = m_spans[l];
        const int begin = std::max(s.begin, r.column);
        const int end = std::min(s.end, r.column + r.width);
        const int target = l - count;
        if (begin < end && target >= r.line && target < r.line + r.height)
            Widen(moved[target - r.line], begin, end);
    }
    // Carried spans are merged only after every line has been read, so a span carried onto a line
    // is not picked up and carried a second time.
    for (int i = 0; i < r.height; ++i) {
        if (moved[i].begin == moved[i].end) continue;
        Widen(m_spans[r.line + i], moved[i].begin, moved[i].end);
        m_any = true;
    }
    m_scrolls.push_back({r, count});
}

CPendingDamage::TWork CPendingDamage::Take() {
    TWork work;
    work.scrolls.swap(m_scrolls);
    work.lines = m_spans;
    std::fill(m_spans.begin(), m_spans.end(), TLineSpan{});
    m_any = false;
    return work;
}

TRepaint CollectRepaint(const CConsole& console, CPendingDamage& damage, std::mutex& damageMutex) {
    TRepaint repaint;
    std::lock_guard consoleLock(ConsoleMutex());
    CPendingDamage::TWork work;
    {
        std::lock_guard damageLock(damageMutex);
        if (damage.Columns() == 0) return repaint;
        work = damage.Take();
    }
    repaint.scrolls = std::move(work.scrolls);
    for (size_t line = 0; line < work.lines.size(); ++line) {
        const TLineSpan& s = work.lines[line];
        if (s.begin == s.end) continue;
        CConsole::TDrawSnapshot snapshot =
            console.SnapshotForDraw({s.begin, static_cast<int>(line), s.end - s.begin, 1});
        if (snapshot.rect.Empty() ||
            static_cast<int>(snapshot.cells.size()) < snapshot.rect.width * snapshot.rect.height)
            continue;
        repaint.snapshots.push_back(std::move(snapshot));
    }
    return repaint;
}
