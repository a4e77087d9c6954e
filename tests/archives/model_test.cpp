// The archive model: placing members, the path order, the directory index
// (stored and implied directories), detection order, cancel and failures.
#include "archive_test_support.h"
#include "format_writers.h"

#include "archives/archive_directory.h"
#include "archives/archive_panel_entry.h"
#include "archives/archive_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Joins path and name with "/" unless the path is empty, and a directory's own entry (nameLength
// 0) gives the bare path. For example, path "a/b" with name "y" gives "a/b/y", and path "" with
// name "a.c" gives "a.c".
std::string Full(const TArchiveEntry* e) {
    std::wstring full(e->Path());
    if (e->nameLength > 0) full += (full.empty() ? L"" : L"/") + std::wstring(e->Name());
    return Westring(full.c_str(), int(full.size())).ToUtf8().Text();
}

// The length is passed with the data, so a view that is not NUL-terminated converts exactly up to
// its size.
std::string Utf8(std::wstring_view text) {
    return Westring(text.data(), int(text.size())).ToUtf8().Text();
}

// Only name and attributes are set; every other field keeps the TArchiveMember defaults, and the
// tests assign the rest by hand.
TArchiveMember Member(const std::wstring& name, uint32_t attributes = 0) {
    TArchiveMember m;
    m.name = name;
    m.attributes = attributes;
    return m;
}

} // namespace

// How a stored name becomes path and name.
TEST(ArchiveStore, PlacesMembers) {
    // Holds one stored name with the UTF-8 path and name the store should split it into, whether
    // the entry counts as a directory, and whether the dotSlash flag is set.
    struct TCase {
        std::wstring stored;
        std::string path;
        std::string name;
        bool directory;
        bool dotSlash;
    };
    // The "cut\0here" case is built with an explicit length of 8 so the NUL really is inside the
    // name; the expected name "cut" shows that the store stops at the first NUL.
    std::vector<TCase> cases = {
        {L"a/b/c.txt", "a/b", "c.txt", false, false},
        {L"c.txt", "", "c.txt", false, false},
        {L"./a/c.txt", "a", "c.txt", false, true},
        {L"a\\b\\c.txt", "a/b", "c.txt", false, false},
        {L"dir/", "dir", "", true, false},
        {L"dir/sub//", "dir/sub", "", true, false},
        {std::wstring(L"cut\0here", 8), "", "cut", false, false},
        // Climbing and absolute names stay whole, at the top.
        {L"../evil.sh", "", "../evil.sh", false, false},
        {L"/etc/passwd", "", "/etc/passwd", false, false},
        {L"a/../../b", "", "a/../../b", false, false},
        {L"a//b", "", "a//b", false, false},
        {L"a/./b", "", "a/./b", false, false},
    };
    // Builds exactly kMaxPlacedDepth levels of "d/" before the leaf, a depth the store already
    // keeps whole instead of turning it into directories.
    std::wstring deep;
    for (int i = 0; i < kMaxPlacedDepth; ++i)
        deep += L"d/";
    // Too deep to become directories: kept whole at the top.
    cases.push_back({deep + L"leaf", "", Utf8(deep) + "leaf", false, false});
    // Each case gets a fresh store, so earlier entries cannot change how the next name is placed;
    // every message names the stored input.
    for (const TCase& c : cases) {
        ArchiveEntryStore store;
        const TArchiveEntry* e = store.Add(Member(c.stored));
        ASSERT_NE(e, nullptr) << Utf8(c.stored);
        EXPECT_EQ(Utf8(e->Path()), c.path) << Utf8(c.stored);
        EXPECT_EQ(Utf8(e->Name()), c.name) << Utf8(c.stored);
        EXPECT_EQ(e->IsDirectory(), c.directory) << Utf8(c.stored);
        EXPECT_EQ(e->dotSlash, c.dotSlash) << Utf8(c.stored);
    }
    // Names that reduce to nothing ("./", "." and "") are refused with nullptr and leave the count
    // at 0.
    ArchiveEntryStore store;
    EXPECT_EQ(store.Add(Member(L"./")), nullptr);
    EXPECT_EQ(store.Add(Member(L".")), nullptr);
    EXPECT_EQ(store.Add(Member(L"")), nullptr);
    EXPECT_EQ(store.Count(), 0);
}

