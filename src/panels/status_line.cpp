/*
 * Turns the facts a caller gathers about a panel into its status-line text. ComposeStatusLine
 * checks, in order, a zero width, a read error, an active quick search, a tagged total, an empty
 * directory and finally the entry under the cursor, whose text depends on the view style.
 * EntrySizeText's size text is shared with FullStyleEntryText, which lays the entry out with the
 * full style's column widths. Only the quick-search case sets a cursor column.
 */
#include "panels/status_line.h"

#include "foundation/options.h"
#include "panels/column_layout.h"
#include "panels/dir_search.h"
#include "panels/size_text.h"

#include <algorithm>

namespace {

std::wstring Centre(const std::wstring& text, int width) {
    // Text that does not fit is handed to FitLeft without centring. Otherwise the left padding is
    // half the spare cells, rounded down: a 7-cell text in 20 cells gets 6 spaces.
    if (static_cast<int>(text.size()) >= width) return FitLeft(text, width);
    const int left = (width - static_cast<int>(text.size())) / 2;
    return FitLeft(std::wstring(static_cast<size_t>(left), L' ') + text, width);
}

std::wstring TaggedText(const TStatusFacts& f, int width) {
    std::wstring tail = L" bytes in " + std::to_wstring(f.taggedCount) + L" selected file";
    if (f.taggedCount > 1) tail += L's';
    // The number gets whatever the tail leaves, at least one cell: at width 40 with 3 files, the
    // 26-cell tail " bytes in 3 selected files" leaves 14.
    const int room = std::max(1, width - static_cast<int>(tail.size()));
    return Centre(SizeTextTrimmed(f.taggedSize, room, f.thousandSep) + tail, width);
}

} // namespace

std::wstring EntrySizeText(const entry& e, int w, bool thousandSep) {
    // Directory sizes that came from the tree (sizeFromTree) print as numbers; other directories
    // show a word instead.
    if (e.IsDirectory() && !e.sizeFromTree) {
        if (e.IsParent()) return DirWordText(DirWord::UpDir, w);
        return DirWordText(e.IsLink() ? DirWord::Link : DirWord::SubDir, w);
    }
    // UINT64_MAX marks an unknown size and prints as w blanks; a negative w gives an empty string.
    if (e.size == UINT64_MAX) return std::wstring(static_cast<size_t>(std::max(w, 0)), L' ');
    return SizeText(e.size, w, thousandSep);
}

std::wstring FullStyleEntryText(const entry& e, int width, const TStatusFacts& f) {
    // Widths are computed for width + 2 cells; w[0] and w[1] are the name and size columns.
    const std::vector<int> w = ComputeColumnWidths(ColumnsOfStyle(kStyleFull), width + 2);
    std::wstring s = NameCellText(e.name, e.attrib, w[0], f.keepExtVisible);
    s += L' ' + FitLeft(EntrySizeText(e, w[1], f.thousandSep), w[1]);
    s += L' ' + DateText(e.mtimeSec, f.dateTime);
    s += L' ' + TimeText(e.mtimeSec, f.dateTime);
    return FitLeft(s, width);
}

TStatusLine ComposeStatusLine(const TStatusFacts& f, int width) {
    TStatusLine line;
    if (width <= 0) return line;
    if (f.readError != 0) {
        line.text = FitLeft(
            f.readError == kNoMedium ? L" No disk in drive" : L" Error reading drive", width);
        return line;
    }
    if (f.search) {
        const std::wstring label = L"Search: ";
        std::wstring text = *f.search;
        // Keep the end of the text in view, with a cell for the cursor.
        const int room = width - static_cast<int>(label.size()) - 1;
        if (room > 0 && static_cast<int>(text.size()) > room)
            text = text.substr(text.size() - static_cast<size_t>(room));
        line.text = FitLeft(label + text, width);
        line.cursorColumn = std::min(width - 1, static_cast<int>(label.size() + text.size()));
        return line;
    }
    if (f.taggedCount > 0) {
        line.text = TaggedText(f, width);
        return line;
    }
    if (!f.current) {
        line.text = FitLeft(L"Directory is empty", width);
        return line;
    }
    const entry& e = *f.current;
    // In full style the line holds the name and, for a link, its target; any other non-tree style
    // gets the row that full style would draw.
    if (f.style == kStyleTree) {
        line.text = FitLeft(f.treePath, width);
    } else if (f.style == kStyleFull) {
        std::wstring text = e.name;
        if (e.IsLink()) text += L" \u00BB " + f.linkTarget;
        line.text = FitLeft(text, width);
    } else {
        line.text = FullStyleEntryText(e, width, f);
    }
    return line;
}
