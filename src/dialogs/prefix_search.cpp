/*
 * Keeps the characters typed for search-as-you-type and compares list text with them without
 * regard to case. Add starts the prefix afresh once kPause has passed since the previous
 * character.
 */
#include "dialogs/prefix_search.h"

#include "foundation/case_table.h"

CPrefixSearch::CPrefixSearch(const IMonotonicClock* clock) : m_clock(clock) {}

const std::u32string& CPrefixSearch::Add(char32_t c) {
    const auto now = m_clock ? m_clock->Now() : MonotonicClock().Now();
    // The pause is measured from the previous Add. Typing 'a' at 0 ms and 'b' at 900 ms gives
    // "ab"; a 'c' at 1900 ms starts again as "c".
    if (!m_prefix.empty() && now - m_last >= kPause) m_prefix.clear();
    m_last = now;
    m_prefix.push_back(c);
    return m_prefix;
}

void CPrefixSearch::DropLast() {
    if (!m_prefix.empty()) m_prefix.pop_back();
}

bool StartsWithIgnoreCase(std::u32string_view text, std::u32string_view prefix) {
    // An empty prefix matches any text.
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (CaseUpper(static_cast<wchar_t>(text[i])) != CaseUpper(static_cast<wchar_t>(prefix[i])))
            return false;
    return true;
}
