/*
 * Implements the case modes over wide text. Lower and upper map each character through the case
 * table; MixedCase walks the text once and tracks whether the next letter starts a word.
 * ChangeNameCase splits the name at its last dot and gives each side its own mode.
 */
#include "fileops/name_case.h"

#include "foundation/case_table.h"

namespace {

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// ASCII letters, and above 127 whatever the case table maps either way.
bool IsLetter(wchar_t c) {
    // Below 128 only ASCII letters count, so digits and punctuation never change. Above 128 a
    // character counts as a letter when the table maps it either way.
    if (c < 128) return IsAsciiLetter(c);
    return CaseUpper(c) != c || CaseLower(c) != c;
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// After "X'": a new word starts unless fewer than two letters follow or
// they are exactly "ll" or "ve".
bool WordAfterApostrophe(const std::wstring& text, size_t apostrophe) {
    size_t end = apostrophe + 1;
    while (end < text.size() && IsLetter(text[end]))
        ++end;
    const size_t count = end - apostrophe - 1;
    if (count < 2) return false;
    if (count == 2) {
        const wchar_t a = CaseLower(text[apostrophe + 1]);
        const wchar_t b = CaseLower(text[apostrophe + 2]);
        if ((a == L'l' && b == L'l') || (a == L'v' && b == L'e')) return false;
    }
    return true;
}

std::wstring MixedCase(const std::wstring& text) {
    std::wstring out = text;
    bool wordStart = true;
    for (size_t i = 0; i < out.size(); ++i) {
        const wchar_t c = out[i];
        if (IsLetter(c)) {
            const bool upper = wordStart;
            out[i] = upper ? CaseUpper(c) : CaseLower(c);
            wordStart = false;
            // Only a capital directly before an apostrophe consults WordAfterApostrophe. Elsewhere
            // an apostrophe leaves wordStart as it was, so "don't" keeps its "t" lower.
            if (upper && i + 1 < out.size() && out[i + 1] == L'\'')
                wordStart = WordAfterApostrophe(out, i + 1);
        } else if (IsDigit(c)) {
            // A digit ends a word start, so "2ND" becomes "2nd".
            wordStart = false;
        } else if (c != L'\'') {
            wordStart = true;
        }
    }
    return out;
}

} // namespace

CaseMode CaseModeFromChar(char c) {
    switch (c) {
    case 'l':
    case 'L':
        return CaseMode::Lower;
    case 'u':
    case 'U':
        return CaseMode::Upper;
    case 'm':
    case 'M':
        return CaseMode::Mixed;
    default:
        return CaseMode::None;
    }
}

std::wstring ApplyCaseMode(const std::wstring& part, CaseMode mode) {
    std::wstring out = part;
    switch (mode) {
    case CaseMode::Lower:
        for (wchar_t& c : out)
            c = CaseLower(c);
        return out;
    case CaseMode::Upper:
        for (wchar_t& c : out)
            c = CaseUpper(c);
        return out;
    case CaseMode::Mixed:
        return MixedCase(part);
    case CaseMode::None:
        return out;
    }
    return out;
}

std::wstring ChangeNameCase(const std::wstring& name, CaseMode nameMode, CaseMode extensionMode) {
    // "a.tar.GZ" splits into "a.tar" and ".GZ". For ".profile" the dot is at 0, so the name part
    // is empty and the whole name is extension.
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return ApplyCaseMode(name, nameMode);
    return ApplyCaseMode(name.substr(0, dot), nameMode) +
           ApplyCaseMode(name.substr(dot), extensionMode);
}
