// The pure parts: rename masks, the destination check and per-entry
// destination, byte-path normalisation, description lines, the progress
// line's texts and the error box table.
#include "fileops/byte_path.h"
#include "fileops/copy_progress.h"
#include "fileops/descriptions.h"
#include "fileops/destination.h"
#include "fileops/file_op_context.h"
#include "fileops_test_support.h"

#include <cerrno>

namespace {

// As the rows show, each '*' copies source characters up to the next dot and '?' copies one
// character, not one byte. A dot in the mask moves the source past its next dot, and other mask
// characters are inserted without consuming source. Example: "?x*" on "abc.d" copies 'a', adds
// 'x', then copies "bc".
TEST(RenameMask, Table) {
    const struct {
        const char* mask;
        const char* name;
        const char* out;
    } cases[] = {
        {"*.bak", "notes.txt", "notes.bak"},
        {"*.*", "a.b.c", "a.b"},
        {"*.*", "README", "README"},
        {"*.", "README", "README."},
        {"?x*", "abc.d", "axbc"},
        {"new_*.*", "old.txt", "new_old.txt"},
        {"*", "a.b", "a"},
        {"???.*", "\xc3\xa9t\xc3\xa9s.txt", "\xc3\xa9t\xc3\xa9.txt"}, // characters, not bytes
        {"?*", "\xff\xfe", "\xff\xfe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyRenameMask(c.mask, c.name), c.out) << c.mask << " " << c.name;
    // The result is capped at 2048 bytes, although the mask has 3000 literal characters.
    EXPECT_EQ(ApplyRenameMask(std::string(3000, 'x'), "a").size(), 2048u);
}

// NormalizePath resolves the text against the base without touching the disk. It drops "." and
// empty parts, lets ".." remove one component but never climb above "/", strips a trailing slash,
// ignores the base for absolute text and passes non-UTF-8 bytes through.
TEST(BytePath, Normalise) {
    const struct {
        const char* base;
        const char* text;
        const char* out;
    } cases[] = {
        {"/home/u", "docs", "/home/u/docs"}, {"/home/u", "../v//w/./", "/home/v/w"},
        {"/home/u", "/abs/../x", "/x"},      {"/", "..", "/"},
        {"/a", "b\xff", "/a/b\xff"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(NormalizePath(c.base, c.text, out)) << c.text;
        EXPECT_EQ(out, c.out);
    }
    std::string out;
    // Empty text is rejected rather than resolving to the base.
    EXPECT_FALSE(NormalizePath("/", "", out));
    // DirOf and NameOf ignore a trailing slash, and the parent of a top-level entry is "/".
    EXPECT_EQ(DirOf("/a/b/"), "/a");
    EXPECT_EQ(NameOf("/a/b/"), "b");
    EXPECT_EQ(DirOf("/a"), "/");
}

// ParseDestination judges the typed text against the item count, and DestinationFor then gives one
// entry's path. An existing directory gets the entry's name appended, and a mask renames relative
// to the base. A missing name is a new name only for one item, while an existing file or fifo is
// the target whatever the count. A trailing slash or a mask on a missing directory gives
// DirectoryMissing; a missing parent without a mask gives NotAValidDirectory.
TEST(Destination, CheckAndPerEntryName) {
    TTempTree tree;
    tree.Dir("src");
    tree.Dir("dir");
    tree.File("file", "x");
    tree.Fifo("pipe");
    IFileSystem& fs = RealFileSystem();
    const std::string base = tree.Path("src");
    const std::string entry = tree.Path("src/notes.txt");
    const struct {
        const char* text;
        int items;
        DestinationCheck check;
        const char* result; // for entry, relative to the tree
    } cases[] = {
        {"../dir", 2, DestinationCheck::Ok, "dir/notes.txt"},
        {"../dir/", 1, DestinationCheck::Ok, "dir/notes.txt"},
        {"../dir/*.bak", 2, DestinationCheck::Ok, "dir/notes.bak"},
        {"*.bak", 2, DestinationCheck::Ok, "src/notes.bak"},
        {"../new", 1, DestinationCheck::Ok, "new"},
        {"../file", 1, DestinationCheck::Ok, "file"},
        {"../pipe", 3, DestinationCheck::Ok, "pipe"},
        {"../new", 2, DestinationCheck::NotAValidDirectory, ""},
        {"../new/", 1, DestinationCheck::DirectoryMissing, ""},
        {"../nodir/x", 1, DestinationCheck::NotAValidDirectory, ""},
        {"../nodir/*.x", 1, DestinationCheck::DirectoryMissing, ""},
        {"", 1, DestinationCheck::InvalidPath, ""},
    };
    for (const auto& c : cases) {
        TDestination d;
        EXPECT_EQ(ParseDestination(fs, base, c.text, c.items, d), c.check) << c.text;
        if (c.check == DestinationCheck::Ok) {
            EXPECT_EQ(DestinationFor(fs, d, entry), tree.Path(c.result)) << c.text;
        }
    }
    // A directory renamed to its own name is that name, not a place in it.
    TDestination d;
    ASSERT_EQ(ParseDestination(fs, tree.Root(), "dir", 1, d), DestinationCheck::Ok);
    EXPECT_EQ(DestinationFor(fs, d, tree.Path("dir")), tree.Path("dir"));
}

// descript.ion lines hold a name followed by text, with a quoted name allowing spaces, and CRLF
// lines are read. Move carries a description to the new directory, Copy duplicates it under the
// new name, and Remove drops it. Nothing is written until Flush.
TEST(Descriptions, LinesTravelAndQuotedNamesSurvive) {
    TTempTree tree;
    tree.Dir("a");
    tree.Dir("b");
    tree.File("a/descript.ion",
              "plain First file\r\n\"with space.txt\" Second one\r\n\"broken line\r\n");
    CDescriptions d(RealFileSystem());
    EXPECT_EQ(d.Get(tree.Path("a"), "with space.txt"), "Second one");
    d.Move(tree.Path("a/with space.txt"), tree.Path("b/with space.txt"));
    d.Copy(tree.Path("a/plain"), tree.Path("b/renamed"));
    d.Remove(tree.Path("a"), "plain");
    ASSERT_EQ(d.Flush(), 0);
    EXPECT_EQ(tree.Read("a/descript.ion"), "\"broken line\r\n") << "unparsed lines kept";
    // Lines reach b in the order of the operations and are written with "\n" endings.
    EXPECT_EQ(tree.Read("b/descript.ion"), "\"with space.txt\" Second one\nrenamed First file\n");
    // The last line going takes the file with it.
    d.Set(tree.Path("b"), "x", "y");
    d.Remove(tree.Path("b"), "x");
    d.Remove(tree.Path("b"), "with space.txt");
    d.Remove(tree.Path("b"), "renamed");
    ASSERT_EQ(d.Flush(), 0);
    // Removing the last description deletes descript.ion rather than leaving an empty file.
    EXPECT_FALSE(tree.Exists("b/descript.ion"));
}

// An injected ENOSPC on write is returned by Flush. The directory then holds only the old file
// with its old line, and nothing else is left beside it.
TEST(Descriptions, FailedWriteKeepsTheOldFile) {
    TTempTree tree;
    tree.File("descript.ion", "a old\n");
    CFaultFs fs;
    fs.faults.push_back({FsCall::Write, "", ENOSPC});
    CDescriptions d(fs);
    d.Set(tree.Root(), "b", "new");
    EXPECT_EQ(d.Flush(), ENOSPC);
    EXPECT_EQ(Snapshot(tree.Root()),
              (std::map<std::string, std::string>{{"descript.ion", "f:a old\n"}}));
}

// FormatDuration drops fractions (59.9 gives 0:59), shows hours from 3600 and does not wrap at 24:
// 90061 is 25 h 1 min 1 s. FormatRate right-aligns in 7 columns and divides by 1024 while the
// number exceeds seven digits. So 10000000/1024 gives 9765K, and 20e9 goes on to 19073M.
TEST(ProgressTexts, DurationsRatesAndBar) {
    EXPECT_EQ(FormatDuration(0), "0:00");
    EXPECT_EQ(FormatDuration(59.9), "0:59");
    EXPECT_EQ(FormatDuration(3599), "59:59");
    EXPECT_EQ(FormatDuration(3600), "1:00:00");
    EXPECT_EQ(FormatDuration(90061), "25:01:01");
    EXPECT_EQ(FormatRate(999), "    999");
    EXPECT_EQ(FormatRate(9999999), "9999999");
    EXPECT_EQ(FormatRate(10000000), "  9765K");
    EXPECT_EQ(FormatRate(20e9), " 19073M");
    // No status line appears before any bytes are done. 1000 bytes in 10 s gives 100 B/s, so the
    // 3000 remaining bytes take 30 s.
    EXPECT_EQ(ProgressStatusLine(2, 0, 100), "");
    EXPECT_EQ(ProgressStatusLine(10, 1000, 4000), "Time: 0:10  BPS:     100  ETA: 0:30");
    // The bar length is done*width/total, truncated: 1*41/2 gives 20. It is clamped to the width
    // when done exceeds total and is 0 when total is 0. The last row is one third of 40, 13,
    // although done*width would not fit in 64 bits.
    EXPECT_EQ(ProgressBarLength(1, 2, 41), 20);
    EXPECT_EQ(ProgressBarLength(5, 2, 41), 41);
    EXPECT_EQ(ProgressBarLength(5, 0, 41), 0);
    EXPECT_EQ(ProgressBarLength(uint64_t(1) << 62, uint64_t(3) << 62, 40), 13) << "no overflow";
}

// Pauses nest. The clock stops at the first Pause and restarts only after the matching last
// Resume, and Elapsed leaves paused time out: 5 s before the pause plus 3 s after it gives 8.
TEST(ProgressTexts, PausedTimeIsNotCounted) {
    double now = 100;
    TCopyProgress p([&now] { return now; });
    p.StartClock();
    now = 105;
    p.Pause();
    now = 200; // a question stood open
    EXPECT_DOUBLE_EQ(p.Elapsed(), 5);
    p.Pause(); // an error box on top of it
    p.Resume();
    EXPECT_TRUE(p.Paused());
    p.Resume();
    now = 203;
    EXPECT_DOUBLE_EQ(p.Elapsed(), 8);
}

// ErrorBoxText maps an errno code to the message, the buttons and whether the box names the
// destination.
TEST(ErrorBox, TableOfMessages) {
    const struct {
        int code;
        const char* text;
        uint8_t buttons;
        bool destination;
    } cases[] = {
        {ENOTDIR, "Path not found", kMbOkCancel, true},
        {EIO, "Error reading disk", kMbRetrySkipCancel, false},
        {EACCES, "Access Denied", kMbRetrySkipCancel, false},
        {ENOENT, "File not found", kMbOkCancel, false},
        {ENOSPC, "No room for", kMbRetrySkipCancel, false},
        {EROFS, "Disk write protected, cannot write", kMbRetrySkipCancel, false},
        {ENAMETOOLONG, "Name too long", kMbOkCancel, true},
        {kOpDriveNotReady, "Drive not ready", kMbRetrySkipCancel, false},
        {EEXIST, "File exists", kMbRetrySkipCancel, false},
    };
    for (const auto& c : cases) {
        const TErrorBoxText box = ErrorBoxText(c.code);
        EXPECT_EQ(Utf8(box.message), c.text);
        EXPECT_EQ(box.buttons, c.buttons) << c.text;
        EXPECT_EQ(box.namesDestination, c.destination) << c.text;
    }
    // AskAboutError records "message|path". The path is the destination when the box names one and
    // it is given, otherwise the source. The scripted 'y' on an Ok/Cancel box returns Skip, and 27
    // (Escape) returns Cancel.
    CScriptedUi ui;
    TFileOpContext ctx(RealFileSystem(), ui);
    ui.answers = {'R', 'y', 27};
    EXPECT_EQ(AskAboutError(ctx, ENAMETOOLONG, "/s", "/d"), ErrorChoice::Retry);
    EXPECT_EQ(AskAboutError(ctx, ENAMETOOLONG, "/s"), ErrorChoice::Skip);
    EXPECT_EQ(AskAboutError(ctx, EIO, "/s", "/d"), ErrorChoice::Cancel);
    EXPECT_EQ(ui.asked, (std::vector<std::string>{"Name too long|/d", "Name too long|/s",
                                                  "Error reading disk|/s"}));
}

} // namespace

namespace {

// descript.ion cannot be opened for reading. Flush still returns 0, but the queued Set and Remove
// are not applied, and the existing line stays.
TEST(Descriptions, FileThatCannotBeReadIsNeverWrittenOver) {
    TTempTree tree;
    tree.File("descript.ion", "a keep me\n");
    CFaultFs fs;
    fs.faults.push_back({FsCall::OpenRead, "descript.ion", EACCES});
    CDescriptions d(fs);
    d.Set(tree.Root(), "b", "new");
    d.Remove(tree.Root(), "a");
    EXPECT_EQ(d.Flush(), 0);
    EXPECT_EQ(tree.Read("descript.ion"), "a keep me\n");
}

// Representable rejects names that start with a quote, contain a space together with a quote,
// contain a newline or are empty. It also rejects text with a newline. Every accepted pair must
// round-trip through FormatLine and ParseLine.
TEST(Descriptions, NamesNoLineCanCarryAreLeftOut) {
    const struct {
        const char* name;
        const char* text;
        bool ok;
    } cases[] = {
        {"plain", "text", true},       {"with space", "text", true},
        {"quote\"inside", "t", true},  {"\"leading", "t", false},
        {"space \"quote", "t", false}, {"new\nline", "t", false},
        {"name", "two\nlines", false}, {"", "t", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDescriptions::Representable(c.name, c.text), c.ok) << c.name;
        if (!c.ok) continue;
        std::string name, text;
        ASSERT_TRUE(
            CDescriptions::ParseLine(CDescriptions::FormatLine(c.name, c.text), name, text));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(text, c.text);
    }
    TTempTree tree;
    CDescriptions d(RealFileSystem());
    // A name that cannot be represented is left out by Set, so Flush has nothing to write and
    // creates no file.
    d.Set(tree.Root(), "new\nline", "x");
    EXPECT_EQ(d.Flush(), 0);
    EXPECT_FALSE(tree.Exists("descript.ion"));
}

} // namespace
