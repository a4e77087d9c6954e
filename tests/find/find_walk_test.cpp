// The walk over a small tree: masks and "%" tests, recursion off, hidden
// names, links to directories followed or not (and never round a loop),
// contents with case and whole words, a directory nobody may read, names
// that are no UTF-8, and stopping early.
#include "find/find_walk.h"

#include "find_fixture.h"

#include <algorithm>
#include <vector>

namespace {

using find_test::TTree;

// Records each found item twice: as a path relative to the tree root, for comparing with
// expectations, and as the item itself, for tests that inspect its entry.
class CCollect : public IFoundSink {
public:
    explicit CCollect(std::string root) : m_root(std::move(root)) {}
    void Found(TFoundItem item) override {
        std::string path = item.DiskPath();
        // The root and its slash are stripped only when the path starts with exactly that prefix;
        // with root /tmp/r, /tmp/r/sub/c.txt becomes sub/c.txt.
        if (path.compare(0, m_root.size() + 1, m_root + "/") == 0) path.erase(0, m_root.size() + 1);
        paths.push_back(path);
        items.push_back(std::move(item));
    }
    // A sorted copy lets results compare regardless of the order the walk met them; paths itself
    // keeps discovery order.
    std::vector<std::string> Sorted() const {
        std::vector<std::string> v = paths;
        std::sort(v.begin(), v.end());
        return v;
    }
    std::vector<std::string> paths;
    std::vector<TFoundItem> items;

private:
    std::string m_root;
};

class FindWalkTest : public ::testing::Test {
protected:
    // Dotted names serve the hidden flag, upper-case contents the case flag, an empty file the
    // size and contents cases, and four links of different kinds the link cases.
    void SetUp() override {
        m_tree.File("a.txt", "hello world");
        m_tree.File("b.c", "int main() {}");
        m_tree.File(".hidden.txt", "hello");
        m_tree.File("empty.txt", "");
        m_tree.Dir("sub");
        m_tree.File("sub/c.txt", "HELLO there");
        m_tree.File("sub/d.dat", "xx hello xx");
        m_tree.Dir("sub/deeper");
        m_tree.File("sub/deeper/e.txt", "nothing");
        m_tree.Dir(".hdir");
        m_tree.File(".hdir/f.txt", "hello");
        // Points back at the root; the Table expects nothing found through sub/up even when links
        // are followed.
        m_tree.Link("sub/up", "..");
        // A link to sub; when links are followed, the test expects sub's files a second time under
        // linkdir/.
        m_tree.Link("linkdir", "sub");
        // Points at nothing; it is listed under the mask "*" but the size and contents cases
        // expect it never to match.
        m_tree.Link("dangling", "nowhere");
        // A link to a file; the size and contents cases expect it to match wherever a.txt does, so
        // its target is what is measured and read.
        m_tree.Link("filelink.txt", "a.txt");
    }

    // A request rooted at the tree with every other field at its default; callers then switch
    // flags on.
    TFindRequest Request(const wchar_t* expression) const {
        TFindRequest r;
        r.start = Westring(m_tree.Root().c_str());
        r.expression = expression;
        return r;
    }
    // The cancel flag is never set, so WalkTree must return true; a compile failure is reported
    // with the filter's message but the walk still runs.
    std::vector<std::string> Walk(const TFindRequest& r, TWalkStats* stats = nullptr) {
        CFilter filter;
        EXPECT_TRUE(filter.Compile(r.expression.Text())) << filter.Error().ToUtf8().Text();
        CCollect sink(m_tree.Root());
        std::atomic<bool> cancel{false};
        EXPECT_TRUE(WalkTree(r, filter, sink, cancel, stats));
        return sink.Sorted();
    }