// "/" before every other character: a directory's members follow it
// before names that merely start the same way.
TEST(ArchiveStore, SortsWithSlashFirst) {
    ArchiveEntryStore store;
    for (const wchar_t* n : {L"a-b/x", L"a/z", L"a.c", L"a/b/y", L"b", L"a/a", L"A/q"})
        store.Add(Member(n));
    // Entries are read in order only after Sort. '-' (0x2D) sorts below '/' (0x2F) in plain
    // character order, so "a-b" would normally come before "a/b". Putting "/" first puts path
    // "a/b" ahead of "a-b", which is why "a/b/y" comes before "a-b/x".
    store.Sort();
    std::vector<std::string> order;
    for (const TArchiveEntry* e : store.Entries())
        order.push_back(Full(e));
    // By path first ("" < "A" < "a" < "a/b" < "a-b"), then by name.
    EXPECT_EQ(order, (std::vector<std::string>{"a.c", "b", "A/q", "a/a", "a/z", "a/b/y", "a-b/x"}));
}

TEST(ArchiveDirectoryIndex, StoredAndImpliedDirectories) {
    ArchiveEntryStore store;
    TArchiveMember m = Member(L"top.txt");
    m.mtimeSec = 100;
    store.Add(m);
    m = Member(L"stored/", kArchiveAttrDirectory);
    m.mtimeSec = 50;
    m.mode = 040700;
    store.Add(m);
    m = Member(L"stored/in.txt");
    m.mtimeSec = 60;
    store.Add(m);
    m = Member(L"only/through/members/deep.txt");
    m.mtimeSec = 500;
    store.Add(m);
    m = Member(L"only/other.txt");
    m.mtimeSec = 700;
    store.Add(m);
    // As in every test here, the store is sorted before the index is built from it.
    store.Sort();
    CArchiveDirectoryIndex index;
    index.Build(store);

    std::vector<const TArchiveEntry*> listing;
    // The top level holds top.txt, the stored directory and the implied directory "only", so three
    // entries. The implied "only" takes mtime 700 from other.txt, the newer of its members
    // other.txt (700) and deep.txt (500).
    ASSERT_TRUE(index.List(L"", listing));
    // The top-level order is not asserted, so entries are keyed by display name.
    std::map<std::string, const TArchiveEntry*> top;
    for (const TArchiveEntry* e : listing)
        top[Utf8(e->DisplayName())] = e;
    ASSERT_EQ(top.size(), 3u);
    EXPECT_TRUE(top.at("stored")->IsDirectory());
    EXPECT_EQ(top.at("stored")->mode, 040700u); // the stored entry itself
    EXPECT_TRUE(top.at("only")->IsDirectory());
    EXPECT_EQ(top.at("only")->mtimeSec, 700); // its newest member
    EXPECT_FALSE(top.at("top.txt")->IsDirectory());

    // Within "only", the implied directory "through" is listed before the file other.txt and
    // carries 500, the mtime of deep.txt beneath it.
    ASSERT_TRUE(index.List(L"only", listing));
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(Utf8(listing[0]->DisplayName()), "through");
    EXPECT_EQ(listing[0]->mtimeSec, 500);
    EXPECT_EQ(Utf8(listing[1]->DisplayName()), "other.txt");
    ASSERT_TRUE(index.List(L"only/through/members", listing));
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(Utf8(listing[0]->Name()), "deep.txt");

    // List fails both for a path that does not exist and for a path that names a file.
    EXPECT_FALSE(index.List(L"missing", listing));
    EXPECT_FALSE(index.List(L"top.txt", listing));
    // EntriesIn: the stored directory's own entry first, then its members.
    const auto in = index.EntriesIn(L"stored");
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0]->nameLength, 0);
    EXPECT_EQ(Utf8(in[1]->Name()), "in.txt");
}

// A name that climbs is shown at the top as stored and never becomes a
// directory to enter.
TEST(ArchiveDirectoryIndex, ClimbingNamesStayAtTheTop) {
    // The climbing directory, its member and the absolute name all stay as top-level names. Exists
    // rejects both ".." and the climbing directory's own name, and the index counts a single
    // directory in all.
    ArchiveEntryStore store;
    store.Add(Member(L"../../escape/", kArchiveAttrDirectory));
    store.Add(Member(L"../../escape/x"));
    store.Add(Member(L"/abs/y"));
    store.Sort();
    CArchiveDirectoryIndex index;
    index.Build(store);
    std::vector<const TArchiveEntry*> listing;
    ASSERT_TRUE(index.List(L"", listing));
    std::vector<std::string> names;
    for (const TArchiveEntry* e : listing)
        names.push_back(Utf8(e->DisplayName()));
    // Sorted because the order List returns is not part of this check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"../../escape", "../../escape/x", "/abs/y"}));
    EXPECT_FALSE(index.Exists(L".."));
    EXPECT_FALSE(index.Exists(L"../../escape"));
    EXPECT_EQ(index.DirectoryCount(), 1);
}

