// Directory compare over two fixture trees read by real panels: the time,
// size, contents, unmatched and mask rules, exact names, directories never
// tagged, aborts leaving no tags; and the content comparison itself.
#include "panels/content_compare.h"
#include "panels/dir_compare.h"
#include "panels/panel.h"

#include "foundation/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Swallows every message the panels raise, so reading the fixture directories needs no user
// interface.
class CQuietEvents : public IPanelEvents {
public:
    void ShowMessage(const Westring&) override {}
};

class DirCompareTest : public ::testing::Test {
protected:
    // Builds two sibling trees under a fresh temporary root and reads each into its own panel;
    // every test starts from these untagged panels.
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/ox-compare-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        m_a = m_root + "/a";
        m_b = m_root + "/b";
        ASSERT_EQ(mkdir(m_a.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(m_b.c_str(), 0755), 0);
        // name, contents and time on each side (empty text: not there)
        File("same.txt", "0123456789", 1000, "0123456789", 1000);
        // Same contents but different times, so only the time rules can tell these two apart.
        File("newerA.c", "aaaa", 2000, "aaaa", 1000);
        File("newerB.c", "bbbb", 1000, "bbbb", 2000);
        // Twenty bytes on the left against ten on the right: the only pair the size rules tag, and
        // one the contents rule tags without reading it.
        File("bigA.txt", "twenty bytes of text", 1000, "ten bytes.", 1000);
        // Both sides are eleven bytes and differ only in the last character, so only the contents
        // rule finds this difference.
        File("diffbytes.dat", "same size 1", 1000, "same size 2", 1000);
        File("onlyA.txt", "a", 1000, "", 0);
        File("onlyB.txt", "", 0, "b", 1000);
        // Case.txt and case.txt differ only in letter case; the "unmatched" case expects each to
        // be tagged as one-sided, which shows that names are matched exactly.
        File("Case.txt", "c", 1000, "", 0);
        File("case.txt", "", 0, "c", 1000);
        // Times and contents both differ here, yet no case expects descript.ion to be tagged, nor
        // is it passed to the content comparer.
        File("descript.ion", "x desc", 1000, "y desc", 3000);
        ASSERT_EQ(mkdir((m_a + "/sub").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_b + "/sub").c_str(), 0755), 0);
        // A directory on the left only; the "unmatched" case expects it left untagged.
        ASSERT_EQ(mkdir((m_a + "/onlyAdir").c_str(), 0755), 0);
        Options().Hidden = false;
        // The sink is set before Reread, so anything the read reports goes to it.
        m_panelA.SetEvents(&m_events);
        m_panelB.SetEvents(&m_events);
        m_panelA.Reread(Westring(m_a.c_str()));
        m_panelB.Reread(Westring(m_b.c_str()));
    }
    // Removes the whole fixture root in one go; the single quotes keep the shell from splitting
    // the path.
    void TearDown() override { (void)std::system(("rm -rf '" + m_root + "'").c_str()); }

    void File(const std::string& name, const std::string& a, time_t ta, const std::string& b,
              time_t tb) {
        Put(m_a + "/" + name, a, ta);
        Put(m_b + "/" + name, b, tb);
    }
    // Empty text creates no file, which is how a name ends up on one side only; access and
    // modification times are both set to t seconds, with zero nanoseconds.
    static void Put(const std::string& path, const std::string& text, time_t t) {
        if (text.empty()) return;
        std::ofstream(path, std::ios::binary) << text;
        const struct timespec times[2] = {{t, 0}, {t, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    // A set, so the comparison with the expected names ignores panel order.
    static std::set<std::string> Tagged(const CPanel& panel) {
        std::set<std::string> names;
        for (int i = 0; i < panel.Count(); ++i)
            if (panel.At(i)->tagged) names.insert(Westring(panel.At(i)->name).ToUtf8().Text());
        return names;
    }
    // Recounts the tagged entries and their sizes from the panel itself and checks them against
    // the totals CompareDirectories kept, so the totals cannot drift from the tags.
    static void CheckTotals(const CPanel& panel, const TTagTotals& totals) {
        int count = 0;
        uint64_t size = 0;
        for (int i = 0; i < panel.Count(); ++i)
            if (panel.At(i)->tagged) ++count, size += panel.At(i)->size;
        EXPECT_EQ(totals.count, count);
        EXPECT_EQ(totals.size, size);
    }

    // Runs one comparison over the two panels; when no comparer is given, files are compared byte
    // for byte at the same name in the two fixture directories, with no hooks.
    CompareOutcome Compare(const TCompareRules& rules, const wchar_t* mask,
                           TContentComparer contents = {}) {
        CFilter filter;
        EXPECT_TRUE(filter.Compile(mask));
        if (!contents)
            contents = [this](const entry& a, const entry& b) {
                return CompareFileContents(m_a + "/" + Westring(a.name).ToUtf8().Text(),
                                           m_b + "/" + Westring(b.name).ToUtf8().Text(), {});
            };
        // The totals start from whatever the panels already have tagged, so CompareDirectories has
        // to adjust them while it replaces the earlier tags.
        m_totalsA = {m_panelA.TaggedCount(), m_panelA.TaggedSize()};
        m_totalsB = {m_panelB.TaggedCount(), m_panelB.TaggedSize()};
        const CompareOutcome outcome = CompareDirectories(
            {m_panelA.Entries(), m_panelA.Count(), m_totalsA},
            {m_panelB.Entries(), m_panelB.Count(), m_totalsB}, rules, filter, contents);
        CheckTotals(m_panelA, m_totalsA);
        CheckTotals(m_panelB, m_totalsB);
        // The totals are written back to the panels, so the next Compare call starts from totals
        // that match the tags.
        m_panelA.SetTagTotals(m_totalsA.count, m_totalsA.size);
        m_panelB.SetTagTotals(m_totalsB.count, m_totalsB.size);
        return outcome;
    }

    std::string m_root, m_a, m_b;
    CQuietEvents m_events;
    CPanel m_panelA{PanelSide::Left};
    CPanel m_panelB{PanelSide::Right};
    TTagTotals m_totalsA, m_totalsB;
};

using Names = std::set<std::string>;

} // namespace

// Every case runs on the same panels without rereading them, which only works because each
// comparison drops the tags of the one before.
TEST_F(DirCompareTest, RulesTagTheDifferencesOnBothSides) {
    struct Case {
        const char* what;
        TCompareRules rules;
        const wchar_t* mask;
        Names a, b;
    };
    // TCompareRules is filled in as time rule, size rule, one-side-only flag and contents flag.
    const Case cases[] = {
        {"newer",
         {CompareTime::Newer, CompareSize::Ignore, false, false},
         L"*",
         {"newerA.c"},
         {"newerB.c"}},
        {"older",
         {CompareTime::Older, CompareSize::Ignore, false, false},
         L"*",
         {"newerB.c"},
         {"newerA.c"}},
        {"time differs",
         {CompareTime::Different, CompareSize::Ignore, false, false},
         L"*",
         {"newerA.c", "newerB.c"},
         {"newerA.c", "newerB.c"}},
        {"larger",
         {CompareTime::Ignore, CompareSize::Larger, false, false},
         L"*",
         {"bigA.txt"},
         {}},
        {"smaller",
         {CompareTime::Ignore, CompareSize::Smaller, false, false},
         L"*",
         {},
         {"bigA.txt"}},
        {"size differs",
         {CompareTime::Ignore, CompareSize::Different, false, false},
         L"*",
         {"bigA.txt"},
         {"bigA.txt"}},
        // One side only, names compared exactly; descript.ion and
        // directories never.
        {"unmatched",
         {CompareTime::Ignore, CompareSize::Ignore, true, false},
         L"*",
         {"onlyA.txt", "Case.txt"},
         {"onlyB.txt", "case.txt"}},
        {"mask",
         {CompareTime::Different, CompareSize::Ignore, true, false},
         L"*.c",
         {"newerA.c", "newerB.c"},
         {"newerA.c", "newerB.c"}},
        {"contents",
         {CompareTime::Ignore, CompareSize::Ignore, false, true},
         L"*",
         {"bigA.txt", "diffbytes.dat"},
         {"bigA.txt", "diffbytes.dat"}},
        {"newer and larger add up",
         {CompareTime::Newer, CompareSize::Larger, false, false},
         L"*",
         {"newerA.c", "bigA.txt"},
         {"newerB.c"}},
        {"nothing", {CompareTime::Ignore, CompareSize::Ignore, false, false}, L"*", {}, {}},
    };
    // On "newer and larger add up", the left side gets newerA.c from the time rule and bigA.txt
    // from the size rule, while the right gets only newerB.c: the rules are combined per side.
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(c.rules, c.mask), CompareOutcome::Done) << c.what;
        EXPECT_EQ(Tagged(m_panelA), c.a) << c.what;
        EXPECT_EQ(Tagged(m_panelB), c.b) << c.what;
    }
}

