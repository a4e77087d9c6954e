// Shell quoting of substituted names.
#include "exec/shell_quote.h"

namespace {
// The characters that get a backslash before them when the name has no line break.
constexpr std::wstring_view kSpecial = L" \t!$~`[]{}()\\'\"<>&|;#*?=^";
}

std::wstring QuoteForShell(std::wstring_view name) {
    std::wstring out;
    // With a line break the whole name goes in single quotes and each quote becomes '\'' (close,
    // escaped quote, reopen): it's gives 'it'\''s'.
    if (name.find_first_of(L"\n\r") != std::wstring_view::npos) {
        out += L'\'';
        for (wchar_t c : name) {
            if (c == L'\'')
                out += L"'\\''";
            else
                out += c;
        }
        out += L'\'';
        return out;
    }
    out.reserve(name.size() + 8);
    for (wchar_t c : name) {
        if (kSpecial.find(c) != std::wstring_view::npos) out += L'\\';
        out += c;
    }
    return out;
}

std::wstring EscapeMacroChar(std::wstring_view text, wchar_t macroChar) {
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        // e.g. with '!' "a!b" gives "a!!b".
        if (c == macroChar) out += c;
    }
    return out;
}
