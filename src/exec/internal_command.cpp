// Recognising cd, vcd and set, and where cd goes.
#include "exec/internal_command.h"

#include "foundation/path_expand.h"
#include "foundation/westring.h"

#include <cwctype>
#include <vector>

namespace {

// Only spaces and tabs are trimmed; an all-blank string gives an empty one.
std::wstring TrimBlanks(const std::wstring& s) {
    const size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring::npos) return {};
    const size_t e = s.find_last_not_of(L" \t");
    return s.substr(b, e - b + 1);
}

// s is lowered before comparing but prefix is not, so prefix must be given in lower case; an s
// shorter than prefix never matches.
bool StartsWithNoCase(const std::wstring& s, const wchar_t* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() ||
            std::towlower(static_cast<wint_t>(s[i])) != static_cast<wint_t>(prefix[i]))
            return false;
    return true;
}

// Quotes and backslashes as a shell reads them.
std::wstring Unquote(const std::wstring& s) {
    std::wstring out;
    // Holds the open quote character, or 0 outside quotes.
    wchar_t quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i];
        if (quote) {
            // Inside single quotes everything is literal. Inside double quotes a backslash escapes
            // only ", \, $ and `: "a\"b" gives a"b but "a\b" keeps a\b.
            if (c == quote)
                quote = 0;
            else if (quote == L'"' && c == L'\\' && i + 1 < s.size() &&
                     std::wstring(L"\"\\$`").find(s[i + 1]) != std::wstring::npos)
                out += s[++i];
            else
                out += c;
        } else if (c == L'\'' || c == L'"') {
            quote = c;
        } else if (c == L'\\' && i + 1 < s.size()) {
            // A backslash as the last character has nothing to escape and is kept by the final
            // branch.
            out += s[++i];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

TInternalCommand ParseInternalCommand(const std::wstring& raw) {
    const std::wstring text = TrimBlanks(raw);
    TInternalCommand c;
    // "cd.." gives Cd with argument "..", and "cd /x" gives "/x"; "cd" alone and "cdrom" stay
    // None.
    if (StartsWithNoCase(text, L"cd") && text.size() > 2 && (text[2] == L'.' || text[2] == L' ')) {
        c.kind = InternalKind::Cd;
        c.argument = TrimBlanks(text.substr(2));
    } else if (StartsWithNoCase(text, L"vcd") && (text.size() == 3 || text[3] == L' ')) {
        c.kind = InternalKind::Vcd;
        c.argument = TrimBlanks(text.substr(3));
    } else if (StartsWithNoCase(text, L"set ") && text.find(L'=') != std::wstring::npos) {
        const std::wstring rest = TrimBlanks(text.substr(4));
        const size_t eq = rest.find(L'=');
        c.kind = InternalKind::Set;
        c.name = TrimBlanks(rest.substr(0, eq));
        c.value = TrimBlanks(rest.substr(eq + 1));
        if (c.name.empty()) c.kind = InternalKind::None;
    }
    return c;
}

// Empty and "." parts are dropped and ".." drops the part before it; at the root ".." does
// nothing, so "/../a" gives "/a". Every result starts with '/', even for input without a leading
// slash.
std::wstring NormalisePath(const std::wstring& absolute) {
    std::vector<std::wstring> parts;
    size_t i = 0;
    // The <= lets the part after the last slash be handled; at i == size, find returns npos and
    // the part is empty.
    while (i <= absolute.size()) {
        const size_t slash = absolute.find(L'/', i);
        const std::wstring part =
            absolute.substr(i, slash == std::wstring::npos ? std::wstring::npos : slash - i);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        if (slash == std::wstring::npos) break;
        i = slash + 1;
    }
    std::wstring out;
    for (const std::wstring& p : parts)
        out += L"/" + p;
    return out.empty() ? L"/" : out;
}

bool ResolveCdTarget(const std::wstring& argument, const std::wstring& current,
                     const std::wstring& previous, const std::wstring& home, std::wstring& target) {
    std::wstring arg = Unquote(argument);
    // The check comes after unquoting, so a quoted '-' also means the previous directory.
    if (arg == L"-") {
        if (previous.empty()) return false;
        target = previous;
        return true;
    }
    // "~/x" becomes home + "/x"; a form like "~name" is left as it is.
    if (arg.empty() || arg == L"~")
        arg = home;
    else if (arg.compare(0, 2, L"~/") == 0)
        arg = home + arg.substr(1);
    // Expansion happens only when '$' is present; if it yields an empty string, the function
    // returns false below.
    if (arg.find(L'$') != std::wstring::npos) {
        const Westring expanded = ExpandPath(Westring(arg.c_str()));
        arg.assign(expanded.Text(), static_cast<size_t>(expanded.Length()));
    }
    if (arg.empty()) return false;
    // A relative argument is joined to current: current "/a" with "../b" gives "/a/../b", which
    // normalises to "/b".
    target = NormalisePath(arg.front() == L'/' ? arg : current + L"/" + arg);
    return true;
}
