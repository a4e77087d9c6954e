// Directory search and the panel's re-read against a real temporary tree.
#include "panels/dir_search.h"
#include "panels/panel.h"

#include "foundation/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Keeps each shown message as UTF-8 so it can be compared with strerror.
class CRecordingEvents : public IPanelEvents {
public:
    void ShowMessage(const Westring& text) override { messages.push_back(text.ToUtf8().Text()); }
    std::vector<std::string> messages;
};

// Stands in for the directory tree. It knows a size only for the fixture's sub and records the
// last DirectoryRead call. subdirCount starts at -1, so a panel that never reports leaves a value
// no scan can give.
class CFakeTree : public IPanelTreeLink {
public:
    int64_t DirectorySize(const Westring& path) override {
        // Exact spelling: Estring's own == ignores case.
        return std::string(path.ToUtf8().Text()) == dir + "/sub" ? 4242 : -1;
    }
    void DirectoryRead(const Westring& d, const FnStringCollection& subdirs,
                       uint64_t totalSize) override {
        lastDir = d.ToUtf8().Text();
        total = totalSize;
        subdirCount = subdirs.Count();
    }
    std::string dir;
    std::string lastDir;
    uint64_t total = 0;
    int subdirCount = -1;
};

// Each test gets a fresh directory under /tmp with files of 100, 7, 5 and 1000 bytes, one of them
// hidden, and the directories sub and Docs. There are also three links: to sub, to alpha.txt and
// to a name that does not exist. The global options are saved first and restored on teardown.
class PanelReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Options();
        char tmpl[] = "/tmp/ox-panel-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        Write("alpha.txt", 100);
        Write("Read.Me", 7);
        Write(".profile", 5);
        Write("big.dat", 1000);
        ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_dir + "/Docs").c_str(), 0755), 0);
        ASSERT_EQ(symlink("sub", (m_dir + "/dirlink").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", (m_dir + "/dangling").c_str()), 0);
        ASSERT_EQ(symlink("alpha.txt", (m_dir + "/filelink").c_str()), 0);
    }
    void TearDown() override {
        Options() = m_saved;
        // One test leaves locked at mode 0000, which rm -rf run without root could not clear.
        // Where locked does not exist, the chmod fails and its result is ignored.
        chmod((m_dir + "/locked").c_str(), 0755);
        const std::string cmd = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // Creates or truncates the file and fills it with size bytes of 'x'. The mode passes through
    // the process umask, so a test that needs exact bits calls chmod afterwards.
    void Write(const char* name, size_t size, mode_t mode = 0644) {
        const std::string path = m_dir + "/" + name;
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, mode);
        ASSERT_GE(fd, 0);
        const std::string data(size, 'x');
        ASSERT_EQ(write(fd, data.data(), size), static_cast<ssize_t>(size));
        close(fd);
    }
    Westring Dir() const { return Westring(m_dir.c_str()); }
    // Names in panel order, joined with single spaces.
    static std::string Names(const CPanel& p) {
        std::string out;
        for (int i = 0; i < p.Count(); ++i) {
            if (!out.empty()) out += ' ';
            out += Westring(p.At(i)->name).ToUtf8().Text();
        }
        return out;
    }
    // An exact, case-sensitive lookup; nullptr when no entry has the name.
    static const entry* Find(const CPanel& p, const wchar_t* name) {
        for (int i = 0; i < p.Count(); ++i)
            if (wcscmp(p.At(i)->name, name) == 0) return p.At(i);
        return nullptr;
    }

    TOptions m_saved;
    std::string m_dir;
};

