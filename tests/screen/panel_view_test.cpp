// A panel drawn on the headless console from a real temporary directory:
// frame, headings and status line, the minimal redraw of a cursor move and
// of a one-line scroll, tagging and quick search through the keys.
#include "screen_kit.h"

#include "console/colours.h"
#include "foundation/options.h"
#include "panels/panel.h"
#include "panels/panel_view.h"
#include "panels/panel_view_listing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Creates a unique directory under the system temp directory and removes the whole tree when the
// test ends, so each test reads only the files it made itself.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "oxpanelXXXXXX").string();
        // mkdtemp replaces the XXXXXX suffix inside tmpl's own buffer and returns null on failure;
        // throwing here stops the fixture before any test runs against an empty path.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        fs::remove_all(path, ec);
    }
    // Overwrites the file with exactly size bytes of 'x', so the Size column a test expects
    // follows directly from it: File("notes.txt", 1234) shows 1234.
    void File(const std::string& name, size_t size) {
        std::ofstream(path / name) << std::string(size, 'x');
    }
};

struct PanelFixture : testing::Test {
    TempDir dir;
    THeadlessScreen screen{80, 25};
    CPanel panel;
    std::unique_ptr<CPanelListing> listing;
    std::unique_ptr<CPanelView> view;

    // Call only after the test has made its files, because Reread reads the directory once here.
    // The view refers to the listing, which refers to the panel, so they are built in that order.
    // An ASSERT failure here returns from Open only, not from the test.
    void Open(int style = kStyleFull) {
        ASSERT_EQ(panel.Reread(Westring(dir.path.string().c_str())), 0);
        listing = std::make_unique<CPanelListing>(panel);
        view = std::make_unique<CPanelView>(screen.Console(), *listing);
        view->SetStyle(style);
        view->SetPlace(0, 0, 40, 23);
        view->SetActive(true);
        view->Draw();
    }
    // Reads the 38 cells inside the frame on the status line.
    std::string Status() { return screen.Text(1, view->StatusLine(), 38); }
    int Index(const wchar_t* name) { return panel.IndexOf(name); }
};

TEST_F(PanelFixture, FrameHeadingsAndEntries) {
    dir.File("notes.txt", 1234);
    fs::create_directory(dir.path / "sub");
    Open();
    EXPECT_EQ(screen.Text(0, 0, 1), "\u2554");
    EXPECT_EQ(screen.Text(39, 22, 1), "\u255D");
    // The directory path is shown in the title with a space on each side.
    EXPECT_TRUE(screen.Find(" " + dir.path.string() + " ")) << screen.Dump();
    // Headings over 13+8+8+6 columns of a 40-wide full panel.
    EXPECT_EQ(screen.Text(1, 1, 38), "    Name     \u2502  Size  \u2502  Date  \u2502 Time ");
    EXPECT_EQ(screen.AttrAt(5, 1), ColourOf(ColourClass::ColumnHeading));
    EXPECT_EQ(screen.Text(1, 2, 22),
              "..           \u2502\u25BAUP-DIR\u25C4"); // 0x10/0x11 as glyphs
    EXPECT_EQ(screen.Text(1, 3, 22), "sub          \u2502\u25BASUBDIR\u25C4");
    EXPECT_EQ(screen.Text(1, 4, 22), "notes.txt    \u2502    1234");
    // The cursor bar on "..", the directory colour below it.
    EXPECT_EQ(screen.AttrAt(1, 2), ColourOf(ColourClass::DirectoryHigh));
    EXPECT_EQ(screen.AttrAt(1, 3), ColourOf(ColourClass::Directories));
    EXPECT_EQ(
        screen.Text(0, 20, 14),
        "\u255F\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500");
    EXPECT_EQ(screen.Text(14, 20, 1), "\u2534");
    // The status line shows the name under the cursor, which starts on "..".
    EXPECT_EQ(Status().substr(0, 2), "..");
}

TEST_F(PanelFixture, CursorMoveRedrawsTwoEntriesAndTheStatusLine) {
    for (int i = 0; i < 5; ++i)
        dir.File("file" + std::to_string(i), 10 + i);
    Open();
    // Drains what the initial Draw queued, so only the redraw caused by the key is counted.
    screen.Frontend().TakeInvalidations();
    ASSERT_EQ(view->HandleKey(Key::Down), PanelKeyResult::Handled);
    const auto rects = screen.Frontend().TakeInvalidations();
    std::set<int> lines;
    for (const TCellRect& r : rects) {
        EXPECT_EQ(r.height, 1);
        lines.insert(r.line);
    }
    // Only the old cursor row (2, ".."), the new one (3) and the status line are redrawn, each one
    // line high; with six entries on screen nothing scrolls.
    EXPECT_EQ(lines, (std::set<int>{2, 3, view->StatusLine()})) << screen.Dump();
    EXPECT_TRUE(screen.Frontend().TakeScrolls().empty());
    EXPECT_EQ(Status().substr(0, 5), "file0");
}

