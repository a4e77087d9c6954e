#include "dialogs/prefix_search.h"

#include "foundation/case_table.h"

namespace {
class CSteadyClock : public IMonotonicClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};
} // namespace

IMonotonicClock& SystemMonotonicClock() {
    static CSteadyClock clock;
    return clock;
}

CPrefixSearch::CPrefixSearch(const IMonotonicClock* clock)
    : m_clock(clock ? clock : &SystemMonotonicClock()) {}

const std::u32string& CPrefixSearch::Add(char32_t c) {
    const auto now = m_clock->Now();
    if (!m_prefix.empty() && now - m_last >= kPause) m_prefix.clear();
    m_last = now;
    m_prefix.push_back(c);
    return m_prefix;
}

void CPrefixSearch::DropLast() {
    if (!m_prefix.empty()) m_prefix.pop_back();
}

bool StartsWithIgnoreCase(std::u32string_view text, std::u32string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (CaseUpper(static_cast<wchar_t>(text[i])) != CaseUpper(static_cast<wchar_t>(prefix[i])))
            return false;
    return true;
}
