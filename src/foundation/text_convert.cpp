/*
 * Implements the conversions declared in text_convert.h by passing through Westring. Code-point
 * forms are copied element by element. UTF-8 and code-page bytes are decoded by Westring's
 * FromUtf8 and FromCodePage, and UTF-8 output comes from Westring::ToUtf8. Sizes move between
 * size_t and int by plain casts.
 */
#include "foundation/text_convert.h"

// Each wchar_t is copied into a char32_t of the same size; nothing is decoded or checked.
std::u32string ToU32(const Westring& text) {
    return std::u32string(text.Text(), text.Text() + text.Length());
}

std::u32string WideToU32(std::wstring_view text) {
    return std::u32string(text.begin(), text.end());
}

std::wstring U32ToWide(std::u32string_view text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring ToWstring(const Westring& text) {
    return std::wstring(text.Text(), static_cast<size_t>(text.Length()));
}

// The output is sized once from the input length, so the per-character appends never regrow it.
Westring ToWestring(std::u32string_view text) {
    Westring out(SizeHint{static_cast<int>(text.size())});
    for (const char32_t c : text)
        out.Append(static_cast<wchar_t>(c));
    return out;
}

Westring ToWestring(std::wstring_view text) {
    return Westring(text.data(), static_cast<int>(text.size()));
}

// The validity result of FromUtf8 is discarded, and the decoded text is returned either way.
Westring Utf8ToWestring(std::string_view utf8) {
    Westring out;
    // Invalid bytes are kept as Latin-1: a usable text rather than none.
    (void)out.FromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    return out;
}

std::wstring Utf8ToWide(std::string_view utf8) {
    return ToWstring(Utf8ToWestring(utf8));
}

std::u32string Utf8ToU32(std::string_view utf8) {
    return ToU32(Utf8ToWestring(utf8));
}

std::string ToUtf8String(const Westring& text) {
    return ToStdString(text.ToUtf8());
}

// Takes two steps: the code points are first copied into a Westring, then encoded as UTF-8.
std::string U32ToUtf8(std::u32string_view text) {
    return ToUtf8String(ToWestring(text));
}

std::string WideToUtf8(std::wstring_view text) {
    return ToUtf8String(ToWestring(text));
}

// The success flag of FromCodePage is discarded, so a partial conversion still yields its code
// points.
std::u32string CodePageToU32(std::string_view bytes, int codePage) {
    Westring w;
    (void)w.FromCodePage(bytes.data(), static_cast<int>(bytes.size()), codePage);
    return ToU32(w);
}

std::string ToStdString(const Estring& text) {
    return std::string(text.Text(), static_cast<size_t>(text.Length()));
}

Estring ToEstring(std::string_view bytes) {
    return Estring(bytes.data(), static_cast<int>(bytes.size()));
}
