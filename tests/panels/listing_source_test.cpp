// A panel reading through a source that is not the local file system: the
// keep/drop rules apply, ".." leads out at the top and stays first in every
// order, the directory tree hears nothing, and the local source lists as
// the directory search does.
#include "foundation/options.h"
#include "memory_source.h"
#include "panels/local_source.h"
#include "panels/panel.h"
#include "panels/sort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts how often the panel turns to the directory tree; the tests expect both counters at zero
// for this non-local source. DirectorySize answers -1, meaning no size is known.
class CCountingTree : public IPanelTreeLink {
public:
    int64_t DirectorySize(const Westring&) override {
        ++asked;
        return -1;
    }
    void DirectoryRead(const Westring&, const FnStringCollection&, uint64_t) override { ++reads; }
    int asked = 0;
    int reads = 0;
};

// Keeps each message the panel shows, as UTF-8, in the order shown.
class CRecordingEvents : public IPanelEvents {
public:
    void ShowMessage(const Westring& text) override { messages.push_back(text.ToUtf8().Text()); }
    std::vector<std::string> messages;
};

std::vector<std::string> Names(const CPanel& panel) {
    std::vector<std::string> names;
    for (int i = 0; i < panel.Count(); ++i)
        names.push_back(Westring(panel.At(i)->name).ToUtf8().Text());
    return names;
}

// SetUp saves the global options and sets Hidden and CaseFilter, so every test starts alike;
// TearDown copies the saved options back. The source's way out leads to /home/u with the cursor on
// pack.arc. It holds readme.txt, .hidden, docs with manual.pdf, notes.c and old, and src with
// main.c.
class ListingSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Options();
        Options().Hidden = false;
        Options().CaseFilter = "";
        m_source = std::make_shared<CMemorySource>(LocalLocation(Westring(L"/home/u")), L"pack.arc",
                                                   L"/home/u/pack.arc");
        m_source->AddFile(L"/readme.txt", 10);
        m_source->AddFile(L"/.hidden", 3);
        m_source->AddFile(L"/docs/manual.pdf", 2000);
        m_source->AddFile(L"/docs/notes.c", 5);
        m_source->AddDirectory(L"/docs/old");
        m_source->AddFile(L"/src/main.c", 99);
        m_panel.SetTreeLink(&m_tree);
        m_panel.SetEvents(&m_events);
    }
    void TearDown() override { Options() = m_saved; }
    // Builds a location inside the fixture's memory source.
    TLocation At(const wchar_t* path) { return TLocation{m_source, Westring(path)}; }

    TOptions m_saved;
    std::shared_ptr<CMemorySource> m_source;
    CCountingTree m_tree;
    CRecordingEvents m_events;
    CPanel m_panel;
};

// ".." is listed at the top because the source has a way out. Directories come before files, and
// .hidden stays out while Hidden is off. In /docs the total is 2000 + 5, from its two files.
TEST_F(ListingSourceTest, TheTopListsWithAParentThatLeadsOutAndTheTreeHearsNothing) {
    ASSERT_EQ(m_panel.Reread(At(L"/")), 0);
    EXPECT_EQ(Names(m_panel), (std::vector<std::string>{"..", "docs", "src", "readme.txt"}));
    EXPECT_EQ(&m_panel.Source(), m_source.get());
    EXPECT_STREQ(m_panel.Directory().ToUtf8().Text(), "/");
    ASSERT_EQ(m_panel.Reread(At(L"/docs")), 0);
    EXPECT_EQ(Names(m_panel), (std::vector<std::string>{"..", "old", "manual.pdf", "notes.c"}));
    EXPECT_EQ(m_panel.DirectoryTotal(), 2005u);
    EXPECT_EQ(m_tree.asked, 0);
    EXPECT_EQ(m_tree.reads, 0);
    // The same rules as on disk: the filter drops files, never directories.
    ASSERT_TRUE(m_panel.SetFilter(Westring(L"*.c")));
    ASSERT_EQ(m_panel.Reread(), 0);
    EXPECT_EQ(Names(m_panel), (std::vector<std::string>{"..", "old", "notes.c"}));
    // The total stays 2005 even though notes.c is the only file left in view.
    EXPECT_EQ(m_panel.DirectoryTotal(), 2005u);
}

// "memfs" is both in CaseFilter and the volume the source reports, so names are converted:
// directories in capitals, files in lower case. With Hidden on, .hidden is listed before
// readme.txt.
TEST_F(ListingSourceTest, HiddenNamesAndTheCaseFilterFollowTheSourcesVolume) {
    Options().Hidden = true;
    m_source->SetVolume(L"memfs");
    Options().CaseFilter = "vfat memfs";
    ASSERT_EQ(m_panel.Reread(At(L"/")), 0);
    EXPECT_EQ(Names(m_panel),
              (std::vector<std::string>{"..", "DOCS", "SRC", ".hidden", "readme.txt"}));
    EXPECT_STREQ(m_panel.FsType().ToUtf8().Text(), "memfs");
}

