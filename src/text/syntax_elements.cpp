/*
 * Shared helpers for syntax elements. These are case folding through the program's case table and
 * parsing of the context list that says where an element is admitted. They also include the start
 * and end matchers of each element kind, and the set of characters that make up a word. Matching
 * compares a delimiter at a position in a line, and the case is ignored only when the element asks
 * for it.
 */
#include "text/syntax_elements.h"

#include "foundation/case_table.h"

char32_t SyntaxUpper(char32_t c) {
    return static_cast<char32_t>(CaseUpper(static_cast<wchar_t>(c)));
}

std::u32string_view TrimBlanks(std::u32string_view t) {
    while (!t.empty() && (t.front() == U' ' || t.front() == U'\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == U' ' || t.back() == U'\t'))
        t.remove_suffix(1);
    return t;
}

std::u32string SyntaxUpper(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        c = SyntaxUpper(c);
    return out;
}

namespace {

// One field of a state list: quotes group, a backslash with up to three
// decimal digits is that character, a backslash before anything else is
// that character.
std::u32string Unescape(std::u32string_view field) {
    std::u32string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const char32_t c = field[i];
        if (c == U'"') continue;
        // A backslash at the very end of the field is kept as it is.
        if (c != U'\\' || i + 1 >= field.size()) {
            out.push_back(c);
            continue;
        }
        ++i;
        if (field[i] >= U'0' && field[i] <= U'9') {
            char32_t code = 0;
            for (int k = 0; k < 3 && i < field.size() && field[i] >= U'0' && field[i] <= U'9';
                 ++k, ++i)
                code = code * 10 + (field[i] - U'0');
            // The digit loop leaves i one past the last digit, and stepping back lets the outer
            // ++i land there. For example, \1234 gives character 123 followed by 4.
            --i;
            out.push_back(code);
        } else {
            // For example, \" keeps a quote that the first check would otherwise drop.
            out.push_back(field[i]);
        }
    }
    return out;
}

} // namespace

void CSyntaxContext::Parse(std::u32string_view list, bool hasList) {
    m_text = list;
    m_names.clear();
    m_everywhere = false;
    // With no list, only the default state is admitted; with a list, the default state is admitted
    // only by an empty field.
    m_inDefault = !hasList;
    if (!hasList) return;
    bool quoted = false;
    size_t start = 0;
    // Running to list.size() lets the last field be handled as if a comma followed it.
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size()) {
            // Skipping the escaped character keeps \, or \" from splitting a field or toggling
            // quotes.
            if (list[i] == U'\\') {
                ++i;
                continue;
            }
            if (list[i] == U'"') quoted = !quoted;
            if (quoted || list[i] != U',') continue;
        }
        const std::u32string_view raw = TrimBlanks(list.substr(start, i - start));
        start = i + 1;
        if (raw == U"*") {
            m_everywhere = true;
            continue;
        }
        const std::u32string name = Unescape(raw);
        // For example, the list "", string, * admits the default state, the name STRING and,
        // through *, every context.
        if (name.empty())
            m_inDefault = true;
        else
            m_names.push_back(SyntaxUpper(name));
    }
}

bool CSyntaxElement::At(const char32_t* text, size_t pos, size_t n,
                        const std::u32string& what) const {
    // An empty delimiter never matches, and pos must not exceed n.
    if (what.empty() || n - pos < what.size()) return false;
    for (size_t k = 0; k < what.size(); ++k) {
        const char32_t a = text[pos + k];
        if (a == what[k]) continue;
        // Exact equality is tried first, so case folding is done only on a mismatch, and only when
        // ignoreCase is set.
        if (!options.ignoreCase || SyntaxUpper(a) != SyntaxUpper(what[k])) return false;
    }
    return true;
}

std::u32string CSyntaxElement::FirstCharsOf(const std::u32string& what) const {
    if (what.empty()) return {};
    std::u32string out(1, what[0]);
    // The original, upper and lower forms are all listed, so the start tables find the element
    // whatever the case of the text.
    if (options.ignoreCase) {
        out.push_back(SyntaxUpper(what[0]));
        out.push_back(static_cast<char32_t>(CaseLower(static_cast<wchar_t>(what[0]))));
    }
    return out;
}

size_t CSyntaxLiteralString::MatchStart(const char32_t* text, size_t pos, size_t n) const {
    // A zero open character means the string never starts.
    return open != 0 && pos < n && text[pos] == open ? 1 : 0;
}

size_t CSyntaxLiteralString::MatchEnd(const char32_t* text, size_t pos, size_t n) const {
    return close != 0 && pos < n && text[pos] == close ? 1 : 0;
}

std::u32string CSyntaxLiteralString::FirstChars() const {
    return open ? std::u32string(1, open) : std::u32string();
}

size_t CSyntaxLineComment::MatchStart(const char32_t* text, size_t pos, size_t n) const {
    return At(text, pos, n, start) ? start.size() : 0;
}

size_t CSyntaxBlock::MatchStart(const char32_t* text, size_t pos, size_t n) const {
    return At(text, pos, n, start) ? start.size() : 0;
}

size_t CSyntaxBlock::MatchEnd(const char32_t* text, size_t pos, size_t n) const {
    return At(text, pos, n, end) ? end.size() : 0;
}

size_t CSyntaxStateChange::MatchStart(const char32_t* text, size_t pos, size_t n) const {
    return At(text, pos, n, trigger) ? trigger.size() : 0;
}

CWordChars::CWordChars() {
    for (int c = '0'; c <= '9'; ++c)
        table.set(static_cast<size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c) {
        table.set(static_cast<size_t>(c));
        // c + 32 is the matching ASCII lower-case letter.
        table.set(static_cast<size_t>(c + 32));
    }
}

bool CWordChars::Contains(char32_t c) const {
    // The constructor sets no byte from 128 to 255, so those are not word characters in a default
    // set.
    if (c < 256) return table.test(c);
    // Letters of other scripts: anything the case table changes.
    const wchar_t w = static_cast<wchar_t>(c);
    // A character the case table maps to the same value both ways is not a word character.
    return CaseUpper(w) != CaseLower(w);
}
