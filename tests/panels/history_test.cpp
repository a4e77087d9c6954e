// The histories: adding, the history file's line forms, loading with
// duplicates and trimming, rewriting through a temporary file.
#include "panels/history.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary directory, with the histories bound to ox.hst inside it. m_temp
// is declared before m_dir and m_file because their initializers call into it. Members are built
// in declaration order, so moving m_temp below them would read an object not yet built.
class HistoryTest : public ::testing::Test {
protected:
    // This runs before every test body, so each add and load in a test goes to this one file.
    void SetUp() override { m_h.SetFile(Estring(m_file.c_str())); }

    void WriteFile(const std::string& text) { m_temp.Write("ox.hst", text); }
    std::string ReadFile() const { return m_temp.Read("ox.hst"); }
    // Copies exactly Length() bytes of the UTF-8 text, so the result does not hang on where a
    // terminator falls.
    static std::string Utf8(const Westring& w) {
        const Estring e = w.ToUtf8();
        return std::string(e.Text(), static_cast<size_t>(e.Length()));
    }
    // Both helpers turn the wide lists into UTF-8 strings, oldest first as the histories keep
    // them, so whole lists can be compared with Strings literals.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const Westring& c : m_h.Commands())
            out.push_back(Utf8(c));
        return out;
    }
    std::vector<std::string> Field(int k) const {
        std::vector<std::string> out;
        for (const Westring& c : m_h.Field(k))
            out.push_back(Utf8(c));
        return out;
    }

    TTempDir m_temp;
    const std::string m_dir = m_temp.Path();
    const std::string m_file = m_temp / "ox.hst";
    CHistories m_h;
};

using Strings = std::vector<std::string>;

// The third add differs from the first only by leading spaces. It is stored as "make" in both the
// list and the file, and the earlier "make" leaves the list rather than a second copy being kept.
TEST_F(HistoryTest, SameCommandTwiceLeavesOneEntryAtTheEnd) {
    m_h.AddCommand(L"make", true);
    m_h.AddCommand(L"ls -l", true);
    m_h.AddCommand(L"  make", true);
    EXPECT_EQ(Commands(), (Strings{"ls -l", "make"}));
    // The file holds every append; loading it again gives the same order.
    EXPECT_EQ(ReadFile(), "make\nls -l\nmake\n");
    // A second instance reads the same file. Load gives false here, unlike the trimming load
    // further down, which gives true and rewrites the file.
    CHistories again;
    again.SetFile(Estring(m_file.c_str()));
    EXPECT_FALSE(again.Load(500, 20));
    EXPECT_EQ(again.Commands().size(), 2u);
    EXPECT_EQ(Utf8(again.Commands()[1]), "make");
}

// Commands are compared exactly, so both spellings stay. Field texts are compared ignoring case,
// so the second add replaces the first and the newer spelling is kept. Each index has its own
// list, so list 5 stays empty.
TEST_F(HistoryTest, CommandsKeepCaseFieldsIgnoreIt) {
    m_h.AddCommand(L"ABC", false);
    m_h.AddCommand(L"abc", false);
    EXPECT_EQ(Commands(), (Strings{"ABC", "abc"}));
    m_h.AddField(L"ABC", 4, false);
    m_h.AddField(L"abc", 4, false);
    EXPECT_EQ(Field(4), (Strings{"abc"}));
    EXPECT_TRUE(Field(5).empty());
}

// Traced line by line: "3" puts x in list 3, and "04" reads as 4. A line with no separator, or
// with one not after one or two characters, is a whole command. Numbers outside the lists drop the
// line, and multi-byte UTF-8 comes back byte for byte.
TEST_F(HistoryTest, LineFormsOfTheFile) {
    WriteFile("12\x19x\n3\x19x\nx\x19y\n\x19z\nabc\x19\x64\nplain\n04\x19zero-four\n"
              "f\xc3\xbcr\n-1\x19minus\n");
    EXPECT_FALSE(m_h.Load(500, 20));
    EXPECT_EQ(Field(3), (Strings{"x"}));
    EXPECT_EQ(Field(0), (Strings{"y"}));         // atoi("x") is 0
    EXPECT_EQ(Field(4), (Strings{"zero-four"})); // two digits
    // Lists that no line names must stay empty; this catches a line filed under the wrong index.
    for (int k : {1, 2, 5, 11})
        EXPECT_TRUE(Field(k).empty()) << k;
    // Separator at 0 or 3: a command; "12" and "-1" are no list and are dropped.
    EXPECT_EQ(Commands(), (Strings{"\x19z", "abc\x19\x64", "plain", "f\xc3\xbcr"}));
}