TEST_F(PanelFixture, ScrollingByOneLineDrawsOneNewRow) {
    for (int i = 0; i < 30; ++i)
        dir.File("f" + std::to_string(100 + i), 1);
    Open();
    const int rows = view->Rows();
    ASSERT_EQ(rows, 18);
    view->MoveCursor(rows - 1);
    screen.Frontend().TakeInvalidations();
    screen.Frontend().TakeScrolls();
    ASSERT_EQ(view->HandleKey(Key::Down), PanelKeyResult::Handled);
    // Down moves to entry 18, which is off screen, so the list scrolls one line and FirstVisible
    // goes from 0 to 1.
    EXPECT_EQ(panel.FirstVisible(), 1);
    const auto scrolls = screen.Frontend().TakeScrolls();
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].count, 1);
    std::set<int> lines;
    for (const TCellRect& r : screen.Frontend().TakeInvalidations())
        lines.insert(r.line);
    // Old cursor row (now one higher), the new bottom row and the status line.
    EXPECT_EQ(lines, (std::set<int>{2 + rows - 2, 2 + rows - 1, view->StatusLine()}));
    EXPECT_EQ(screen.Text(1, 2, 4), "f100");
    // Entry i is file f(99 + i), so entry 1 (f100) is now on top and entry 18 (f117) is at the
    // bottom.
    EXPECT_EQ(screen.Text(1, 2 + rows - 1, 4), "f117");
}

TEST_F(PanelFixture, FullDrawScrollsACursorSetFromOutsideIntoView) {
    for (int i = 0; i < 40; ++i)
        dir.File("f" + std::to_string(100 + i), 1);
    Open();
    const int rows = view->Rows();
    // Setting the cursor on the panel bypasses the view. The full redraw must then scroll it into
    // view: f135 is entry 36, and 36 - 18 + 1 = 19 puts it on the bottom row.
    panel.SetCursor(Index(L"f135"));
    view->Invalidate();
    view->Update();
    EXPECT_EQ(panel.FirstVisible(), Index(L"f135") - rows + 1);
    EXPECT_EQ(screen.Text(1, 2 + rows - 1, 4), "f135") << screen.Dump();
    // A file under the cursor uses Highlight; compare DirectoryHigh for ".." in the first test.
    EXPECT_EQ(screen.AttrAt(1, 2 + rows - 1), ColourOf(ColourClass::Highlight));
}

TEST_F(PanelFixture, TaggingShowsTheTotalCentred) {
    dir.File("notes.txt", 1234);
    dir.File("other.txt", 10);
    Open();
    view->MoveCursor(Index(L"notes.txt"));
    // Ins tags the entry and moves the cursor down one, onto other.txt, which sorts after it.
    ASSERT_EQ(view->HandleKey(Key::Ins), PanelKeyResult::Handled);
    EXPECT_EQ(panel.Cursor(), Index(L"other.txt"));
    EXPECT_EQ(panel.TaggedCount(), 1);
    EXPECT_EQ(panel.TaggedSize(), 1234u);
    const std::string body = "1234 bytes in 1 selected file";
    // The body is 29 characters: left = (38 - 29) / 2 = 4 and right = 5, so the odd cell goes to
    // the right.
    const size_t left = (38 - body.size()) / 2;
    EXPECT_EQ(Status(), std::string(left, ' ') + body + std::string(38 - left - body.size(), ' '));
    EXPECT_EQ(screen.AttrAt(1, 2 + Index(L"notes.txt")), ColourOf(ColourClass::Tagged));
    // Invert, then restore the selection from before it.
    view->HandleKey(Key::GreyStar);
    // Inverting untags notes.txt and tags only other.txt (10 bytes); ".." is not tagged.
    // AltGreyPlus then brings back the selection from before the inversion.
    EXPECT_EQ(panel.TaggedCount(), 1);
    EXPECT_EQ(panel.TaggedSize(), 10u);
    view->HandleKey(Key::AltGreyPlus);
    EXPECT_EQ(panel.TaggedCount(), 1);
    EXPECT_EQ(panel.TaggedSize(), 1234u);
    // A right click toggles the entry under the pointer.
    TMouseRecord m;
    m.action = kMouseRightPress;
    // Column 3 is inside the name column, on the row of notes.txt, so the right press untags it.
    // The double click opens that entry and moves the cursor onto it.
    m.column = 3;
    m.line = 2 + Index(L"notes.txt");
    view->HandleMouse(m);
    EXPECT_EQ(panel.TaggedCount(), 0);
    m.action = kMouseLeftDoubleClick;
    EXPECT_EQ(view->HandleMouse(m), PanelKeyResult::Open);
    EXPECT_EQ(panel.Cursor(), Index(L"notes.txt"));
}

