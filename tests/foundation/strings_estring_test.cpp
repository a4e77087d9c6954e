// Estring extras: formatting, error texts, tab expansion, comparisons,
// splitting with quotes and key/value lines.
#include "foundation/estring.h"
#include "foundation/string_collection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// The same length-based copy as in the other string tests.
std::string Str(const Estring& s) {
    return std::string(s.Text(), s.Length());
}

TEST(EstringFormat, PrintfAndCut) {
    // Format output is limited to 1023 characters; longer results are cut, not grown.
    EXPECT_EQ(Str(Estring::Format("%d-%s-%04x", 7, "ab", 255)), "7-ab-00ff");
    const std::string long2000(2000, 'y');
    const Estring cut = Estring::Format("%s", long2000.c_str());
    EXPECT_EQ(cut.Length(), 1023);
    EXPECT_EQ(Str(cut), long2000.substr(0, 1023));
}

// ErrorText gives the system message for an errno value with any trailing space removed.
TEST(EstringErrorText, SystemMessageWithoutTrailingSpace) {
    const Estring text = Estring::ErrorText(ENOENT);
    EXPECT_EQ(Str(text), "No such file or directory");
    EXPECT_GT(Estring::ErrorText(EACCES).Length(), 0);
}

// A tab becomes width - 1 - column % width spaces. "a\tb" at width 8 has the tab at column 1,
// giving 8 - 1 - 1 = 6. At column 3 with width 4 it gives 0, so the tab simply disappears.
TEST(EstringExpandTabs, OneFewerThanTheNextStop) {
    struct Case {
        const char* in;
        int width;
        const char* out;
    } cases[] = {
        {"a\tb", 8, "a      b"},    // six spaces
        {"\tb", 4, "   b"},         // column 0: three
        {"abc\td", 4, "abcd"},      // column 3: none
        {"abcd\te", 4, "abcd   e"}, // column 4: three again
        {"a\t\tb", 4, "a  b"},      // two, then none at column 3
        {"plain", 8, "plain"},      {"", 8, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(Estring(c.in).ExpandTabs(c.width)), c.out) << c.in;
}

// Every comparison operator ignores case, so "a" is not greater than "B", and a default Estring
// equals "".
TEST(EstringCompare, IgnoresCaseLikeStrcasecmp) {
    const Estring a("Hello");
    EXPECT_TRUE(a == "hello");
    EXPECT_TRUE(a == Estring("HELLO"));
    EXPECT_FALSE(a != "hELLo");
    EXPECT_TRUE(a != "hell");
    EXPECT_TRUE(Estring("abc") < "ABD");
    EXPECT_TRUE(Estring("abc") <= "ABC");
    EXPECT_TRUE(Estring("b") > Estring("A"));
    EXPECT_TRUE(Estring("b") >= "B");
    EXPECT_FALSE(Estring("a") > "B");
    EXPECT_TRUE(Estring() == "");
}

// Collects the pieces passed to Split's callback and checks that Split's returned count matches
// the number of calls.
std::vector<std::string> Pieces(const char* line, char sep, char quote) {
    std::vector<std::string> out;
    const int n = Estring(line).Split(sep, quote, [&](const Estring& p) { out.push_back(Str(p)); });
    EXPECT_EQ(n, static_cast<int>(out.size())) << line;
    return out;
}

// A quoted piece may hold the separator, and a doubled quote inside it becomes one quote. A
// trailing separator adds a final empty piece, and empty input yields one empty piece. An unclosed
// quote runs to the end of the line.
TEST(EstringSplit, QuotesAndEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Pieces("a,b,c", ',', '"'), (V{"a", "b", "c"}));
    EXPECT_EQ(Pieces("a,\"b,c\",d", ',', '"'), (V{"a", "b,c", "d"}));
    EXPECT_EQ(Pieces("\"say \"\"hi\"\"\",x", ',', '"'), (V{"say \"hi\"", "x"}));
    EXPECT_EQ(Pieces("a,", ',', '"'), (V{"a", ""}));
    EXPECT_EQ(Pieces("", ',', '"'), (V{""}));
    EXPECT_EQ(Pieces(",,", ',', '"'), (V{"", "", ""}));
    EXPECT_EQ(Pieces("\"unclosed,x", ',', '"'), (V{"unclosed,x"}));
}

TEST(EstringSplit, IntoStringCollection) {
    StringCollection pieces;
    // A sorted collection still gets the pieces in order, repeats included.
    EXPECT_EQ(Estring("zip;'a;b';tar;ZIP").Split(';', '\'', pieces), 4);
    ASSERT_EQ(pieces.Count(), 4);
    EXPECT_EQ(Str(*pieces.At(0)), "zip");
    EXPECT_EQ(Str(*pieces.At(1)), "a;b"); // quotes dropped
    EXPECT_EQ(Str(*pieces.At(2)), "tar");
    EXPECT_EQ(Str(*pieces.At(3)), "ZIP");
}

// Spaces around key and value are trimmed, and text after ';' is dropped. Only the first separator
// splits, so "a=b=c" keeps "b=c". Without a separator, or on a line starting with ';', the result
// is false, the key receives the whole line and the value is emptied, so the old contents are
// always replaced.
TEST(EstringKeyValue, Table) {
    struct Case {
        const char* line;
        bool found;
        const char* key;
        const char* value;
    } cases[] = {
        {"  Name = some value ; comment", true, "Name", "some value"},
        {"Name=", true, "Name", ""},
        {"=v", true, "", "v"},
        {"a=b=c", true, "a", "b=c"},
        {"no separator", false, "no separator", ""},
        {"; x = y", false, "; x = y", ""},
    };
    for (const Case& c : cases) {
        // Both start non-empty so that each row shows they are overwritten.
        Estring key("old");
        Estring value("old");
        EXPECT_EQ(Estring(c.line).SplitKeyValue('=', key, value), c.found) << c.line;
        EXPECT_EQ(Str(key), c.key) << c.line;
        EXPECT_EQ(Str(value), c.value) << c.line;
    }
}

// The buffer overload copies at most size - 1 characters and terminates them, so a 4-byte key
// buffer gets "Lon".
TEST(EstringKeyValue, CallerBuffersAreNeverOverrun) {
    char key[4];
    char value[16];
    EXPECT_TRUE(Estring("LongKey = v").SplitKeyValue('=', key, sizeof key, value, sizeof value));
    EXPECT_STREQ(key, "Lon");
    EXPECT_STREQ(value, "v");
}

} // namespace