// The file holds three commands and three lines of list 1, loaded with limits of two. Load gives
// true because it trims and rewrites. The oldest command, "one", goes, and the rewritten file
// holds the commands first, then only list 1's newest two lines.
TEST_F(HistoryTest, MaxHistTrimsAndRewrites) {
    WriteFile("one\ntwo\nthree\n1\x19\x61\n1\x19\x62\n1\x19\x63\n");
    struct stat before {};
    ASSERT_EQ(stat(m_file.c_str(), &before), 0);
    EXPECT_TRUE(m_h.Load(2, 2));
    EXPECT_EQ(Commands(), (Strings{"two", "three"}));
    // The in-memory field list keeps all three; the file only the newest two.
    EXPECT_EQ(Field(1), (Strings{"a", "b", "c"}));
    EXPECT_EQ(ReadFile(), "two\nthree\n1\x19\x62\n1\x19\x63\n");
    // Written through a new file: no temporary left beside it.
    EXPECT_EQ(m_temp.List(), std::vector<std::string>{"ox.hst"});
}

TEST_F(HistoryTest, DuplicatesInTheFileKeepTheOrderOfLastUse) {
    WriteFile("a\nb\na\nc\nb\n");
    EXPECT_FALSE(m_h.Load(500, 20));
    EXPECT_EQ(Commands(), (Strings{"a", "c", "b"}));
}

// Removing index 0 rewrites the whole file from memory: the remaining command, then each field
// line as list number, separator and text. An index past the end gives false.
TEST_F(HistoryTest, RemoveCommandRewritesTheFile) {
    m_h.AddCommand(L"a", true);
    m_h.AddCommand(L"b", true);
    m_h.AddField(L"x", 7, true);
    ASSERT_TRUE(m_h.RemoveCommand(0, 20));
    EXPECT_EQ(ReadFile(), "b\n7\x19x\n");
    EXPECT_FALSE(m_h.RemoveCommand(5, 20));
}

// A file that does not exist is no failure: Load gives false and the lists stay empty.
TEST_F(HistoryTest, MissingFileLeavesListsEmpty) {
    EXPECT_FALSE(m_h.Load(500, 20));
    EXPECT_TRUE(m_h.Commands().empty());
}

TEST_F(HistoryTest, LongAndBrokenLines) {
    // Over-long lines are cut at the limit; a line break in a text is never
    // written, so it cannot turn into two entries.
    WriteFile(std::string(5000, 'q') + "\nok\r\n");
    // The 5000-character line is kept as a command cut to kHistoryMaxLine, and the carriage return
    // after "ok" is dropped. The load gives false and the file below still has its long line, so
    // the cut is made only in memory.
    EXPECT_FALSE(m_h.Load(500, 20));
    ASSERT_EQ(m_h.Commands().size(), 2u);
    EXPECT_EQ(m_h.Commands()[0].Length(), kHistoryMaxLine);
    EXPECT_EQ(Utf8(m_h.Commands()[1]), "ok");
    m_h.AddCommand(L"two\nlines", true);
    EXPECT_EQ(ReadFile(), std::string(5000, 'q') + "\nok\r\n");
}

// Long history files load in linear time: dropping the older of two equal
// entries costs a bounded number of comparisons per line, whatever the lines.
TEST(HistoryLoad, DuplicateDroppingStaysLinear) {
    // This is large enough that comparing each entry with every later one would need far more than
    // the 2n comparisons allowed below.
    const int n = 40000;
    auto make = [n](auto text) {
        std::vector<Westring> list;
        for (int i = 0; i < n; ++i)
            list.push_back(Westring(text(i).c_str()));
        return list;
    };
    // kept is the size the list must have once duplicates are gone.
    struct TCase {
        const char* what;
        std::vector<Westring> list;
        HistoryMatch match;
        size_t kept;
    } cases[] = {
        {"all different", make([](int i) { return "cmd " + std::to_string(i); }),
         HistoryMatch::Exact, size_t(n)},
        {"all the same", make([](int) { return std::string("same"); }), HistoryMatch::Exact, 1},
        {"case variants of one field text",
         make([](int i) { return std::string(i % 2 ? "Text" : "tEXT"); }), HistoryMatch::IgnoreCase,
         1},
        {"case variants are different commands",
         make([](int i) { return std::string(i % 2 ? "Text" : "tEXT"); }), HistoryMatch::Exact, 2},
        {"long shared prefixes",
         make([](int i) { return std::string(100, 'p') + std::to_string(i % 1000); }),
         HistoryMatch::IgnoreCase, 1000},
    };
    for (TCase& c : cases) {
        // KeepNewestOnly thins c.list in place and returns how many comparisons it made. The 2n
        // bound must hold for every case: 40000 distinct texts, one text repeated, two spellings
        // that are one field text but two commands, and 1000 texts with a 100-character shared
        // prefix, each used 40 times.
        const size_t comparisons = KeepNewestOnly(c.list, c.match);
        EXPECT_EQ(c.list.size(), c.kept) << c.what;
        EXPECT_LE(comparisons, 2 * static_cast<size_t>(n)) << c.what;
    }
}

