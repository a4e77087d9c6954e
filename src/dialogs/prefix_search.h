// The typed prefix of a list box's search-as-you-type. The prefix is
// forgotten after a pause (one second by default) and whenever a key other
// than a character arrives. Time comes from the given monotonic clock, or
// from the one in use (MonotonicClock()) so tests control the pause.
#pragma once

#include "foundation/clock.h"

#include <chrono>
#include <string>

class CPrefixSearch {
public:
    static constexpr std::chrono::milliseconds kPause{1000};

    explicit CPrefixSearch(const IMonotonicClock* clock = nullptr);
    void SetClock(const IMonotonicClock* clock) { m_clock = clock; }
    // Append a character (starting afresh after a pause); the prefix so far.
    const std::u32string& Add(char32_t c);
    // Take back the last character (when it matched nothing).
    void DropLast();
    void Reset() { m_prefix.clear(); }
    const std::u32string& Prefix() const { return m_prefix; }

private:
    const IMonotonicClock* m_clock; // null: MonotonicClock()
    std::u32string m_prefix;
    IMonotonicClock::TimePoint m_last{};
};

// Whether text begins with prefix, ignoring case.
bool StartsWithIgnoreCase(std::u32string_view text, std::u32string_view prefix);
