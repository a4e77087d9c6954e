// The one set of conversions between the program's text types: Westring and
// std::wstring (wchar_t code points), std::u32string (char32_t code points,
// what the console draws), Estring and std::string (bytes: UTF-8 or a code
// page). Code-point forms convert by copying; byte forms are decoded as UTF-8
// (bytes that start no valid sequence stay as Latin-1 code points, so
// decoding never fails) or through the numbered code page (rejected bytes
// become U+2302). Use these instead of writing a private loop.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide characters are 32-bit code points");

// Code points to code points.
std::u32string ToU32(const Westring& text);
std::u32string WideToU32(std::wstring_view text);
std::wstring U32ToWide(std::u32string_view text);
std::wstring ToWstring(const Westring& text);
Westring ToWestring(std::u32string_view text);
Westring ToWestring(std::wstring_view text);

// UTF-8 to code points and back.
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);
Westring Utf8ToWestring(std::string_view utf8);
std::string ToUtf8String(const Westring& text);
std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view utf8);

// A numbered code page (one byte per character) to code points.
std::u32string CodePageToU32(std::string_view bytes, int codePage);

// Bytes as they are.
std::string ToStdString(const Estring& text);
Estring ToEstring(std::string_view bytes);