// Line i holds "entry j" with j = i % 20000, in list j % 12, so every text appears twice, 20000
// lines apart. The last line repeats entry 3 of list 3 in capitals. Fields ignore case, so that
// line replaces the text instead of adding one, and the total stays 20000.
TEST_F(HistoryTest, AFileOfFortyThousandFieldLinesLoadsWhole) {
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text +=
            std::to_string(i % 20000 % 12) + "\x19" + "entry " + std::to_string(i % 20000) + "\n";
    text += "3\x19"
            "ENTRY 3\n"; // the same field text as an earlier line of list 3
    WriteFile(text);
    EXPECT_FALSE(m_h.Load(500, -1));
    size_t total = 0;
    for (int k = 0; k < kFieldHistoryCount; ++k)
        total += m_h.Field(k).size();
    EXPECT_EQ(total, 20000u) << "every text twice in the file, once in memory";
    EXPECT_EQ(Field(3).back(), "ENTRY 3") << "the newest spelling, at the end";
    // Each text survives at its second appearance, and those come in the order 0, 12, 24 and so on
    // for list 0, so "entry 0" is the oldest.
    EXPECT_EQ(Field(0).front(), "entry 0");
}

// LoadFrom merges a stream into lists that already hold entries. File commands go before the typed
// command, and the duplicate "typed" is kept once, last. File field lines go after the list's
// older entries, and "OLDER" replaces "older" because field texts ignore case.
TEST(HistoryLoad, FieldLinesGoAfterWhatTheListHeldAndCommandsBefore) {
    CHistories h;
    h.AddCommand(L"typed", false);
    h.AddField(L"older", 2, false);
    const std::string file = "from file\ntyped\n2\x19new\n2\x19OLDER\n";
    // fmemopen serves the string as a read-only stream, so no file on disk is needed.
    FILE* f = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
    ASSERT_NE(f, nullptr);
    h.LoadFrom(f);
    fclose(f);
    ASSERT_EQ(h.Commands().size(), 2u);
    EXPECT_EQ(h.Commands()[0], Westring(L"from file"));
    EXPECT_EQ(h.Commands()[1], Westring(L"typed"));
    ASSERT_EQ(h.Field(2).size(), 2u);
    EXPECT_TRUE(std::wcscmp(h.Field(2)[0].Text(), L"new") == 0);
    EXPECT_TRUE(std::wcscmp(h.Field(2)[1].Text(), L"OLDER") == 0);
}

// Histories() is one shared instance, cleared before and after so that other tests see no entries.
// The hook lists the newest entry first, the reverse of Field's order, and there is no hook for
// index 12.
TEST(FieldHistoryView, NewestFirstThroughTheHook) {
    Histories().Clear();
    Histories().AddField(L"old", 2, false);
    Histories().AddField(L"new", 2, false);
    IFieldHistory* hook = FieldHistory(2);
    ASSERT_NE(hook, nullptr);
    ASSERT_EQ(hook->Count(), 2);
    EXPECT_EQ(hook->Entry(0), Westring(L"new"));
    EXPECT_EQ(FieldHistory(12), nullptr);
    Histories().Clear();
}

// Directories compare exactly, so "/a" and "/A" are two entries, and the second visit to "/a"
// moves it to the end.
TEST(DirectoryHistory, RevisitMovesToTheEndAndCaseCounts) {
    CHistories h;
    h.AddDirectory(L"/a");
    h.AddDirectory(L"/A");
    h.AddDirectory(L"/a");
    ASSERT_EQ(h.Directories().size(), 2u);
    EXPECT_EQ(std::wstring(h.Directories()[1].Text()), L"/a");
    EXPECT_EQ(std::wstring(h.Directories()[0].Text()), L"/A");
}

} // namespace
