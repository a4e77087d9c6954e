// Conversions between Westring and byte strings: Latin-1 widening and
// narrowing, UTF-8 both ways and UTF-16 with surrogate pairs.
#include "foundation/westring.h"

#include <cstring>

Westring Westring::Widen(const Estring& bytes) {
    Westring out(SizeHint{bytes.Length()});
    for (int i = 0; i < bytes.Length(); ++i)
        out.Append(static_cast<wchar_t>(static_cast<unsigned char>(bytes.Text()[i])));
    return out;
}

Estring Westring::Narrow() const {
    Estring out(SizeHint{m_length});
    for (int i = 0; i < m_length; ++i)
        out.Append(static_cast<char>(m_text[i] & 0xFF));
    return out;
}

Estring Westring::ToUtf8() const {
    // The hint adds a quarter of the length for multi-byte sequences.
    Estring out(SizeHint{m_length + m_length / 4});
    for (int i = 0; i < m_length; ++i) {
        const uint32_t c = static_cast<uint32_t>(m_text[i]);
        if (c < 0x80) {
            out.Append(static_cast<char>(c));
        } else if (c < 0x800) {
            // Example: U+00E9 gives 0xC3 0xA9.
            out.Append(static_cast<char>(0xC0 | (c >> 6)));
            out.Append(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.Append(static_cast<char>(0xE0 | (c >> 12)));
            out.Append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.Append(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Values beyond U+10FFFF (the -1 marker among them) keep only
            // what fits in four bytes rather than producing longer forms.
            out.Append(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
            out.Append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.Append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.Append(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// Number of continuation bytes a lead byte announces, or -1.
int TrailCount(unsigned char lead) {
    // Lead patterns are 110xxxxx, 1110xxxx and 11110xxx; continuation bytes and 0xF8 and above
    // give -1.
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

} // namespace

bool Westring::FromUtf8(const char* bytes, int count) {
    if (!bytes)
        count = 0;
    else if (count < 0)
        count = static_cast<int>(std::strlen(bytes));
    Clear();
    // Output units never exceed input bytes, so count units are enough.
    PrepareAssign(count);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    bool valid = true;
    int n = 0;
    for (int i = 0; i < count;) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            m_text[n++] = lead;
            ++i;
            continue;
        }
        const int trail = TrailCount(lead);
        // The last continuation byte sits at i + trail, which must lie inside count.
        bool sequence = trail > 0 && i + trail < count;
        for (int k = 1; sequence && k <= trail; ++k)
            sequence = (in[i + k] & 0xC0) == 0x80;
        if (!sequence) {
            // Keep the byte as Latin-1 so old file names still show.
            m_text[n++] = lead;
            valid = false;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, 0x1F for one trail byte, 0x0F for two and
        // 0x07 for three; C3 A9 yields (0x03 << 6) | 0x29 = 0xE9.
        uint32_t c = lead & (0x7F >> (trail + 1));
        for (int k = 1; k <= trail; ++k)
            c = (c << 6) | (in[i + k] & 0x3F);
        // An overlong form of 0, such as C0 80, is stored as the -1 marker, so no NUL enters the
        // text.
        if (c == 0) {
            m_text[n++] = static_cast<wchar_t>(-1);
            valid = false;
        } else {
            m_text[n++] = static_cast<wchar_t>(c);
        }
        i += trail + 1;
    }
    m_length = n;
    m_text[n] = 0;
    return valid;
}

void Westring::FromUtf16(const char16_t* units) {
    int count = 0;
    if (units)
        while (units[count] != 0)
            ++count;
    FromUtf16(units, count);
}

void Westring::FromUtf16(const char16_t* units, int count) {
    // A null pointer or a negative count gives an empty string.
    if (!units || count < 0) count = 0;
    Clear();
    PrepareAssign(count);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            m_text[n++] =
                static_cast<wchar_t>(0x10000 + (((u & 0x3FF) << 10) | (units[i + 1] & 0x3FF)));
            ++i;
        } else {
            // An unpaired surrogate is kept as its own value.
            m_text[n++] = static_cast<wchar_t>(u);
        }
    }
    m_length = n;
    m_text[n] = 0;
}