// kSearchNoDirectories leaves out real directories and the dot entries but keeps links to
// directories and the hidden .profile. The loop ends when Next gives kNoMoreNames.
TEST_F(PanelReadTest, SearchFlagsAndLinkAttributes) {
    CDirSearch search;
    std::vector<std::string> names;
    for (int rc = search.Start(Dir() + L"/*", kSearchNoDirectories); rc == 0; rc = search.Next())
        names.push_back(Westring(search.Result()->name).ToUtf8().Text());
    EXPECT_EQ(search.LastError(), kNoMoreNames);
    // No directories (so neither "." nor ".."), hidden names included, and
    // links to directories count as links.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".profile", "Read.Me", "alpha.txt", "big.dat",
                                               "dangling", "dirlink", "filelink"}));
    names.clear();
    // With kSearchDirectories the expected list has Docs and sub, but neither the dot entries nor
    // .profile.
    for (int rc = search.Start(Dir() + L"/*", kSearchDirectories); rc == 0; rc = search.Next())
        names.push_back(Westring(search.Result()->name).ToUtf8().Text());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Docs", "Read.Me", "alpha.txt", "big.dat",
                                               "dangling", "dirlink", "filelink", "sub"}));

    // A link to a directory carries the link and directory bits and size 0. A dangling link
    // carries the broken-link bit and the link's own lstat size and time. A link to a file takes
    // its target's 100 bytes.
    EntryPtr e;
    ASSERT_EQ(FindFileEntry(Dir() + L"/dirlink", e), 0);
    EXPECT_EQ(e->attrib & (kAttrLink | kAttrDirectory | kAttrBrokenLink),
              kAttrLink | kAttrDirectory);
    EXPECT_EQ(e->size, 0u);
    ASSERT_EQ(FindFileEntry(Dir() + L"/dangling", e), 0);
    EXPECT_EQ(e->attrib & (kAttrLink | kAttrBrokenLink | kAttrDirectory),
              kAttrLink | kAttrBrokenLink);
    struct stat own;
    ASSERT_EQ(lstat((m_dir + "/dangling").c_str(), &own), 0);
    EXPECT_EQ(e->size, static_cast<uint64_t>(own.st_size)); // the link's own size
    EXPECT_EQ(e->mtimeSec, own.st_mtim.tv_sec);
    ASSERT_EQ(FindFileEntry(Dir() + L"/filelink", e), 0);
    EXPECT_EQ(e->size, 100u); // the target's size
    ASSERT_EQ(FindFileEntry(Dir() + L"/.profile", e), 0);
    EXPECT_TRUE(e->attrib & kAttrHidden);
    EXPECT_EQ(e->cached[0], -1);

    // Directories only, and the mask.
    names.clear();
    // kSearchTree lists directories only, with the dot entries, and the link to sub is not among
    // them.
    for (int rc = search.Start(Dir() + L"/*", kSearchTree); rc == 0; rc = search.Next())
        names.push_back(Westring(search.Result()->name).ToUtf8().Text());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "Docs", "sub"}));
    EXPECT_EQ(search.Start(Dir() + L"/a?pha.*", kSearchEverything), 0);
    EXPECT_STREQ(Westring(search.Result()->name).ToUtf8().Text(), "alpha.txt");
    EXPECT_EQ(search.Next(), kNoMoreNames);
    EXPECT_EQ(search.Start(Dir() + L"/ALPHA.TXT", kSearchEverything), kNoMoreNames); // case counts
    EXPECT_EQ(search.Start(Dir() + L"/alpha.txt/*", kSearchEverything), ENOTDIR);
}