// A source built with an empty location has no way out. ".." is listed between zeta and alpha, and
// each of the four orders, the reversed ones too, must still put it first.
TEST_F(ListingSourceTest, ParentStaysFirstInEveryOrderWhereverTheSourceListsIt) {
    auto source = std::make_shared<CMemorySource>(TLocation{}, L"", L"");
    source->AddRaw(L"/d", L"zeta", false);
    source->AddRaw(L"/d", L"..", true);
    source->AddRaw(L"/d", L"alpha", false);
    for (int mode : {kSortName, kSortUnsorted, kSortReverseName, kSortReverseUnsorted}) {
        SCOPED_TRACE(mode);
        m_panel.SetSortMode(mode);
        ASSERT_EQ(m_panel.Reread(TLocation{source, Westring(L"/d")}), 0);
        ASSERT_EQ(m_panel.Count(), 3);
        EXPECT_STREQ(Westring(m_panel.At(0)->name).ToUtf8().Text(), "..");
    }
    // Unsorted keeps the listing's order for the rest.
    m_panel.SetSortMode(kSortUnsorted);
    EXPECT_EQ(Names(m_panel), (std::vector<std::string>{"..", "zeta", "alpha"}));
    // Without a way out, the top has no "..", even when the source lists one.
    source->AddRaw(L"/", L"..", true);
    source->AddRaw(L"/", L"x", false);
    ASSERT_EQ(m_panel.Reread(TLocation{source, Westring(L"/")}), 0);
    EXPECT_EQ(Names(m_panel), (std::vector<std::string>{"x"}));
}

// /docs/old answers EACCES. notes.c, 5 bytes, is tagged and the totals are set to match, so the
// failed descent can be checked for keeping both the tag and the cursor.
TEST_F(ListingSourceTest, ErrorsGoUpInsideTheSource) {
    m_source->FailWith(L"/docs/old", EACCES);
    ASSERT_EQ(m_panel.Reread(At(L"/docs")), 0);
    m_panel.SetCursor(m_panel.IndexOf(L"notes.c"));
    m_panel.Entries()[m_panel.Cursor()]->tagged = 1;
    m_panel.SetTagTotals(1, 5);
    // Down into a directory that refuses: the message, then back where the
    // panel was, cursor and tag kept.
    EXPECT_EQ(m_panel.Reread(At(L"/docs/old")), 0);
    EXPECT_STREQ(m_panel.Directory().ToUtf8().Text(), "/docs");
    ASSERT_EQ(m_events.messages.size(), 1u);
    EXPECT_EQ(m_events.messages[0], strerror(EACCES));
    EXPECT_STREQ(Westring(m_panel.At(m_panel.Cursor())->name).ToUtf8().Text(), "notes.c");
    EXPECT_EQ(m_panel.TaggedCount(), 1);
    // A directory the source does not have is an error for the status line.
    EXPECT_EQ(m_panel.Reread(At(L"/nowhere")), ENOENT);
    EXPECT_EQ(m_panel.ReadError(), ENOENT);
}

// Runs the real directory source against a fresh tree of one file, one directory and one link to
// the file.
TEST(LocalSourceTest, ListsLinksAndVolumeAsTheDiskHasThem) {
    char tmpl[] = "/tmp/ox-local-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    std::ofstream(dir + "/file") << "abc";
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("file", (dir + "/link").c_str()), 0);
    CLocalDirectorySource local;
    struct TSink : IListingSink {
        std::vector<std::string> names;
        // Add answers whether listing should go on: true after the first name, false after the
        // second.
        bool Add(EntryPtr e) override {
            names.push_back(Westring(e->name).ToUtf8().Text());
            return names.size() < 2;
        }
    } sink;
    // The sink stops the listing after two names: 0, not the end.
    EXPECT_EQ(local.List(Westring(dir.c_str()), sink), 0);
    EXPECT_EQ(sink.names.size(), 2u);
    // LinkTarget gives the link's stored text, and an empty text for a path that is not a link.
    EXPECT_STREQ(local.LinkTarget(Westring((dir + "/link").c_str())).ToUtf8().Text(), "file");
    EXPECT_STREQ(local.LinkTarget(Westring((dir + "/file").c_str())).ToUtf8().Text(), "");
    TVolumeInfo volume;
    EXPECT_TRUE(local.Volume(Westring(dir.c_str()), volume));
    EXPECT_FALSE(volume.fsType.IsEmpty());
    EXPECT_EQ(CLocalDirectorySource::CanOpen(Westring((dir + "/missing").c_str())), ENOENT);
    EXPECT_EQ(CLocalDirectorySource::CanOpen(Westring((dir + "/file").c_str())), ENOTDIR);
    TSourceExit exit;
    // The local source has no way out, unlike a memory source built with a location.
    EXPECT_FALSE(local.Outside(exit));
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