    TTree m_tree;
};

using Paths = std::vector<std::string>;

// A missing flag letter leaves its field false, so an empty string means no recursion, no hidden
// names, no link following, case ignored and no whole-word rule.
TEST_F(FindWalkTest, Table) {
    // Flags: r recurse, h hidden names, f follow links, c case, w whole words.
    struct TCase {
        const char* name;
        const wchar_t* expression;
        std::u32string text;
        std::string flags;
        Paths expected;
    };
    // clang-format off
    const TCase cases[] = {
        {"mask through the tree", L"*.txt", U"", "r",
         {"a.txt", "empty.txt", "filelink.txt", "sub/c.txt", "sub/deeper/e.txt"}},
        {"recursion off", L"*.txt", U"", "", {"a.txt", "empty.txt", "filelink.txt"}},
        {"hidden names seen", L"*.txt", U"", "rh",
         {".hdir/f.txt", ".hidden.txt", "a.txt", "empty.txt", "filelink.txt", "sub/c.txt",
          "sub/deeper/e.txt"}},
        {"every entry of one directory, links and directories too", L"*", U"", "",
         {"a.txt", "b.c", "dangling", "empty.txt", "filelink.txt", "linkdir", "sub"}},
        {"links to directories followed, the one leading back up not", L"*.txt", U"", "rf",
         {"a.txt", "empty.txt", "filelink.txt", "linkdir/c.txt", "linkdir/deeper/e.txt",
          "sub/c.txt", "sub/deeper/e.txt"}},
        {"alternatives and negation", L"*.c|*.dat & !x*", U"", "r", {"b.c", "sub/d.dat"}},
        {"directories by attribute", L"%attrib=D", U"", "r",
         {"linkdir", "sub", "sub/deeper", "sub/up"}},
        {"size of the file or a link's target", L"%size>10", U"", "r",
         {"a.txt", "b.c", "filelink.txt", "sub/c.txt", "sub/d.dat"}},
        {"contents, case ignored", L"*", U"hello", "r",
         {"a.txt", "filelink.txt", "sub/c.txt", "sub/d.dat"}},
        {"contents, case matters", L"*", U"hello", "rc", {"a.txt", "filelink.txt", "sub/d.dat"}},
        {"contents, whole words", L"*", U"hell", "rw", {}},
        {"contents and a mask", L"*.txt", U"hello", "r", {"a.txt", "filelink.txt", "sub/c.txt"}},
        {"a directory's name is no file to search", L"sub", U"hello", "r", {}},
    };
    // clang-format on
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFindRequest r = Request(c.expression);
        r.text = c.text;
        r.recurse = c.flags.find('r') != std::string::npos;
        r.hidden = c.flags.find('h') != std::string::npos;
        r.followLinks = c.flags.find('f') != std::string::npos;
        r.caseSensitive = c.flags.find('c') != std::string::npos;
        r.wholeWord = c.flags.find('w') != std::string::npos;
        EXPECT_EQ(Walk(r), c.expected);
    }
}

TEST_F(FindWalkTest, EntriesCarryFullPathsAndTheFilesProperties) {
    CFilter filter;
    ASSERT_TRUE(filter.Compile(L"a.txt|linkdir"));
    CCollect sink(m_tree.Root());
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(WalkTree(Request(L"*"), filter, sink, cancel));
    ASSERT_EQ(sink.items.size(), 2u);
    for (TFoundItem& item : sink.items) {
        Examine(item); // a search by names leaves the rest for when it is shown
        EXPECT_TRUE(item.examined);
        const std::string path = Westring(item.entry->name).ToUtf8().Text();
        EXPECT_EQ(path.compare(0, m_tree.Root().size(), m_tree.Root()), 0) << path;
        // rawPath stays empty for names that are valid UTF-8, unlike the non-UTF-8 name tested
        // below.
        EXPECT_TRUE(item.rawPath.empty());
        if (path.ends_with("a.txt")) {
            EXPECT_EQ(item.entry->size, 11u);
            EXPECT_FALSE(item.entry->IsDirectory());
        } else {
            EXPECT_TRUE(item.entry->IsDirectory());
            EXPECT_TRUE(item.entry->IsLink());
        }
    }
}