// Write stores bytes under the fixture's temporary directory and returns the full path; W turns
// such a narrow path into a Westring.
class ArchiveModel : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteBytes(m_dir / name, bytes);
        return m_dir / name;
    }
    static Westring W(const std::string& path) { return Westring(path.c_str()); }
    TTempDir m_dir;
};

// The fixed order: TAR inside gzip, bzip2 or xz is the compressed TAR
// type; other content is the single-file type.
TEST_F(ArchiveModel, DetectionOrder) {
    TTarMember m;
    m.name = "inside.txt";
    m.data = "tar member";
    // A TAR image holding one member followed by the end blocks.
    const std::string tar = TarMember(m) + TarEnd();
    const std::string plain = Write("plain.txt", "just text, no archive\n");
    const std::string tarFile = Write("a.tar", tar);
    struct TCase {
        const char* command;
        const char* file;
        int type;
    } cases[] = {
        {"gzip -c '%s'", "a.tar.gz", kArchiveTarGzip},
        {"gzip -c '%p'", "plain.gz", kArchiveGzip},
        {"bzip2 -c '%s'", "a.tbz", kArchiveTarBzip2},
        {"bzip2 -c '%p'", "plain.bz2", kArchiveBzip2},
        {"xz -c '%s'", "a.tar.xz", kArchiveTarXz},
        {"xz -c '%p'", "plain.xz", kArchiveXz},
    };
    for (const TCase& c : cases) {
        std::string command = c.command;
        const size_t at = command.find('%');
        // Replaces the two characters "%s" or "%p" with the TAR path or the plain-text path. For
        // example, "gzip -c '%s'" becomes "gzip -c '<dir>/a.tar'", and its output goes to c.file.
        command.replace(at, 2, command[at + 1] == 's' ? tarFile : plain);
        ASSERT_TRUE(RunCommand(command + " > '" + (m_dir / c.file) + "'"));
        int type = -2;
        const auto listed = ListOurs(m_dir / c.file, &type);
        EXPECT_EQ(type, c.type) << c.file;
        ASSERT_EQ(listed.size(), 1u);
        // This condition selects only the TAR cases if the compressed TAR type constants are not
        // below kArchiveTarGzip and the single-file ones are; only those cases check the member
        // name.
        if (c.type >= kArchiveTarGzip) {
            EXPECT_EQ(listed[0].name, "inside.txt");
        }
    }
    EXPECT_EQ(ListOurs(tarFile).size(), 1u);
    // Plain text gives kArchiveNone with an empty message, so "not an archive" is not reported as
    // an error.
    CArchive none;
    EXPECT_EQ(none.OpenArchive(W(plain)), kArchiveNone);
    EXPECT_TRUE(none.ErrorMessage().IsEmpty());
    EXPECT_FALSE(CArchive::IsArchive(W(plain)));
    EXPECT_TRUE(CArchive::IsArchive(W(tarFile)));
    // An empty TAR archive (first block zero) is no archive.
    EXPECT_FALSE(CArchive::IsArchive(W(Write("empty.tar", TarEnd()))));
    EXPECT_FALSE(CArchive::IsArchive(W(Write("zero", ""))));
}

TEST_F(ArchiveModel, CancelStopsAndEntersNothing) {
    TTarMember m;
    m.name = "a";
    const std::string path = Write("c.tar", TarMember(m) + TarEnd());
    CArchive archive;
    // The cancel check answers true at once, so the open stops, reports cancellation and keeps no
    // entries.
    archive.SetCancelCheck([] { return true; });
    EXPECT_EQ(archive.OpenArchive(W(path)), kArchiveNone);
    EXPECT_TRUE(archive.WasCancelled());
    EXPECT_EQ(archive.Entries().Count(), 0);
}

TEST_F(ArchiveModel, UnreadableFileGivesTheSystemError) {
    CArchive archive;
    // A missing file gives kArchiveNone, the system's ENOENT as the error code and a non-empty
    // message.
    EXPECT_EQ(archive.OpenArchive(W(m_dir / "missing.zip")), kArchiveNone);
    EXPECT_EQ(archive.ErrorCode(), ENOENT);
    EXPECT_FALSE(archive.ErrorMessage().IsEmpty());
    // A directory is no archive either, and says why.
    EXPECT_EQ(archive.OpenArchive(W(m_dir.Path())), kArchiveNone);
}

