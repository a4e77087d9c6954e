/*
 * Converts between Westring and char32_t strings; ToWestring narrows each code point to one
 * wchar_t by a plain cast.
 */
#include "dialogs/wide_text.h"

std::u32string ToU32(const Westring& text) {
    return WideToU32(std::wstring_view(text.Text(), static_cast<size_t>(text.Length())));
}

Westring ToWestring(std::u32string_view text) {
    Westring out(SizeHint{static_cast<int>(text.size())});
    for (char32_t c : text)
        out.Append(static_cast<wchar_t>(c));
    return out;
}
