/*
 * Compiles filter expressions into a postfix program and runs it against entries or bare names.
 * CFilterParser reads masks, %tests, "!", "&", "|" and parentheses, with "&" binding tighter than
 * "|". It appends instructions and mask texts to the filter as it goes. Run evaluates the program
 * on a fixed bool stack whose height the parser bounds while emitting. A filter that fails to
 * compile keeps no program and matches nothing.
 */
#include "panels/filter.h"

#include "foundation/wildcard.h"
#include "panels/dir_search.h"
#include "panels/filter_values.h"

#include <cwctype>

namespace {

// Only a plain space separates tokens, so a tab stays part of a mask.
bool IsSpace(wchar_t c) {
    return c == L' ';
}
bool IsAsciiAlpha(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

struct TTestName {
    const wchar_t* name;
    CFilter::Test test;
};
constexpr TTestName kTests[] = {
    {L"size", CFilter::Test::Size},   {L"date", CFilter::Test::Date},
    {L"age", CFilter::Test::Age},     {L"attrib", CFilter::Test::Attrib},
    {L"owner", CFilter::Test::Owner}, {L"group", CFilter::Test::Group},
    {L"perm", CFilter::Test::Perm},   {L"timestamp", CFilter::Test::Timestamp},
};

// letters is the test name without its "%".
bool LookupTest(const Westring& letters, CFilter::Test& test) {
    for (const TTestName& t : kTests) {
        if (letters == t.name) {
            test = t.test;
            return true;
        }
    }
    return false;
}

// The two-character forms exist because TestPrimary reads one character plus an optional "=", and
// "==" means the same as "=".
bool LookupCompare(const Westring& op, CFilter::Compare& cmp) {
    using C = CFilter::Compare;
    static constexpr struct {
        const wchar_t* text;
        C cmp;
    } kOps[] = {{L"=", C::Equal},      {L"==", C::Equal},  {L"!=", C::NotEqual},    {L"<", C::Less},
                {L"<=", C::LessEqual}, {L">", C::Greater}, {L">=", C::GreaterEqual}};
    for (const auto& o : kOps) {
        if (wcscmp(op.Text(), o.text) == 0) {
            cmp = o.cmp;
            return true;
        }
    }
    return false;
}

} // namespace

// Recursive descent over the text, emitting postfix instructions. Errors are
// recorded and parsing goes on, so every part is checked; only a nesting
// beyond kFilterMaxDepth stops it.
class CFilterParser {
public:
    explicit CFilterParser(CFilter& filter) : m_f(filter) {}

    void Parse(const wchar_t* text) {
        m_p = text;
        Expression();
    }
    bool Failed() const { return m_failed; }

private:
    using Op = CFilter::Op;

    void SkipSpaces() {
        while (IsSpace(*m_p))
            ++m_p;
    }
    // Each failure overwrites m_error, so the filter reports the last error found.
    void Fail(const Westring& message) {
        m_failed = true;
        m_f.m_error = message;
    }
    // Counts nested Expression and Factor calls, so a long run of "(" or "!" cannot exhaust the
    // call stack; once past the limit, every later Enter refuses.
    bool Enter() {
        if (m_aborted) return false;
        if (++m_depth > kFilterMaxDepth) {
            Fail(L"Expression nested too deeply");
            m_aborted = true;
            return false;
        }
        return true;
    }
    void Leave() { --m_depth; }

    void Emit(Op op, CFilter::Test test = {}, CFilter::Compare cmp = {}, int index = 0,
              int64_t right = 0) {
        // m_height follows the operand stack that Run will build: operands push one, And and Or
        // pop one, and Not leaves it alone. For "a|b|c" it goes 1, 2, 1, 2, 1, and bounding it
        // keeps Run's stack of kFilterMaxDepth+1 from overflowing.
        if (op == Op::Mask || op == Op::Test || op == Op::False) {
            if (++m_height > kFilterMaxDepth) {
                Fail(L"Expression nested too deeply");
                m_aborted = true;
            }
        } else if (op == Op::And || op == Op::Or) {
            --m_height;
        }
        m_f.m_program.push_back({op, test, cmp, index, right});
    }

