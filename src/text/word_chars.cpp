/*
 * Decides whether a character belongs to a word: ASCII letters, digits and the underscore
 * directly, and other characters by having distinct case forms or by iswalnum.
 */
#include "text/word_chars.h"

#include "foundation/case_table.h"
#include "text/raw_bytes.h"

#include <cwctype>

bool IsTextWordChar(char32_t c) {
    if (c < 128)
        return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
               (c >= U'A' && c <= U'Z');
    // Raw byte characters and values beyond Unicode are excluded before the wide-character calls.
    if (IsRawByteChar(c) || c > 0x10FFFF) return false;
    const wchar_t w = static_cast<wchar_t>(c);
    return CaseUpper(w) != CaseLower(w) || std::iswalnum(static_cast<wint_t>(w));
}