// A failed open after a good one leaves nothing of the old archive.
TEST_F(ArchiveModel, FailureLeavesNoEntries) {
    TTarMember m;
    m.name = "kept";
    CArchive archive;
    ASSERT_EQ(archive.OpenArchive(W(Write("g.tar", TarMember(m) + TarEnd()))), kArchiveTar);
    ASSERT_EQ(archive.Entries().Count(), 1);
    // "PK\3\4" followed by 40 filler bytes has no central directory. The failed open reports that,
    // clears the single entry kept from g.tar and leaves the archive closed.
    EXPECT_EQ(
        archive.OpenArchive(W(Write("bad.zip", std::string("PK\3\4") + std::string(40, 'x')))),
        kArchiveNone);
    EXPECT_STREQ(archive.ErrorMessage().Text(), "Central directory not found in");
    EXPECT_EQ(archive.Entries().Count(), 0);
    EXPECT_FALSE(archive.IsOpen());
}

// What a panel gets for members: modes made up where the format has none,
// PC bits kept, hidden names, unknown sizes as 0.
TEST(ArchivePanelEntries, FromMembers) {
    struct TCase {
        const wchar_t* stored;
        uint32_t attributes;
        uint32_t mode;
        uint64_t size;
        uint16_t wantAttributes;
        uint16_t wantMode;
        uint64_t wantSize;
    } cases[] = {
        {L"plain.txt", 0, 0, 10, 0, 0100644, 10},
        {L"dir/", 0, 0, 0, kAttrDirectory, 0040755, 0},
        {L"script", 0, 0100750, 5, 0, 0100750, 5},
        {L".hidden", 0x01 | 0x20, 0, 1, kAttrHidden | kAttrReadOnly | kAttrArchive, 0100644, 1},
        {L"stream.bz2", 0, 0, kUnknownSize, 0, 0100644, 0},
    };
    // A mode of zero becomes 0100644 for files and 0040755 for directories, while a given mode is
    // kept as it is. The PC bits 0x01 and 0x20 map to read-only and archive, and the leading dot
    // adds hidden. kUnknownSize reaches the panel as 0.
    for (const TCase& c : cases) {
        ArchiveEntryStore store;
        TArchiveMember m = Member(c.stored, c.attributes);
        m.mode = c.mode;
        m.size = c.size;
        m.mtimeSec = 1234567890;
        // 70000 is above 65535, so the check on owner shows the value is carried without being cut
        // to 16 bits.
        m.owner = 70000;
        const TArchiveEntry* member = store.Add(m);
        ASSERT_NE(member, nullptr);
        const EntryPtr e = MakePanelEntry(*member);
        EXPECT_EQ(e->attrib, c.wantAttributes) << Utf8(c.stored);
        EXPECT_EQ(e->mode, c.wantMode) << Utf8(c.stored);
        EXPECT_EQ(e->size, c.wantSize) << Utf8(c.stored);
        EXPECT_EQ(e->mtimeSec, 1234567890);
        EXPECT_EQ(e->owner, 70000u);
    }
    ArchiveEntryStore store;
    // A link member gets only kAttrLink and a made-up mode of 0120777.
    TArchiveMember link = Member(L"l");
    link.hasLink = true;
    link.linkTarget = L"target";
    const EntryPtr e = MakePanelEntry(*store.Add(link));
    EXPECT_EQ(e->attrib, kAttrLink);
    EXPECT_EQ(e->mode, 0120777);
}

// Climbing names reach the panel as plain names it cannot enter, and a
// member stored as ".." never poses as the way out.
TEST_F(ArchiveModel, PanelNeverEntersClimbingNames) {
    TTarMember up;
    up.name = "../";
    up.type = '5';
    TTarMember climb;
    climb.name = "../outside/";
    climb.type = '5';
    TTarMember inner;
    inner.name = "in/file";
    // The archive holds a "../" directory, a "../outside/" directory and "in/file", whose "in"
    // directory is implied.
    const std::string path =
        Write("climb.tar", TarMember(up) + TarMember(climb) + TarMember(inner) + TarEnd());
    CArchive archive;
    ASSERT_EQ(archive.OpenArchive(W(path)), kArchiveTar);
    std::vector<EntryPtr> entries;
    ASSERT_TRUE(ListArchiveDirectory(archive, Westring(), entries));
    std::map<std::string, uint16_t> shown;
    for (const EntryPtr& e : entries)
        shown[Westring(e->name).ToUtf8().Text()] = e->attrib;
    // Two names are shown: "../" yields no ".." entry, "../outside" lacks the directory bit so it
    // cannot be entered, and "in" is a directory.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.count(".."), 0u);
    EXPECT_EQ(shown.at("../outside") & kAttrDirectory, 0);
    EXPECT_NE(shown.at("in") & kAttrDirectory, 0);
    // Listing a path the archive does not have returns false.
    EXPECT_FALSE(ListArchiveDirectory(archive, Westring(L"missing"), entries));
}