// The read-only bit follows the permission class that applies to the process: the owner bits if it
// owns the file, else the group bits if the group is its own, else the other bits. So 0620 with a
// foreign group is read-only, while 0602 is not.
TEST_F(PanelReadTest, ReadOnlyFollowsTheProcessIds) {
    // Owner and group of each file are the process's own unless changed.
    struct Case {
        const char* name;
        mode_t mode;
        bool foreignOwner;
        bool foreignGroup;
        bool readOnly;
    };
    const Case cases[] = {
        {"own-rw", 0644, false, false, false},
        {"own-ro", 0444, false, false, true},
        {"others-write", 0602, true, true, false},
        {"group-write", 0660, true, false, false},
        {"foreign-group-write", 0620, true, true, true},
        {"foreign-owner-write", 0644, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, 1, c.mode);
        // chmod after Write, so the umask cannot clear bits a case needs.
        ASSERT_EQ(chmod((m_dir + "/" + c.name).c_str(), c.mode), 0);
        if (c.foreignOwner || c.foreignGroup) {
            if (geteuid() != 0) continue; // only the superuser can give files away
            // 65534 takes the foreign side of owner or group; the other side stays the process's
            // own id.
            ASSERT_EQ(chown((m_dir + "/" + c.name).c_str(), c.foreignOwner ? 65534 : geteuid(),
                            c.foreignGroup ? 65534 : getegid()),
                      0);
        }
        EntryPtr e;
        ASSERT_EQ(FindFileEntry(Dir() + L"/" + Westring(c.name), e), 0);
        EXPECT_EQ((e->attrib & kAttrReadOnly) != 0, c.readOnly);
    }
}

// Directories come first, the link to sub among them, then files. Within each group the order
// ignores case, so it runs dirlink, Docs, sub, and Read.Me comes last.
TEST_F(PanelReadTest, HiddenFilesParentAndGroups) {
    Options().Hidden = false;
    CPanel panel;
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_EQ(Names(panel), ".. dirlink Docs sub alpha.txt big.dat dangling filelink Read.Me");
    Options().Hidden = true;
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_EQ(Names(panel),
              ".. dirlink Docs sub .profile alpha.txt big.dat dangling filelink Read.Me");
    EXPECT_EQ(Find(panel, L"..")->groupKey, kGroupParent);
    EXPECT_EQ(Find(panel, L".profile")->groupKey, kGroupHidden);
    EXPECT_EQ(Find(panel, L"sub")->groupKey, kGroupDirectory);
    EXPECT_FALSE(panel.FsType().IsEmpty());

    // The root directory lists neither "." nor "..".
    CPanel root;
    EXPECT_EQ(root.Reread(L"/"), 0);
    EXPECT_EQ(Find(root, L".."), nullptr);
    EXPECT_EQ(Find(root, L"."), nullptr);
}

TEST_F(PanelReadTest, EmptyDirectoryShowsOnlyParent) {
    ASSERT_EQ(mkdir((m_dir + "/empty").c_str(), 0755), 0);
    CPanel panel;
    EXPECT_EQ(panel.Reread(Dir() + L"/empty"), 0);
    EXPECT_EQ(Names(panel), "..");
}

// Only alpha.txt passes *.txt, but the directories stay. The total given to the tree is 1112:
// every regular file, the hidden and filtered ones too, while filelink's 100 bytes are not counted
// again.
TEST_F(PanelReadTest, FilterDropsFilesButTheTotalCountsThem) {
    CFakeTree tree;
    tree.dir = m_dir;
    CPanel panel;
    panel.SetTreeLink(&tree);
    ASSERT_TRUE(panel.SetFilter(L"*.txt"));
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_EQ(Names(panel), ".. dirlink Docs sub alpha.txt");
    // Every regular file, filtered or hidden, counts; links do not.
    EXPECT_EQ(tree.total, 100u + 7u + 5u + 1000u);
    EXPECT_EQ(tree.lastDir, m_dir);
    EXPECT_EQ(tree.subdirCount, 3); // Docs, sub and the link to a directory, as a scan finds
    // sub's size comes from the tree and is marked sizeFromTree. The tree answers -1 for Docs, so
    // Docs is not marked.
    EXPECT_EQ(Find(panel, L"sub")->size, 4242u);
    EXPECT_EQ(Find(panel, L"sub")->sizeFromTree, 1);
    EXPECT_EQ(Find(panel, L"Docs")->sizeFromTree, 0);
    // Names that differ only in case are two directories for the tree.
    ASSERT_EQ(mkdir((m_dir + "/docs").c_str(), 0755), 0);
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_EQ(tree.subdirCount, 4);
}

