/*
 * Walks one line of cells from left to right. Each cell either extends the last run or starts a
 * new one, so every cell belongs to exactly one run.
 */
#include "console/gtk/attribute_runs.h"

namespace {

bool IsBlank(char32_t ch) {
    return ch == U' ' || ch == 0;
}

} // namespace

std::vector<TAttributeRun> SplitAttributeRuns(const TCell* cells, int count) {
    std::vector<TAttributeRun> runs;
    for (int i = 0; i < count; ++i) {
        const TCell& c = cells[i];
        const bool blank = IsBlank(c.ch);
        if (!runs.empty()) {
            TAttributeRun& run = runs.back();
            // The high nibble is the background: attributes 0x1F and 0x17 share it, 0x1F and 0x2F
            // do not.
            const bool sameBackground = ((run.attr ^ c.attr) & 0xF0) == 0;
            if (blank && sameBackground) {
                ++run.length;
                continue;
            }
            // A run of spaces so far takes the foreground of its first letter.
            if (!blank && sameBackground && (run.blank || run.attr == c.attr)) {
                run.attr = c.attr;
                run.blank = false;
                ++run.length;
                continue;
            }
        }
        runs.push_back({i, 1, c.attr, blank});
    }
    return runs;
}
