/*
 * Picks the display attribute of a panel entry. AttrOf takes the colour class for the entry's kind
 * and, unless the entry is tagged or at the cursor, asks RuleColour for a rule colour. SetRules
 * compiles both rule lists once. RuleColour tries the entry's own list and falls back to the
 * configuration's sections only when that list is empty.
 */
#include "panels/entry_colours.h"

#include "console/colours.h"
#include "panels/filter_rule.h"

#include <cwchar>

namespace {

// A colour rule's value from the configuration: a number, decimal or 0x hex,
// after an optional ":"; -1 when it is not one.
int ParseColour(const Westring& value) {
    const wchar_t* text = value.Text();
    if (*text == L':') ++text;
    wchar_t* end = nullptr;
    // Base 0 lets wcstol read "0x1F" as hex and, as it does, a leading 0 as octal; values outside
    // 0-255 give -1.
    const long n = std::wcstol(text, &end, 0);
    if (end == text || n < 0 || n > 0xFF) return -1;
    return static_cast<int>(n);
}

} // namespace

void CEntryColours::Compile(const std::vector<TEntryColourRule>& rules,
                            std::vector<TCompiled>& out) {
    out.clear();
    for (const TEntryColourRule& r : rules) {
        auto filter = std::make_unique<CFilter>();
        // A rule whose expression fails to compile is dropped here, so it never matches.
        if (!filter->Compile(r.expression.Text())) continue;
        out.push_back({std::move(filter), r.colour});
    }
}

void CEntryColours::SetRules(const std::vector<TEntryColourRule>& fileRules,
                             const std::vector<TEntryColourRule>& dirRules) {
    Compile(fileRules, m_fileRules);
    Compile(dirRules, m_dirRules);
}

int CEntryColours::RuleColour(const entry& e) const {
    const std::vector<TCompiled>& own = e.IsDirectory() ? m_dirRules : m_fileRules;
    for (const TCompiled& r : own)
        if (r.filter->Matches(e)) return r.colour;
    // A non-empty list of its own that matched nothing gives no colour, and the configuration is
    // not consulted.
    if (!own.empty()) return -1;
    // Without rules of its own, the configuration's colour sections apply.
    const RuleSection section =
        e.IsDirectory() ? RuleSection::DirectoryColours : RuleSection::Colours;
    for (const TFilterRule& r : RuleList(section))
        if (r.filter.Matches(e)) return ParseColour(r.value);
    return -1;
}

uint8_t CEntryColours::AttrOf(const entry& e, bool atCursor) const {
    const bool dir = e.IsDirectory();
    // The cursor and tag classes win outright, and no rule colour is applied.
    if (atCursor) {
        if (e.tagged) return ColourOf(ColourClass::HighlightTagged);
        return ColourOf(dir ? ColourClass::DirectoryHigh : ColourClass::Highlight);
    }
    if (e.tagged) return ColourOf(ColourClass::Tagged);
    const uint8_t base = ColourOf(dir ? ColourClass::Directories : ColourClass::Panel);
    const int rule = RuleColour(e);
    if (rule < 0) return base;
    // A value above 0x0F is a whole attribute; otherwise it replaces the foreground, so base 0x1B
    // with rule 0x0E gives 0x1E.
    if (rule > 0x0F) return static_cast<uint8_t>(rule);
    return static_cast<uint8_t>((base & 0xF0) | rule);
}

CEntryColours& EntryColours() {
    static CEntryColours colours;
    return colours;
}
