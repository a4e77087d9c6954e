/*
 * Converts whole texts through Westring's code-page conversions and builds, once per code page, a
 * byte table for one-byte-at-a-time work. Get caches each table in a static map under a mutex.
 * Build converts bytes 1 to 255 one at a time, maps each byte that comes out as one clean, unused
 * character both ways, and turns the rest into raw byte characters. It then derives the case-fold
 * bytes from those two maps.
 */
#include "text/code_page.h"

#include "foundation/case_table.h"
#include "text/raw_bytes.h"

#include <map>
#include <memory>
#include <mutex>

bool BytesToWide(const char* bytes, int count, int codePage, Westring& out, bool* clean) {
    const bool converted = out.FromCodePage(bytes, count, codePage);
    if (clean) *clean = converted;
    // An empty result with input means the converter did not open.
    return converted || out.Length() > 0 || count <= 0;
}

Estring WideToBytes(const Westring& text, int codePage) {
    return text.ToCodePage(codePage);
}

const CCodePageTable* CCodePageTable::Get(int codePage) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CCodePageTable>> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(codePage);
    if (it == tables.end()) {
        std::unique_ptr<CCodePageTable> table(new CCodePageTable(codePage));
        // A failed build still stores a null entry, so later calls for that code page return null
        // without rebuilding.
        if (!table->Build()) table.reset();
        it = tables.emplace(codePage, std::move(table)).first;
    }
    return it->second.get();
}

bool CCodePageTable::Build() {
    // Byte 0 is fixed to character 0 both ways instead of being converted.
    m_toWide[0] = 0;
    m_fromWide[0] = 0;
    for (int b = 1; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        Westring one;
        bool clean = false;
        // A single byte that cannot be converted fails the whole table.
        if (!BytesToWide(&byte, 1, m_codePage, one, &clean)) return false;
        const char32_t c = static_cast<char32_t>(one.At(0));
        // A second byte for a character already taken would not come back
        // as itself when written, so it stays a raw byte.
        if (clean && one.Length() == 1 && c != 0 && FromWide(c) < 0) {
            m_toWide[b] = c;
            m_fromWide.emplace(c, static_cast<uint8_t>(b));
        } else {
            m_toWide[b] = RawByteChar(static_cast<uint8_t>(b));
        }
    }
    for (int b = 0; b < 256; ++b) {
        m_fold[b] = static_cast<uint8_t>(b);
        const char32_t c = m_toWide[b];
        // Raw bytes fold to themselves.
        if (IsRawByteChar(c)) continue;
        const char32_t upper = static_cast<char32_t>(CaseUpper(static_cast<wchar_t>(c)));
        const int ub = FromWide(upper);
        // A byte with no upper-case counterpart in the page stays itself. A lower-case letter
        // folds to its capital's byte, and a capital folds to itself.
        if (ub >= 0) m_fold[b] = static_cast<uint8_t>(ub);
    }
    return true;
}

int CCodePageTable::FromWide(char32_t c) const {
    const auto it = m_fromWide.find(c);
    // Returns -1 for a character that has no byte in this page.
    return it == m_fromWide.end() ? -1 : it->second;
}
