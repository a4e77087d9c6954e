// Code-page conversions through iconv. The wide side is always UCS-4LE;
// the code pages served are single-byte, so one output byte per character.
#include "foundation/codepage.h"

#include "foundation/westring.h"

#include <cerrno>
#include <iconv.h>

// Any other number becomes "CP" plus the number, e.g. 866 gives "CP866".
Estring CodePageName(int codePage) {
    if (codePage == 878 || codePage == 20866) return Estring("KOI8-R");
    if (codePage == 819) return Estring("ISO-8859-1");
    return Estring::Format("CP%d", codePage);
}

namespace {

// Owns one iconv descriptor.
class Converter {
public:
    // iconv_open reports failure as (iconv_t)-1; IsOpen tests for that value, and the destructor
    // closes only a descriptor that opened.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    size_t Convert(char** in, size_t* inLeft, char** out, size_t* outLeft) {
        return iconv(m_cd, in, inLeft, out, outLeft);
    }

private:
    iconv_t m_cd;
};

// Written in place of each input byte the decoder rejects.
constexpr wchar_t kReplacement = 0x2302;

} // namespace

Estring Westring::ToCodePage(int codePage) const {
    // The "//TRANSLIT" suffix asks iconv to approximate characters the target lacks instead of
    // rejecting them.
    const Estring target = CodePageName(codePage) + "//TRANSLIT";
    Converter converter(target, "UCS-4LE");
    // A code page iconv does not know yields an empty string, the same as converting empty text.
    if (!converter.IsOpen()) return Estring();
    // wchar_t is UCS-4 in host order; iconv wants little-endian bytes.
    Estring input(SizeHint{m_length * 4});
    // Each character becomes four bytes, least significant first: 0x41 is sent as 41 00 00 00.
    for (int i = 0; i < m_length; ++i) {
        const uint32_t c = static_cast<uint32_t>(m_text[i]);
        for (int shift = 0; shift < 32; shift += 8)
            input.Append(static_cast<char>((c >> shift) & 0xFF));
    }
    Estring out(SizeHint{m_length + 1});
    char* in = input.Buffer();
    size_t inLeft = static_cast<size_t>(input.Length());
    char* outPtr = out.Buffer();
    // Output room is capped at m_length + 1 bytes, and conversion stops when it is used up.
    size_t outLeft = static_cast<size_t>(m_length + 1);
    // One call: it stops at the first character the code page cannot take.
    (void)converter.Convert(&in, &inLeft, &outPtr, &outLeft);
    // The length is what iconv wrote before stopping, so the result can be shorter than the text.
    out.SetLength(static_cast<int>(outPtr - out.Buffer()));
    return out;
}

bool Westring::FromCodePage(const char* bytes, int count, int codePage) {
    // Clearing first means a code page that cannot be opened leaves the string empty and returns
    // false.
    Clear();
    Converter converter("UCS-4LE", CodePageName(codePage));
    if (!converter.IsOpen()) return false;
    // A null pointer or a negative count is treated as empty input.
    if (!bytes || count < 0) count = 0;
    Estring output(SizeHint{count * 4});
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(count);
    char* outPtr = output.Buffer();
    // Four output bytes per input byte cover any single-byte code page; the E2BIG branch below
    // handles a buffer that still fills.
    size_t outLeft = static_cast<size_t>(count) * 4;
    bool clean = true;
    PrepareAssign(count);
    int n = 0;
    // Decodes every whole four-byte little-endian unit written so far into m_text, never more than
    // count in all, then rewinds the output buffer so the next Convert starts at its front.
    auto drain = [&] {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(output.Buffer());
        for (; p + 4 <= reinterpret_cast<const unsigned char*>(outPtr) && n < count; p += 4)
            m_text[n++] = static_cast<wchar_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                               (static_cast<uint32_t>(p[3]) << 24));
        outPtr = output.Buffer();
        outLeft = static_cast<size_t>(count) * 4;
    };
    while (inLeft > 0) {
        const size_t result = converter.Convert(&in, &inLeft, &outPtr, &outLeft);
        drain();
        // Any result other than -1 means iconv took all the input.
        if (result != static_cast<size_t>(-1)) break;
        // Output full: drain has just emptied the buffer, so converting simply resumes.
        if (errno == E2BIG) continue;
        // Rejected or incomplete byte: skip it and mark its place.
        if (n < count) m_text[n++] = kReplacement;
        // Each rejected byte costs one replacement character. Two good bytes around one bad byte
        // give three characters, the middle one the replacement, and the call returns false.
        ++in;
        --inLeft;
        clean = false;
    }
    // n never exceeds count, so the terminator lands at index count at most.
    m_length = n;
    m_text[n] = 0;
    return clean;
}
