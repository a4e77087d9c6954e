/*
 * Builds the viewer's status line: PercentText gives the position as a percentage with two
 * decimals, and StatusLineText lays the size and that percentage over a line holding the shortened
 * name, padded to the width.
 */
#include "viewer/status_line.h"

#include "dialogs/path_shorten.h"
#include "panels/size_text.h"

#include <algorithm>
#include <cstdio>

std::u32string PercentText(int64_t top, int64_t size) {
    int whole = 100, hundredths = 0;
    if (size > 0 && top >= 0 && top <= size) {
        // The 128-bit product keeps t * 10000 in range for any int64 position. For top 1 and size
        // 3, whole is 33 and hundredths is 3333 - 3300 = 33, giving " 33.33%".
        const __int128 t = top;
        whole = static_cast<int>(t * 100 / size);
        hundredths = static_cast<int>(t * 10000 / size - 100 * static_cast<__int128>(whole));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%3d.%02d%%", whole, hundredths);
    return std::u32string(text, text + std::char_traits<char>::length(text));
}

std::u32string StatusLineText(const std::u32string& name, int64_t size, int64_t top, int width,
                              bool thousandSeparator) {
    std::u32string line = U"View: " + ShortenPath(name, std::max(1, width - 22));
    line.resize(static_cast<size_t>(std::max(width, 0)), U' ');
    // Cells outside [0, width) are dropped, so a narrow screen cuts the size and percentage
    // instead of writing past the line.
    auto place = [&](int column, const std::u32string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (column + static_cast<int>(i) >= 0 && column + static_cast<int>(i) < width)
                line[static_cast<size_t>(column) + i] = text[i];
    };
    const std::wstring sizeText = SizeText(static_cast<uint64_t>(size), 7, thousandSeparator);
    place(width - 15, std::u32string(sizeText.begin(), sizeText.end()));
    place(width - 7, PercentText(top, size));
    return line;
}
