// Select graphic rendition: colours (the eight ANSI colours and their bright
// forms, 256 colours and true colour mapped to the nearest console colour),
// bold, underline, reverse.
#include "exec/terminal.h"

#include "console/colours.h"

#include <algorithm>
#include <array>

namespace {
// ANSI black, red, green, yellow, blue, magenta, cyan, white as console colours.
constexpr int kAnsiToConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct TRgb8 {
    int r, g, b;
};

const std::array<TRgb8, 16>& Palette8() {
    static const std::array<TRgb8, 16> palette = [] {
        std::array<TRgb8, 16> p{};
        const std::array<TRgb16, 16> wide = BuildPalette();
        for (size_t i = 0; i < 16; ++i)
            p[i] = {wide[i].red >> 8, wide[i].green >> 8, wide[i].blue >> 8};
        return p;
    }();
    return palette;
}

int NearestConsoleColour(int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    const auto& palette = Palette8();
    for (int i = 0; i < 16; ++i) {
        const long dr = r - palette[static_cast<size_t>(i)].r;
        const long dg = g - palette[static_cast<size_t>(i)].g;
        const long db = b - palette[static_cast<size_t>(i)].b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int Colour256(int n) {
    if (n < 8) return kAnsiToConsole[n];
    if (n < 16) return kAnsiToConsole[n - 8] + 8;
    if (n < 232) {
        static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
        n -= 16;
        return NearestConsoleColour(kLevels[n / 36], kLevels[(n / 6) % 6], kLevels[n % 6]);
    }
    const int grey = 8 + 10 * (n - 232);
    return NearestConsoleColour(grey, grey, grey);
}

int Clamp255(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// An extended colour after 38 or 48 at parameter i ("5;n", "2;r;g;b", also
// written with colons, where "2" may carry an empty colour-space id). Sets
// colour (-1 when malformed) and returns the index of its last parameter.
int ExtendedColour(const TCsi& csi, int i, int& colour) {
    colour = -1;
    const int kind = csi.Raw(i + 1);
    if (kind == 5) {
        const int n = csi.Raw(i + 2);
        if (n >= 0 && n <= 255) colour = Colour256(n);
        return i + 2;
    }
    if (kind == 2) {
        int first = i + 2;
        // "38:2:id:r:g:b": a colon form with four sub-parameters skips the id.
        if (csi.IsSub(i + 1) && csi.IsSub(i + 5)) ++first;
        const int r = csi.Raw(first), g = csi.Raw(first + 1), b = csi.Raw(first + 2);
        colour = NearestConsoleColour(Clamp255(r), Clamp255(g), Clamp255(b));
        return first + 2;
    }
    return i + 1;
}
} // namespace

void CTerminal::UpdateAttr() {
    int a = m_reverse ? m_fg * 16 + m_bg : m_bg * 16 + m_fg;
    // Bold brightens and underline sets the top bit; OR keeps the other
    // nibble intact when the colour is already bright.
    if (m_bold) a |= 0x08;
    if (m_underline) a |= 0x80;
    m_attr = static_cast<uint8_t>(a);
}

void CTerminal::SelectGraphicRendition(const TCsi& csi) {
    const int count = csi.count == 0 ? 1 : csi.count;
    for (int i = 0; i < count; ++i) {
        const int p = csi.count == 0 ? 0 : std::max(0, csi.Raw(i));
        if (p == 0) {
            m_fg = m_defaultAttr & 0x0F;
            m_bg = m_defaultAttr >> 4;
            m_bold = m_underline = m_reverse = false;
        } else if (p == 1) {
            m_bold = true;
        } else if (p == 22) {
            m_bold = false;
        } else if (p == 4) {
            m_underline = true;
        } else if (p == 24) {
            m_underline = false;
        } else if (p == 7) {
            m_reverse = true;
        } else if (p == 27) {
            m_reverse = false;
        } else if (p >= 30 && p <= 37) {
            m_fg = kAnsiToConsole[p - 30];
        } else if (p >= 40 && p <= 47) {
            m_bg = kAnsiToConsole[p - 40];
        } else if (p >= 90 && p <= 97) {
            m_fg = kAnsiToConsole[p - 90] + 8;
        } else if (p >= 100 && p <= 107) {
            m_bg = kAnsiToConsole[p - 100] + 8;
        } else if (p == 39 || p == 99) {
            m_fg = m_defaultAttr & 0x0F;
        } else if (p == 49 || p == 109) {
            m_bg = m_defaultAttr >> 4;
        } else if (p == 38 || p == 48) {
            int colour = -1;
            i = ExtendedColour(csi, i, colour);
            if (colour >= 0) (p == 38 ? m_fg : m_bg) = colour;
        }
        // Sub-parameters of an ignored code (4:3 curly underline) go with it.
        while (i + 1 < csi.count && csi.IsSub(i + 1))
            ++i;
    }
    UpdateAttr();
}