TEST_F(PanelFixture, EmptyDirectoryAndLinkTarget) {
    Open();
    // Only ".." is there: its name; after the entry array is empty the text says so.
    EXPECT_EQ(Status().substr(0, 2), "..");
    // A listing with no entries at all, not even "..", shows the empty text. It is placed in the
    // right half, so its inside starts at column 41.
    CEntryListing empty({}, L"/nowhere");
    CPanelView v(screen.Console(), empty);
    v.SetPlace(40, 0, 40, 23);
    v.Draw();
    EXPECT_EQ(screen.Text(41, v.StatusLine(), 18), "Directory is empty");

    // The link is made after Open and its target is written afterwards. Reread() with no argument
    // rereads the same directory, so "cur" now has an index.
    ASSERT_EQ(symlink("notes.txt", (dir.path / "cur").c_str()), 0);
    dir.File("notes.txt", 5);
    ASSERT_EQ(panel.Reread(), 0);
    view->Invalidate();
    view->MoveCursor(Index(L"cur"));
    // Read from column 0, so the frame glyph comes first; the status line shows the link's target
    // after the name.
    EXPECT_EQ(screen.Text(0, view->StatusLine(), 16), "\u2551cur \u00BB notes.txt");
    EXPECT_EQ(screen.Text(1, 2 + Index(L"cur"), 4), "cur@");
}

TEST_F(PanelFixture, QuickSearchThroughTheKeys) {
    for (const char* name : {"Readme", "rc", "read.c", "zz"})
        dir.File(name, 1);
    Open();
    // Alt with a letter starts the quick search with that letter.
    ASSERT_EQ(view->HandleKey('r', Mod::Alt), PanelKeyResult::Handled);
    // StickyAlt (on by default): a plain character continues the search.
    ASSERT_EQ(view->HandleKey('e'), PanelKeyResult::Handled);
    // The first name in panel order that starts with "re", case ignored.
    const int first = std::min(Index(L"Readme"), Index(L"read.c"));
    const int second = std::max(Index(L"Readme"), Index(L"read.c"));
    // "rc" matches "r" but not "re"; its position relative to the second match fixes the order the
    // rest of the test expects.
    ASSERT_LT(Index(L"rc"), second);
    EXPECT_EQ(panel.Cursor(), first);
    EXPECT_EQ(Status().substr(0, 10), "Search: re");
    int column = 0, line = 0;
    ASSERT_TRUE(view->CursorPosition(column, line));
    // Frame at column 0 and text from column 1; "Search: re" is 10 characters, so the caret goes
    // at 1 + 10 = 11.
    EXPECT_EQ(column, 11);
    EXPECT_EQ(line, view->StatusLine());
    // AltDown jumps to the next name that matches the same prefix.
    view->HandleKey(Key::AltDown);
    EXPECT_EQ(panel.Cursor(), second);
    // "req" matches nothing, so the letter is rejected: the cursor stays and the text remains
    // "re".
    view->HandleKey('q');
    EXPECT_EQ(panel.Cursor(), second);
    EXPECT_EQ(view->QuickSearch().Text(), L"re");
    // Esc only ends the search; another key ends it and is left to the caller.
    EXPECT_EQ(view->HandleKey(Key::Esc), PanelKeyResult::Handled);
    EXPECT_FALSE(view->QuickSearchActive());
    EXPECT_EQ(Status().substr(0, 6), second == Index(L"read.c") ? "read.c" : "Readme");
    view->HandleKey('r', Mod::Alt);
    // A key the search does not use ends it and is reported as not handled, so the caller still
    // acts on F5.
    EXPECT_EQ(view->HandleKey(Key::F5), PanelKeyResult::NotHandled);
    EXPECT_FALSE(view->QuickSearchActive());
    // Without a search, plain characters belong to the command line.
    EXPECT_EQ(view->HandleKey('x'), PanelKeyResult::NotHandled);
}

TEST_F(PanelFixture, BriefStyleMovesByColumns) {
    for (int i = 0; i < 40; ++i)
        dir.File("n" + std::to_string(100 + i), 1);
    Open(kStyleBrief);
    const int rows = view->Rows();
    EXPECT_EQ(view->VisibleEntries(), rows * 3);
    view->HandleKey(Key::Right);
    // In brief style, Right moves by one column's worth of rows: from entry 0 to entry rows.
    EXPECT_EQ(panel.Cursor(), rows);
    // A 40-wide brief panel has three 12-cell columns; the third starts with
    // entry 2 * rows ("..", then n100 ...).
    EXPECT_EQ(screen.Text(1 + 12 + 1 + 12 + 1, 2, 4), "n" + std::to_string(100 + 2 * rows - 1));
    view->HandleKey(Key::End);
    // There are 41 entries, so End goes to index 40. The view then scrolls by whole columns, so
    // FirstVisible is a multiple of rows and still shows entry 40.
    EXPECT_EQ(panel.Cursor(), 40);
    EXPECT_LE(panel.FirstVisible(), 40);
    EXPECT_GT(panel.FirstVisible() + view->VisibleEntries(), 40);
    EXPECT_EQ(panel.FirstVisible() % rows, 0);
}

} // namespace