    void Expression() {
        if (!Enter()) return;
        Term();
        for (;;) {
            SkipSpaces();
            // "|" binds loosest, because Term has already taken each "&" chain.
            if (m_aborted || *m_p != L'|') break;
            ++m_p;
            Term();
            Emit(Op::Or);
        }
        Leave();
    }

    void Term() {
        Factor();
        for (;;) {
            SkipSpaces();
            if (m_aborted || *m_p != L'&') break;
            ++m_p;
            Factor();
            Emit(Op::And);
        }
    }

    void Factor() {
        if (!Enter()) return;
        SkipSpaces();
        if (*m_p == L'!') {
            ++m_p;
            Factor();
            Emit(Op::Not);
        } else if (*m_p == L'(') {
            ++m_p;
            Expression();
            // After an abort no ")" error is recorded, so the nesting message stays the reported
            // one.
            if (*m_p == L')')
                ++m_p;
            else if (!m_aborted)
                Fail(L") expected");
        } else if (*m_p == L'%') {
            TestPrimary();
        } else {
            // Anything else starts a mask.
            Mask();
        }
        Leave();
    }

    void Mask() {
        Westring mask;
        int keep = 0; // length up to the last quoted character
        bool quoted = false;
        // Double quotes toggle and are dropped, so a mask can hold "|", "&", ")" or trailing
        // spaces.
        for (; *m_p; ++m_p) {
            const wchar_t c = *m_p;
            if (c == L'"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (c == L'|' || c == L'&' || c == L')')) break;
            mask += c;
            if (quoted) keep = mask.Length();
        }
        int length = mask.Length();
        // Trailing spaces are trimmed back only to the last quoted character, so `"*.c "  |` gives
        // "*.c " with its quoted space kept.
        while (length > keep && mask.At(length - 1) == L' ')
            --length;
        mask = mask.Left(length);
        // An empty mask still emits False so that this spot keeps one operand.
        if (mask.IsEmpty()) {
            Fail(L"File mask expected");
            Emit(Op::False);
            return;
        }
        m_f.m_masks.push_back(mask);
        Emit(Op::Mask, {}, {}, static_cast<int>(m_f.m_masks.size()) - 1);
    }

    void TestPrimary() {
        Westring name(L"%");
        // The test name is the ASCII letters after "%", and any other character ends it.
        for (++m_p; IsAsciiAlpha(*m_p); ++m_p)
            name += *m_p;
        CFilter::Test test = CFilter::Test::Size;
        const bool known = LookupTest(name.Mid(1), test);

        SkipSpaces();
        Westring op;
        // The operator is any one character plus an optional "=". "%size>=10" gives ">=", while
        // "%size 10" takes "1" as the operator and fails as a comparitor.
        if (*m_p) {
            op += *m_p++;
            if (*m_p == L'=') op += *m_p++;
        }
        SkipSpaces();
        const bool account =
            known && (test == CFilter::Test::Owner || test == CFilter::Test::Group);
        const Westring value = ScanValue(account);

        int64_t right = 0;
        // An unknown test skips value conversion, since FilterRightValue needs a known test.
        if (value.IsEmpty()) {
            Fail(L"Value expected");
        } else if (known) {
            Westring error;
            if (!FilterRightValue(test, value, right, error)) Fail(error);
        }
        if (!known) Fail(L"Unknown operator '" + name + L"'");
        CFilter::Compare cmp = CFilter::Compare::Equal;
        if (!LookupCompare(op, cmp)) {
            Fail(L"Invalid comparitor '" + op + L"'");
            // A bad operator emits False instead of Test, which keeps the operand count right.
            Emit(Op::False);
            return;
        }
        Emit(Op::Test, test, cmp, 0, right);
    }

