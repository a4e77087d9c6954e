// The filter expression language: wildcard masks joined by "&", "|", "!" and
// parentheses, and "%" tests of size, date, age, attributes, owner, group,
// permissions and time stamp. CFilter::Compile parses an expression once into
// a small postfix program (every part is parsed and checked even when the
// result would already be decided; the last error message wins); Matches then
// runs the program against an entry or a bare name without allocating.
// An "@file" time stamp is looked up once per compiled filter. Nesting is
// bounded (kFilterMaxDepth) so hostile input gives an error, never a crash.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"

#include <cstdint>
#include <vector>

inline constexpr int kFilterMaxDepth = 100;

// How dates in "%date" values are written: 0 month-day-year, 1 day-month-year,
// 2 year-month-day, numbers separated by the separator character.
struct TDateFormat {
    int order = 2;
    wchar_t separator = L'-';
};
// The process-wide date format the filters use (the configuration sets it).
TDateFormat& FilterDateFormat();

class CFilter {
public:
    CFilter() = default;

    // Parses the expression; false (and Error() set) when it has an error,
    // after which Matches is always false.
    [[nodiscard]] bool Compile(const wchar_t* expression);
    bool IsValid() const noexcept { return m_valid; }
    const Westring& Text() const noexcept { return m_text; }
    const Westring& Error() const noexcept { return m_error; }

    [[nodiscard]] bool Matches(const entry& e) const;
    // Against a bare name: every other field of the entry is zero.
    [[nodiscard]] bool Matches(const wchar_t* name) const;
    // The entry's properties under another name (file find keeps whole
    // paths in its entries and matches the last component).
    [[nodiscard]] bool Matches(const entry& e, const wchar_t* name) const;
    // True when the expression looks at names only (no "%" test), so a
    // caller may skip examining files whose names cannot match.
    bool NamesOnly() const noexcept;

    enum class Test : uint8_t { Size, Date, Age, Attrib, Owner, Group, Perm, Timestamp };
    enum class Compare : uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

private:
    friend class CFilterParser;
    enum class Op : uint8_t { Mask, Test, False, Not, And, Or };
    struct TInstr {
        Op op;
        Test test;
        Compare cmp;
        int index;     // into m_masks for Mask
        int64_t right; // the right value for Test
    };

    bool Run(const entry& e, const wchar_t* name) const;

    Westring m_text;
    Westring m_error;
    bool m_valid = false;
    std::vector<TInstr> m_program;
    std::vector<Westring> m_masks;
};

// One-shot evaluation: 1 match, 0 no match, -1 error (message in *error).
[[nodiscard]] int EvaluateFilter(const wchar_t* expression, const entry& e,
                                 Westring* error = nullptr);
[[nodiscard]] int EvaluateFilter(const wchar_t* expression, const wchar_t* name,
                                 Westring* error = nullptr);