// A first panel learns this disk's file-system type, so CaseFilter can name it and the conversion
// applies here: directories in capitals, files in lower case, ".." unchanged.
TEST_F(PanelReadTest, CaseFilterConvertsNames) {
    CPanel probe;
    ASSERT_EQ(probe.Reread(Dir()), 0);
    Options().CaseFilter = Estring("vfat ") + probe.FsType().ToUtf8();
    CFakeTree tree;
    tree.dir = m_dir;
    CPanel panel;
    panel.SetTreeLink(&tree);
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_NE(Find(panel, L"DOCS"), nullptr);
    EXPECT_NE(Find(panel, L"read.me"), nullptr);
    EXPECT_NE(Find(panel, L".."), nullptr);
    // The tree is asked by the name on disk, not the converted one.
    ASSERT_NE(Find(panel, L"SUB"), nullptr);
    EXPECT_EQ(Find(panel, L"SUB")->size, 4242u);
}

// alpha.txt and big.dat are tagged, 100 + 1000 bytes, and Read.Me is marked. The totals are set by
// hand to match.
TEST_F(PanelReadTest, RefreshKeepsTagsAndCursorByName) {
    CPanel panel;
    ASSERT_EQ(panel.Reread(Dir()), 0);
    entry* alpha = const_cast<entry*>(Find(panel, L"alpha.txt"));
    entry* big = const_cast<entry*>(Find(panel, L"big.dat"));
    entry* readMe = const_cast<entry*>(Find(panel, L"Read.Me"));
    alpha->tagged = 1;
    big->tagged = 1;
    readMe->mark = 1;
    panel.SetTagTotals(2, 1100);
    panel.SetCursor(panel.IndexOf(L"big.dat"));

    // A new file sorts in before the cursor's entry; one tagged file goes.
    Write("aardvark", 3);
    ASSERT_EQ(unlink((m_dir + "/alpha.txt").c_str()), 0);
    // Tags and marks carry over by name. With alpha.txt gone, the totals come out as 1 entry and
    // 1000 bytes, counted from the entries that remain.
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_EQ(panel.TaggedCount(), 1);
    EXPECT_EQ(panel.TaggedSize(), 1000u);
    EXPECT_EQ(Find(panel, L"big.dat")->tagged, 1);
    EXPECT_EQ(Find(panel, L"aardvark")->tagged, 0);
    EXPECT_EQ(Find(panel, L"Read.Me")->mark, 1);
    EXPECT_STREQ(Westring(panel.At(panel.Cursor())->name).ToUtf8().Text(), "big.dat");

    // When the cursor's name disappears, the index stays (or goes to 0).
    ASSERT_EQ(unlink((m_dir + "/big.dat").c_str()), 0);
    const int before = panel.Cursor();
    EXPECT_EQ(panel.Reread(Dir()), 0);
    EXPECT_EQ(panel.Cursor(), before < panel.Count() ? before : 0);
}

// Entering sub puts the cursor at 0. Coming back to the parent puts it on sub again, the name that
// was left.
TEST_F(PanelReadTest, ParentRestoresTheRememberedPosition) {
    CPanel panel;
    ASSERT_EQ(panel.Reread(Dir()), 0);
    panel.SetCursor(panel.IndexOf(L"sub"));
    ASSERT_EQ(panel.Reread(Dir() + L"/sub"), 0);
    EXPECT_EQ(panel.Cursor(), 0);
    ASSERT_EQ(panel.Reread(Dir()), 0);
    EXPECT_STREQ(Westring(panel.At(panel.Cursor())->name).ToUtf8().Text(), "sub");
}

