/*
 * Converts text by going through Westring. Decoding fills a Westring and then copies its wide
 * characters out one by one as code points. The static_assert makes that copy a plain widening.
 */
#include "console/text_convert.h"

#include "foundation/westring.h"

namespace {
static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide characters are 32-bit code points");

std::u32string FromWestring(const Westring& w) {
    std::u32string out;
    out.reserve(static_cast<size_t>(w.Length()));
    for (int i = 0; i < w.Length(); ++i)
        out.push_back(static_cast<char32_t>(w.Text()[i]));
    return out;
}
} // namespace

std::u32string Utf8ToU32(std::string_view utf8) {
    Westring w;
    (void)w.FromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    return FromWestring(w);
}

std::string U32ToUtf8(std::u32string_view text) {
    // Each code point is narrowed into a wchar_t, which the static_assert makes the same size.
    std::wstring wide(text.begin(), text.end());
    const Westring w(wide.c_str(), static_cast<int>(wide.size()));
    const Estring bytes = w.ToUtf8();
    return std::string(bytes.Text(), static_cast<size_t>(bytes.Length()));
}

std::u32string CodePageToU32(std::string_view bytes, int codePage) {
    Westring w;
    (void)w.FromCodePage(bytes.data(), static_cast<int>(bytes.size()), codePage);
    return FromWestring(w);
}

std::u32string WideToU32(std::wstring_view text) {
    return std::u32string(text.begin(), text.end());
}