// Every left entry is tagged first, including the sub and onlyAdir directories; after a "newer"
// comparison only newerA.c is still tagged.
TEST_F(DirCompareTest, EarlierTagsAreReplacedAndDirectoriesStayUntagged) {
    TTagTotals totals;
    for (int i = 0; i < m_panelA.Count(); ++i) // sub, onlyAdir, same.txt ...
        (void)TagEntry(*m_panelA.At(i), TagMode::Tag, totals);
    // Without this the panel's totals would still be zero, and Compare would seed from totals that
    // do not match the tags.
    m_panelA.SetTagTotals(totals.count, totals.size);
    EXPECT_EQ(Compare({CompareTime::Newer, CompareSize::Ignore, false, false}, L"*"),
              CompareOutcome::Done);
    EXPECT_EQ(Tagged(m_panelA), Names{"newerA.c"});
}

// The recording comparer answers 0 ("equal"), so it adds no tags and only shows which pairs were
// read.
TEST_F(DirCompareTest, ContentsAreReadOnlyWhenSizesAreEqualAndNotAlreadyDecided) {
    std::vector<std::string> compared;
    auto contents = [&](const entry& a, const entry&) {
        compared.push_back(Westring(a.name).ToUtf8().Text());
        return 0;
    };
    EXPECT_EQ(Compare({CompareTime::Different, CompareSize::Ignore, false, true}, L"*", contents),
              CompareOutcome::Done);
    // Sorted because the test does not fix the order in which pairs are compared.
    std::sort(compared.begin(), compared.end());
    // Not bigA.txt (sizes differ) nor the two whose times already tag both.
    EXPECT_EQ(compared, (std::vector<std::string>{"diffbytes.dat", "same.txt"}));
}

