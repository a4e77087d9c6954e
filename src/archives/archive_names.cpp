/*
 * Decodes member names through a per-code-page byte table or as UTF-8. Tables are built on first
 * use and shared by all decoders. They are kept in a static map under a mutex, so the pointer a
 * decoder holds stays valid. Code pages 0 and 65001 take the UTF-8 path.
 */
#include "archives/archive_names.h"

#include "foundation/options.h"
#include "foundation/westring.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace {

using TTable = std::array<wchar_t, 256>;

// Byte 0 maps to '.'. Every other byte is converted alone, and a result that is not exactly one
// wide character falls back to the replacement mark.
const wchar_t* TableFor(int codePage) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<TTable>> tables;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = tables[codePage];
    if (!slot) {
        slot = std::make_unique<TTable>();
        (*slot)[0] = L'.';
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            Westring one;
            const bool ok = one.FromCodePage(&byte, 1, codePage);
            (*slot)[b] = ok && one.Length() == 1 ? one.At(0) : wchar_t(0x2302);
        }
    }
    return slot->data();
}

} // namespace

int ArchiveNameCodePage() {
    return Options().CodePage;
}

CArchiveNameDecoder::CArchiveNameDecoder(int codePage) : m_codePage(codePage) {
    if (codePage > 0 && codePage != 65001) m_table = TableFor(codePage);
}

void CArchiveNameDecoder::Decode(const char* bytes, size_t count, std::wstring& out) const {
    if (!m_table) {
        DecodeUtf8(bytes, count, out);
        return;
    }
    // Table decoding gives one wide character per byte, so the output length equals count.
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = m_table[static_cast<unsigned char>(bytes[i])];
}

void CArchiveNameDecoder::DecodeUtf8(const char* bytes, size_t count, std::wstring& out) {
    out.clear();
    out.reserve(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < count) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(wchar_t(c));
            ++i;
            continue;
        }
        // Lead bytes 0xC0, 0xC1 and 0xF5 and up, and stray continuation bytes, give -1 and are
        // kept as single code points. Example: C3 A9 gives extra 1 and value 0x03<<6 | 0x29 =
        // 0xE9.
        const int extra = c >= 0xF5 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
        uint32_t value = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
        bool valid = extra > 0;
        for (int k = 1; valid && k <= extra; ++k) {
            // A sequence cut off by the end of input is invalid, and only its lead byte is
            // consumed.
            if (i + size_t(k) >= count || (p[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            value = value << 6 | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no text.
        if (valid && ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) ||
                      (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF))
            valid = false;
        if (!valid) {
            out.push_back(wchar_t(c));
            ++i;
            continue;
        }
        out.push_back(wchar_t(value));
        i += size_t(extra) + 1;
    }
}