    // "@path" runs to "|", "&", ")" or a space outside double quotes; any
    // other value is letters, digits and the date separator (account names
    // also take "_", "-" and ".", which they commonly hold).
    Westring ScanValue(bool account) {
        Westring value;
        // An "@" value keeps its "@" and runs to an unquoted "|", "&", ")" or space, with its
        // quotes dropped.
        if (*m_p == L'@') {
            bool quoted = false;
            for (; *m_p; ++m_p) {
                const wchar_t c = *m_p;
                if (c == L'"') {
                    quoted = !quoted;
                    continue;
                }
                if (!quoted && (c == L'|' || c == L'&' || c == L')' || c == L' ')) break;
                value += c;
            }
            return value;
        }
        // The date separator is read from the shared format at parse time, so changing it affects
        // only later compiles.
        const wchar_t sep = FilterDateFormat().separator;
        for (; *m_p; ++m_p) {
            const wchar_t c = *m_p;
            const bool extra = account && (c == L'_' || c == L'-' || c == L'.');
            if (!iswalnum(static_cast<wint_t>(c)) && c != sep && !extra) break;
            value += c;
        }
        return value;
    }

    CFilter& m_f;
    const wchar_t* m_p = nullptr;
    int m_depth = 0;
    int m_height = 0;
    bool m_failed = false;
    bool m_aborted = false;
};

TDateFormat& FilterDateFormat() {
    static TDateFormat format;
    return format;
}

bool CFilter::Compile(const wchar_t* expression) {
    // A null expression compiles as empty text, which fails with "File mask expected".
    m_text = expression ? expression : L"";
    m_error.Clear();
    m_program.clear();
    m_masks.clear();
    CFilterParser parser(*this);
    parser.Parse(m_text.Text());
    // On failure the partly emitted program and masks are discarded, so Run sees an empty program.
    m_valid = !parser.Failed();
    if (!m_valid) {
        m_program.clear();
        m_masks.clear();
    }
    return m_valid;
}

bool CFilter::Matches(const entry& e) const {
    return m_valid && Run(e, e.name);
}

bool CFilter::Matches(const wchar_t* name) const {
    // Bare names are tested against one zeroed entry that is made once and kept for the process,
    // so %tests see zero fields.
    static const entry* const kBlank = NewEntry(L"");
    return m_valid && Run(*kBlank, name ? name : L"");
}

bool CFilter::Matches(const entry& e, const wchar_t* name) const {
    return m_valid && Run(e, name ? name : L"");
}

// Also true for an empty program, as after a failed compile.
bool CFilter::NamesOnly() const noexcept {
    for (const TInstr& in : m_program)
        if (in.op == Op::Test) return false;
    return true;
}

bool CFilter::Run(const entry& e, const wchar_t* name) const {
    bool stack[kFilterMaxDepth + 1];
    int top = -1;
    for (const TInstr& in : m_program) {
        switch (in.op) {
        case Op::Mask:
            stack[++top] = WildcardMatch(m_masks[static_cast<size_t>(in.index)].Text(), name);
            break;
        case Op::Test:
            stack[++top] = CompareValues(FilterLeftValue(in.test, e, in.right), in.right, in.cmp);
            break;
        case Op::False:
            stack[++top] = false;
            break;
        case Op::Not:
            stack[top] = !stack[top];
            break;
        case Op::And:
            --top;
            stack[top] = stack[top] && stack[top + 1];
            break;
        case Op::Or:
            --top;
            stack[top] = stack[top] || stack[top + 1];
            break;
        }
    }
    // An empty program leaves top at -1 and matches nothing.
    return top >= 0 && stack[top];
}

// Returns -1 with the compile error, otherwise 1 or 0 for a match; the expression is compiled anew
// on every call.
int EvaluateFilter(const wchar_t* expression, const entry& e, Westring* error) {
    CFilter filter;
    if (!filter.Compile(expression)) {
        if (error) *error = filter.Error();
        return -1;
    }
    return filter.Matches(e) ? 1 : 0;
}

int EvaluateFilter(const wchar_t* expression, const wchar_t* name, Westring* error) {
    CFilter filter;
    if (!filter.Compile(expression)) {
        if (error) *error = filter.Error();
        return -1;
    }
    return filter.Matches(name) ? 1 : 0;
}