TEST_F(PanelReadTest, ErrorsThatGoToTheParent) {
    CRecordingEvents events;
    CPanel panel;
    panel.SetEvents(&events);
    // A file is not a directory: message, then the parent is shown.
    EXPECT_EQ(panel.Reread(Dir() + L"/alpha.txt"), 0);
    EXPECT_STREQ(panel.Directory().ToUtf8().Text(), m_dir.c_str());
    ASSERT_EQ(events.messages.size(), 1u);
    EXPECT_EQ(events.messages[0], strerror(ENOTDIR));

    // A name too long fails even for the superuser.
    std::wstring longName(5000, L'n');
    events.messages.clear();
    EXPECT_EQ(panel.Reread(Dir() + L"/" + longName.c_str()), 0);
    EXPECT_STREQ(panel.Directory().ToUtf8().Text(), m_dir.c_str());
    ASSERT_FALSE(events.messages.empty());
    EXPECT_EQ(events.messages[0], strerror(ENAMETOOLONG));

    // Other errors are remembered for the status line.
    events.messages.clear();
    // A missing directory is returned as ENOENT and kept in ReadError, and one message is still
    // shown.
    EXPECT_EQ(panel.Reread(Dir() + L"/missing"), ENOENT);
    EXPECT_EQ(panel.ReadError(), ENOENT);
    EXPECT_EQ(events.messages.size(), 1u);
}

// Reads `locked` (mode 0000) below the fixture and reports what happened as
// an exit code: 0 when the panel went up with one EACCES message.
int ReadLockedDirectory(const std::string& dir) {
    CRecordingEvents events;
    CPanel panel;
    panel.SetEvents(&events);
    if (panel.Reread(Westring(dir.c_str()) + L"/locked") != 0) return 10;
    if (panel.Directory().ToUtf8() != Estring(dir.c_str())) return 11;
    if (events.messages.size() != 1 || events.messages[0] != strerror(EACCES)) return 12;
    return 0;
}

// Without root, mode 0000 already refuses access, so the check runs in this process.
TEST_F(PanelReadTest, UnreadableDirectoryGoesUp) {
    ASSERT_EQ(mkdir((m_dir + "/locked").c_str(), 0000), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(ReadLockedDirectory(m_dir), 0);
        return;
    }
    // The superuser passes every access check: read as "nobody" in a child.
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The groups and group id are dropped before the user id, because once setuid has moved to
        // a non-root id the process could no longer change them. _exit ends the child at once,
        // skipping the test framework's exit handling.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(20);
        _exit(ReadLockedDirectory(m_dir));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails here rather than being read as an exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: wrong result, 11: did not go up, 12: message";
}

// Changing the sort mode keeps the cursor on big.dat and stores the mode in Options().LeftSort. By
// size, big.dat, the 1000-byte file, is the entry right after sub.
TEST_F(PanelReadTest, SortModeKeepsTheCursorAndLinkTargetsAreCached) {
    CPanel panel;
    ASSERT_EQ(panel.Reread(Dir()), 0);
    panel.SetCursor(panel.IndexOf(L"big.dat"));
    panel.SetSortMode(kSortSize);
    EXPECT_STREQ(Westring(panel.At(panel.Cursor())->name).ToUtf8().Text(), "big.dat");
    EXPECT_EQ(Options().LeftSort, kSortSize);
    const entry* firstFile = panel.At(panel.IndexOf(L"sub") + 1);
    EXPECT_STREQ(Westring(firstFile->name).ToUtf8().Text(), "big.dat");
    panel.SetSortMode(kSortUnsorted);
    EXPECT_STREQ(Westring(panel.At(panel.Cursor())->name).ToUtf8().Text(), "big.dat");

    // The panel caches link targets: the unlink does not change the answer, and the next Reread
    // empties the cache.
    const Westring link = Dir() + L"/dangling";
    EXPECT_STREQ(panel.LinkTarget(link).ToUtf8().Text(), "nowhere");
    ASSERT_EQ(unlink((m_dir + "/dangling").c_str()), 0);
    EXPECT_STREQ(panel.LinkTarget(link).ToUtf8().Text(), "nowhere"); // cached
    ASSERT_EQ(panel.Reread(Dir()), 0);
    EXPECT_STREQ(panel.LinkTarget(link).ToUtf8().Text(), ""); // emptied by the re-read
}

} // namespace
