// An archive as a panel's listing source: directories by "/"-paths, link
// targets, the way out to the directory holding the archive, and nothing
// writable.
#include "archive_test_support.h"
#include "format_writers.h"

#include "archives/archive_source.h"
#include "panels/dir_search.h"
#include "panels/local_source.h"
#include "panels/location.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Collects entry names as UTF-8; returning false once limit names are held tells the listing to
// stop.
class TCollect : public IListingSink {
public:
    bool Add(EntryPtr entry) override {
        names.push_back(Westring(entry->name).ToUtf8().Text());
        return names.size() < limit;
    }
    std::vector<std::string> names;
    size_t limit = 1000;
};

} // namespace

// Builds a tar holding docs/a.txt, docs/b.txt and a symbolic link (type '2') docs/l pointing at
// a.txt; no member names docs itself.
TEST(ArchiveSource, ListsLinksAndLeads) {
    TTempDir dir;
    TTarMember file;
    file.name = "docs/a.txt";
    TTarMember other;
    other.name = "docs/b.txt";
    TTarMember link;
    link.name = "docs/l";
    link.type = '2';
    link.link = "a.txt";
    WriteBytes(dir / "p.tar", TarMember(file) + TarMember(other) + TarMember(link) + TarEnd());
    const Westring holder(dir.Path().c_str());
    const TArchiveOpenResult opened =
        OpenArchiveSource(Westring((dir / "p.tar").c_str()), LocalLocation(holder));
    ASSERT_TRUE(opened.source);
    EXPECT_EQ(opened.type, kArchiveTar);
    IListingSource& source = *opened.source;
    EXPECT_EQ(source.Kind(), SourceKind::Archive);

    TCollect top;
    // The root holds only the directory docs, which comes from the member paths.
    EXPECT_EQ(source.List(Westring(L"/"), top), kNoMoreNames);
    EXPECT_EQ(top.names, std::vector<std::string>{"docs"});
    TCollect docs;
    EXPECT_EQ(source.List(Westring(L"/docs/"), docs), kNoMoreNames);
    EXPECT_EQ(docs.names.size(), 3u);
    TCollect stopped;
    stopped.limit = 1;
    // A sink that stops after one name makes List return 0 instead of kNoMoreNames; the path
    // without a trailing slash is accepted too.
    EXPECT_EQ(source.List(Westring(L"/docs"), stopped), 0);
    TCollect none;
    EXPECT_EQ(source.List(Westring(L"/nowhere"), none), ENOENT);

    EXPECT_STREQ(source.LinkTarget(Westring(L"/docs/l")).ToUtf8().Text(), "a.txt");
    EXPECT_TRUE(source.LinkTarget(Westring(L"/docs/a.txt")).IsEmpty());
    const TSourceCapabilities can = source.Capabilities();
    EXPECT_FALSE(can.writable);
    EXPECT_TRUE(can.needsExtraction);
    EXPECT_FALSE(can.canDelete);
    TSourceExit exit;
    // The way out is the local directory holding the archive, with the cursor on the archive's
    // file name.
    ASSERT_TRUE(source.Outside(exit));
    EXPECT_TRUE(IsLocal(exit.location));
    EXPECT_STREQ(exit.location.path.ToUtf8().Text(), dir.Path().c_str());
    EXPECT_STREQ(exit.cursorName.ToUtf8().Text(), "p.tar");
    // The title joins the archive's path with the path inside it.
    EXPECT_STREQ(source.Title(Westring(L"/docs")).ToUtf8().Text(), (dir / "p.tar/docs").c_str());
    EXPECT_STREQ(
        NearestLocalDirectory(TLocation{opened.source, Westring(L"/docs")}).ToUtf8().Text(),
        dir.Path().c_str());

    // No archive: no source, no message; a damaged one: the reader's text.
    WriteBytes(dir / "plain.txt", "text");
    // A file that is no archive gives neither a source nor a message; a zip signature with no
    // central directory gives the reader's message and no source.
    const auto plain =
        OpenArchiveSource(Westring((dir / "plain.txt").c_str()), LocalLocation(holder));
    EXPECT_FALSE(plain.source);
    EXPECT_TRUE(plain.message.IsEmpty());
    WriteBytes(dir / "bad.zip", "PK\x03\x04 and no directory");
    const auto bad = OpenArchiveSource(Westring((dir / "bad.zip").c_str()), LocalLocation(holder));
    EXPECT_STREQ(bad.message.Text(), "Central directory not found in");
    EXPECT_FALSE(bad.source);
}
