// Conversions between the program's Westring (wchar_t, one code point each)
// and the char32_t text the console draws. Both hold code points, so nothing
// is re-encoded. UTF-8 literals go through the console's Utf8ToU32.
#pragma once

#include "console/text_convert.h"
#include "foundation/westring.h"

#include <string>
#include <string_view>

std::u32string ToU32(const Westring& text);
Westring ToWestring(std::u32string_view text);