// A -1 from the comparer for same.txt aborts the run; no tags survive on either side, not even
// those the time and one-side rules would have set, and both totals are back to zero.
TEST_F(DirCompareTest, FailedOrCancelledContentsLeaveNoTags) {
    EXPECT_EQ(Compare({CompareTime::Different, CompareSize::Ignore, true, true}, L"*",
                      [](const entry& a, const entry&) {
                          return std::wstring(a.name) == L"same.txt" ? -1 : 0;
                      }),
              CompareOutcome::Aborted);
    EXPECT_TRUE(Tagged(m_panelA).empty());
    EXPECT_TRUE(Tagged(m_panelB).empty());
    EXPECT_EQ(m_totalsA.count, 0);
    EXPECT_EQ(m_totalsB.count, 0);
}

namespace {

// The process id in the name keeps concurrent test runs from writing the same files.
std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path = "/tmp/ox-content-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(ContentCompare, BlocksLengthsErrorsAndCancel) {
    // Two full blocks plus 1000 bytes, so the last read is a partial block.
    const std::string big(kCompareBlock * 2 + 1000, 'z');
    std::string bigChanged = big;
    // Index kCompareBlock * 2 + 999 is big.size() - 1, so the only difference sits in the last,
    // partial block.
    bigChanged[kCompareBlock * 2 + 999] = 'y'; // the very last byte
    const std::string a = TempFile("a", big);
    const std::string b = TempFile("b", big);
    const std::string c = TempFile("c", bigChanged);
    // The same prefix with four more bytes: it is compared in both orders, so a length difference
    // must count as unequal whichever file is shorter.
    const std::string d = TempFile("d", big + "more");
    const std::string e = TempFile("e", "");
    const std::string f = TempFile("f", "");
    std::atomic<uint64_t> done{0};
    TContentCompareHooks hooks;
    hooks.done = &done;
    // Return values: 0 for equal, 1 for different, -1 for an error or a cancel.
    EXPECT_EQ(CompareFileContents(a, b, hooks), 0);
    // The progress counter ends at the length of one file, not the sum of both.
    EXPECT_EQ(done.load(), big.size());
    EXPECT_EQ(CompareFileContents(a, c, {}), 1);
    EXPECT_EQ(CompareFileContents(a, d, {}), 1);
    EXPECT_EQ(CompareFileContents(d, a, {}), 1);
    // Two empty files compare equal.
    EXPECT_EQ(CompareFileContents(e, f, {}), 0);

    std::vector<std::pair<int, std::string>> errors;
    TContentCompareHooks reporting;
    reporting.error = [&](int err, const std::string& path) { errors.emplace_back(err, path); };
    EXPECT_EQ(CompareFileContents(a, "/tmp/ox-no-such-file", reporting), -1);
    ASSERT_EQ(errors.size(), 1u);
    // The hook is called once, with the errno and the path that failed to open.
    EXPECT_EQ(errors[0], std::make_pair(ENOENT, std::string("/tmp/ox-no-such-file")));

    int polls = 0;
    TContentCompareHooks cancelling;
    // Cancel answers yes on the second poll; the compare then returns -1, and polls stays at 2, so
    // it is not asked again.
    cancelling.cancelled = [&] { return ++polls == 2; };
    EXPECT_EQ(CompareFileContents(a, b, cancelling), -1);
    EXPECT_EQ(polls, 2);
    for (const std::string& p : {a, b, c, d, e, f})
        unlink(p.c_str());
}