TEST_F(FindWalkTest, LoopsOfLinksEndWhenFollowed) {
    // back returns to the root and self to sub itself, two more loops besides sub/up, each
    // reachable through both sub and linkdir.
    m_tree.Link("sub/deeper/back", "../..");
    m_tree.Link("sub/self", ".");
    TFindRequest r = Request(L"e.txt");
    r.followLinks = true;
    r.hidden = true;
    TWalkStats stats;
    // Reached through sub and through linkdir, never again round a loop.
    EXPECT_EQ(Walk(r, &stats), (Paths{"linkdir/deeper/e.txt", "sub/deeper/e.txt"}));
    // Only a lower bound on loop detections is asserted.
    EXPECT_GE(stats.loops, 4);
}

// Root may read a 0700 directory, so the walk runs in a child as nobody; gtest failures in the
// child would not reach this process, hence the exit codes: 1 for wrong results, 2 for a wrong
// unreadable count.
TEST_F(FindWalkTest, ADirectoryNobodyMayReadIsPassedOver) {
    m_tree.Dir("locked", 0700);
    m_tree.File("locked/g.txt", "hello");
    const int rc = find_test::RunAsNobody([this] {
        TWalkStats stats;
        TFindRequest r = Request(L"*.txt");
        r.text = U"hello";
        const Paths found = Walk(r, &stats);
        // sub/c.txt holds HELLO and is found because case is ignored; locked/g.txt cannot be
        // reached.
        if (found != Paths{"a.txt", "filelink.txt", "sub/c.txt"}) return 1;
        if (stats.unreadable != 1) return 2;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(FindWalkTest, NamesThatAreNoUtf8KeepTheirBytes) {
    // The name's bytes are not valid UTF-8; the item must still lead back to exactly those bytes
    // on disk.
    const std::string name = "caf\xE9.txt";
    m_tree.File(name, "hello");
    CFilter filter;
    ASSERT_TRUE(filter.Compile(L"caf*"));
    CCollect sink(m_tree.Root());
    std::atomic<bool> cancel{false};
    TFindRequest r = Request(L"caf*");
    r.text = U"hello";
    ASSERT_TRUE(WalkTree(r, filter, sink, cancel));
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].DiskPath(), m_tree / name);
    EXPECT_FALSE(sink.items[0].rawPath.empty());
}

TEST_F(FindWalkTest, CancellingStopsTheWalk) {
    for (int i = 0; i < 50; ++i)
        m_tree.File("sub/many" + std::to_string(i) + ".txt", "x");
    class CStopAtFirst : public IFoundSink {
    public:
        explicit CStopAtFirst(std::atomic<bool>& cancel) : m_cancel(cancel) {}
        void Found(TFoundItem) override {
            ++count;
            // Setting the shared flag from inside Found is what cancels; the walk must notice it
            // before a second item is delivered.
            m_cancel = true;
        }
        int count = 0;

    private:
        std::atomic<bool>& m_cancel;
    };
    CFilter filter;
    ASSERT_TRUE(filter.Compile(L"*"));
    std::atomic<bool> cancel{false};
    CStopAtFirst sink(cancel);
    // A cancelled walk returns false, unlike the completed walks in Walk.
    EXPECT_FALSE(WalkTree(Request(L"*"), filter, sink, cancel));
    EXPECT_EQ(sink.count, 1);
}

TEST_F(FindWalkTest, AStartThatCannotBeReadFindsNothing) {
    TFindRequest r = Request(L"*");
    r.start = Westring((m_tree / "missing").c_str());
    TWalkStats stats;
    EXPECT_EQ(Walk(r, &stats), Paths{});
    // The missing start is the one unreadable directory; WalkTree still returns true, as Walk
    // asserts, and finds nothing.
    EXPECT_EQ(stats.unreadable, 1);
}

} // namespace
