// Conversions between the console's text forms (UTF-8, 32-bit code points,
// the console's 8-bit code page), built on the foundation's wide string.
// Decoding never fails: bytes that start no valid UTF-8 sequence are kept as
// Latin-1 code points, bytes a code page rejects become U+2302.
#pragma once

#include <string>
#include <string_view>

std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);
std::u32string CodePageToU32(std::string_view bytes, int codePage);
std::u32string WideToU32(std::wstring_view text);
