// The two-level case table: one pointer per 256 code points up to U+104FF,
// pages only where some character maps. Pages keep 16-bit (lower, upper)
// pairs; the plane bits of the input are put back on the way out.
#include "foundation/case_table.h"

#include <array>
#include <cstdint>
#include <memory>

namespace {

struct CaseRow {
    uint32_t code;
    uint32_t lower; // 0: no mapping
    uint32_t upper; // 0: no mapping
};

#include "foundation/case_table_data.inc"

constexpr int kPages = 261; // U+0000 .. U+104FF
constexpr uint32_t kLast = kPages * 256 - 1;

struct CasePair {
    uint16_t lower;
    uint16_t upper;
};

using CasePage = std::array<CasePair, 256>;

class CaseTable {
public:
    CaseTable() {
        Fill(kCasePlane0Rows);
        Fill(kCasePlane1Rows);
    }

    const CasePair* Find(uint32_t c) const {
        const CasePage* page = m_pages[c >> 8].get();
        return page ? &(*page)[c & 0xFF] : nullptr;
    }

private:
    template <size_t N> void Fill(const CaseRow (&rows)[N]) {
        for (const CaseRow& row : rows) {
            std::unique_ptr<CasePage>& page = m_pages[row.code >> 8];
            if (!page) {
                page = std::make_unique<CasePage>();
                // Unmapped entries map to themselves.
                for (uint32_t i = 0; i < 256; ++i) {
                    const uint16_t self = static_cast<uint16_t>(((row.code & 0xFF00) | i) & 0xFFFF);
                    (*page)[i] = {self, self};
                }
            }
            CasePair& pair = (*page)[row.code & 0xFF];
            if (row.lower) pair.lower = static_cast<uint16_t>(row.lower & 0xFFFF);
            if (row.upper) pair.upper = static_cast<uint16_t>(row.upper & 0xFFFF);
        }
    }

    std::array<std::unique_ptr<CasePage>, kPages> m_pages;
};

const CaseTable& Table() {
    static const CaseTable table; // built on first use, thread-safe
    return table;
}

wchar_t Map(wchar_t c, uint16_t CasePair::*side) {
    if (c < 0 || static_cast<uint32_t>(c) > kLast) return c;
    const CasePair* pair = Table().Find(static_cast<uint32_t>(c));
    if (!pair) return c;
    return static_cast<wchar_t>((static_cast<uint32_t>(c) & 0xF0000) | pair->*side);
}

} // namespace

wchar_t CaseUpper(wchar_t c) noexcept {
    return Map(c, &CasePair::upper);
}
wchar_t CaseLower(wchar_t c) noexcept {
    return Map(c, &CasePair::lower);
}
