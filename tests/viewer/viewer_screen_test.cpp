// The viewer on the headless console: what the screen shows after keys.
#include "console/colours.h"
#include "foundation/options.h"
#include "screen_kit.h"
#include "text/search_settings.h"
#include "text/syntax_definition.h"
#include "viewer/view_files.h"
#include "viewer/viewer.h"
#include "viewer/viewer_settings.h"
#include "viewer_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace std::string_literals;

class ViewerScreen : public ::testing::Test {
protected:
    // Settings, options, colours and the syntax file path are globals, so each test starts from
    // their defaults and no test sees another's changes.
    void SetUp() override {
        ViewerSettings() = TViewerSettings{};
        SharedSearch() = TSearchSettings{};
        Options() = TOptions{};
        Colours() = kDefaultColours;
        SetSyntaxFilePath("");
    }
    void TearDown() override { SetSyntaxFilePath(""); }

    // Opens a file written into the temporary directory.
    void Open(const std::string& name, const std::string& bytes, int lines = 25) {
        // A fresh screen of 80 columns and the given rows for each Open; the viewer draws on its
        // console.
        m_screen = std::make_unique<THeadlessScreen>(80, lines);
        m_path = m_dir.Write(name, bytes);
        m_viewer = std::make_unique<CViewer>(m_screen->Console());
        ASSERT_EQ(m_viewer->Open(Westring(m_path.c_str())), 0);
    }
    // Runs the viewer over the keys; stops when they are used up (the
    // screen at that moment, message boxes and all, is kept in m_starved:
    // unwinding takes the boxes away).
    TKeyCode Keys(const std::string& keys) {
        // The keys are queued first; Run takes them until a key makes the viewer return, and that
        // key is returned.
        m_screen->Keys(keys);
        m_starved.clear();
        try {
            return m_viewer->Run();
        } catch (const TKeysExhausted& e) {
            m_starved = e.what();
            return 0;
        }
    }
    // Looks only in the screen saved when the keys ran out, so a message box that was then closed
    // is still found.
    bool Showed(const std::string& text) const { return m_starved.find(text) != std::string::npos; }
    std::string Row(int line) { return m_screen->RowTrimmed(line); }
    // The row above the last: the key bar takes the last row, so at 25 lines the status is row 23
    // and the text has rows 0 to 22.
    std::string Status() { return m_screen->Row(m_screen->Console().Lines() - 2); }
    uint8_t Attr(int column, int line) { return m_screen->AttrAt(column, line); }

    TTempDir m_dir;
    std::unique_ptr<THeadlessScreen> m_screen;
    std::unique_ptr<CViewer> m_viewer;
    std::string m_path;
    std::string m_starved;
};

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

const uint8_t kText = 0x1B; // the default File Viewer colour

// With 25 lines the text has rows 0 to 22, the status line row 23 and the key bar row 24.
TEST_F(ViewerScreen, EmptyFile) {
    Open("empty", "");
    for (int row = 0; row < 23; ++row)
        EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(Status().substr(73), "100.00%");
    EXPECT_EQ(Row(24),
              "1Help   2Unwrap 3       4Hex    5       6       7Search 8Home   9End    10Quit");
    EXPECT_EQ(m_screen->Console().Title(),
              U"OX/L: " + std::u32string(m_path.begin(), m_path.end()));
}

// Destroying the viewer puts back the title it replaced.
TEST_F(ViewerScreen, TitleComesBackWhenTheViewerCloses) {
    Open("a", "x");
    m_viewer.reset();
    EXPECT_EQ(m_screen->Console().Title(), U"OX/L");
}

TEST_F(ViewerScreen, PagesAndEnds) {
    Open("lines", Lines(100));
    EXPECT_EQ(Row(0), "line 1");
    Keys("<PgDn>");
    EXPECT_EQ(Row(0), "line 24");
    Keys("<End>");
    EXPECT_EQ(Row(0), "line 78");
    EXPECT_EQ(Row(22), "line 100");
    Keys("<PgDn><Down>");
    EXPECT_EQ(Row(0), "line 78"); // nothing below the last full screen
    Keys("<PgUp><Up>");
    EXPECT_EQ(Row(0), "line 54");
    Keys("<Home>");
    EXPECT_EQ(Row(0), "line 1");
    Keys("<Ctrl-PgDn>");
    EXPECT_EQ(Row(0), "line 78");
    Keys("<F8><Down><Down>");
    EXPECT_EQ(Row(0), "line 3");
    EXPECT_EQ(Status().substr(0, 6), "View: ");
}

// The LF CR after "lfcr" ends two lines, leaving row 4 empty; "end" has no terminator and nothing
// follows it.
TEST_F(ViewerScreen, EveryLineEndEndsOneLineAndLfCrTwo) {
    Open("ends", "crlf\r\nlf\ncr\rlfcr\n\rend");
    EXPECT_EQ(Row(0), "crlf");
    EXPECT_EQ(Row(1), "lf");
    EXPECT_EQ(Row(2), "cr");
    EXPECT_EQ(Row(3), "lfcr");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Row(5), "end");
    EXPECT_EQ(Row(6), "");
}

// With wrap off, a line without ends is shown as 1 MiB pieces. End shows the last piece, and Up
// moves to the piece before it, not to the line's start at 0.
TEST_F(ViewerScreen, LongLineInPiecesUpFromTheThirdGoesToTheSecond) {
    Options().ViewerWrap = false;
    Open("long", std::string(3 << 20, 'x'), 3);
    EXPECT_EQ(m_screen->Row(0), std::string(80, 'x'));
    Keys("<End>");
    EXPECT_EQ(m_viewer->Top(), 2 << 20);
    Keys("<Up>");
    EXPECT_EQ(m_viewer->Top(), 1 << 20);
}

// Each 1 MiB piece of the 3 MiB line takes one row, and nothing follows the third.
TEST_F(ViewerScreen, ThreePiecesThreeRows) {
    Options().ViewerWrap = false;
    Open("long", std::string(3 << 20, 'x'));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(m_screen->Row(row), std::string(80, 'x'));
    EXPECT_EQ(Row(3), "");
}

// A 100-byte line wraps into 80 and 20 cells, and Down moves by one screen row, not one line. F2
// turns wrap off and relabels the key. After 21 Rights row 0 shows 100 − 21 = 79 a's and the
// one-cell "b" is gone; one Left gives column 20.
TEST_F(ViewerScreen, WrapAndHorizontalScroll) {
    Open("wide", std::string(100, 'a') + "\nb\n" + Lines(40));
    EXPECT_EQ(m_screen->Row(0), std::string(80, 'a'));
    EXPECT_EQ(Row(1), std::string(20, 'a'));
    EXPECT_EQ(Row(2), "b");
    Keys("<Down>");
    EXPECT_EQ(Row(0), std::string(20, 'a')); // a row of a wrapped line
    Keys("<Up><F2>");
    EXPECT_EQ(Row(1), "b");
    EXPECT_FALSE(Options().ViewerWrap);
    EXPECT_EQ(Row(24).substr(8, 5), "2Wrap");
    Keys("<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>"
         "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>");
    EXPECT_EQ(Row(0), std::string(79, 'a'));
    EXPECT_EQ(Row(1), "");
    Keys("<Left>");
    EXPECT_EQ(m_viewer->LeftColumn(), 20);
}

// After Down the top is byte 80, inside the wrapped line; with wrap off the top moves back to the
// line's start, 0.
TEST_F(ViewerScreen, WrappedTopFromTheMiddleOfALineGoesBackToItsStart) {
    Open("wide", std::string(100, 'a') + "\nb\n" + Lines(40));
    Keys("<Down><F2>");
    EXPECT_EQ(m_viewer->Top(), 0);
}

// Hex shows 16 bytes a row. The second row's 4 bytes are followed by 42 blanks, so its characters
// start in the same cell as on a full row. The key label then offers the way back to text.
TEST_F(ViewerScreen, HexDumpAndBack) {
    Open("twenty", "0123456789abcdefghij");
    Keys("<F4>");
    EXPECT_EQ(Row(0),
              "00000000 30 31 32 33 \u2502 34 35 36 37 \u2502 38 39 61 62 \u2502 63 64 65 66  "
              "0123456789abcdef");
    EXPECT_EQ(Row(1), "00000010 67 68 69 6A \u2502" + std::string(42, ' ') + "ghij");
    EXPECT_EQ(Row(24).substr(24, 6), "4ASCII");
    Keys("<F4>");
    EXPECT_EQ(Row(0), "0123456789abcdefghij");
}

TEST_F(ViewerScreen, HexToTextRealignsToTheLineStart) {
    Open("lines", Lines(50));
    Keys("<F4><Down><Down>"); // top at byte 32, inside "line 5"
    EXPECT_EQ(m_viewer->Top(), 32);
    Keys("<F4>");
    EXPECT_EQ(Row(0), "line 5");
}

// A line past the end gives a message, and after it is closed the view stays where it was.
TEST_F(ViewerScreen, GotoLine) {
    Open("lines", Lines(5));
    Keys("<Alt-L>3<Enter>");
    EXPECT_EQ(Row(0), "line 3");
    Keys("<Alt-L>9<Enter>");
    EXPECT_TRUE(Showed("Only 5 lines in this file"));
    Keys("<Enter>");
    EXPECT_EQ(Row(0), "line 3");
}

TEST_F(ViewerScreen, GotoOffsetHighlightsTheByte) {
    Open("lines", Lines(20));
    Keys("<Alt-O>3a<Enter>"); // byte 58: the "n" of "line 9"
    EXPECT_EQ(Row(0), "line 9");
    EXPECT_EQ(m_viewer->FoundPosition(), 0x3a);
    EXPECT_EQ(Attr(2, 0), InverseAttr(kText));
    EXPECT_EQ(Attr(1, 0), kText);
    Keys("<Alt-O>ffff<Enter>");
    EXPECT_TRUE(Showed("Only 151 bytes in this file"));
}

// The hit at 6 is 4 bytes long, so cells 6 to 9 are inverted and cell 10 is not. Shift-F7 finds
// 17, then 22 (the first line is 22 bytes long), and that hit's line becomes the top. Alt-F7 after
// the miss searches the other way and finds 17, before 22.
TEST_F(ViewerScreen, SearchForwardAgainReverseAndNotFound) {
    Open("words", "alpha beta gamma beta\nbeta\n");
    Keys("<F7>beta<Enter>");
    EXPECT_EQ(m_viewer->FoundPosition(), 6);
    EXPECT_EQ(Attr(6, 0), InverseAttr(kText));
    EXPECT_EQ(Attr(9, 0), InverseAttr(kText));
    EXPECT_EQ(Attr(10, 0), kText);
    Keys("<Shift-F7>");
    EXPECT_EQ(m_viewer->FoundPosition(), 17);
    Keys("<Shift-F7>");
    EXPECT_EQ(m_viewer->FoundPosition(), 22);
    EXPECT_EQ(Row(0), "beta"); // its line is the top
    Keys("<Shift-F7>");
    EXPECT_TRUE(Showed("String not found"));
    Keys("<Enter><Alt-F7>");
    EXPECT_EQ(m_viewer->FoundPosition(), 17);
}

// Alt-C and Alt-W flip case and whole word in the dialog, and the choice is kept in the shared
// search settings. Hits are then 0, 6 and 21; "alphabet" at 12 is skipped.
TEST_F(ViewerScreen, SearchOptionsInTheDialog) {
    Open("words", "Alpha ALPHA alphabet alpha\n");
    Keys("<F7>alpha<Alt-C><Alt-W><Enter>");
    EXPECT_EQ(m_viewer->FoundPosition(), 0);
    EXPECT_FALSE(SharedSearch().options.caseSensitive);
    Keys("<Shift-F7><Shift-F7>");
    EXPECT_EQ(m_viewer->FoundPosition(), 21); // alphabet is no whole word
}

// '?' starts a reverse search, which finds nothing from the top of the file and is kept as the
// shared direction.
TEST_F(ViewerScreen, ReverseSearchFromTheTopFindsNothing) {
    Open("words", "beta\n");
    Keys("?beta<Enter>");
    EXPECT_TRUE(Showed("String not found"));
    EXPECT_TRUE(SharedSearch().options.reverse);
}

// In hex view the search text is read as hex bytes. FF at byte 3 is shown in cells 18 and 19 of
// the dump row.
TEST_F(ViewerScreen, HexByteSearch) {
    Open("bin", "ab\x00\xFF\x01z"s);
    Keys("<F4><F7>ff 01<Enter>");
    EXPECT_EQ(m_viewer->FoundPosition(), 3);
    EXPECT_EQ(Attr(18, 0), InverseAttr(kText)); // the digits of FF
}

TEST_F(ViewerScreen, FollowModeShowsWhatIsAppended) {
    Open("log", "first\n");
    int looks = 0;
    // The hook adds 30 lines once, on the first idle look after follow mode is on.
    m_screen->Console().SetIdleHook([&] {
        if (m_viewer->Following() && looks++ == 0) m_dir.Append(m_path, Lines(30));
    });
    CConsole::TEvent nothing; // a third-button press: GetKey gives 0, like a time-out
    nothing.type = CConsole::kEventPress;
    nothing.code = 3;
    m_screen->Keys("<Alt-F>");
    m_screen->PushEvent(nothing);
    try {
        m_viewer->Run();
    } catch (const TKeysExhausted&) {
    }
    EXPECT_TRUE(m_viewer->Following());
    EXPECT_EQ(Status().substr(0, 30), "Follow Mode ON - ESC to cancel");
    // After the append the file has 31 lines, and the last one is on the bottom text row.
    EXPECT_EQ(Row(22), "line 30");
    // The first Esc only leaves follow mode; the queue then runs out, so 0 comes back. The second
    // Esc closes the viewer and is returned.
    EXPECT_EQ(Keys("<Esc>"), 0u);
    EXPECT_FALSE(m_viewer->Following());
    EXPECT_EQ(Status().substr(0, 6), "View: ");
    EXPECT_EQ(Keys("<Esc>"), Key::Esc);
}

// The FF FE mark chooses UTF-16 LE, and the mark itself is not shown.
TEST_F(ViewerScreen, Utf16WithMarkIsShownDecoded) {
    Open("u16", "\xFF\xFEh\0\xE9\0\n\0z\0"s);
    EXPECT_EQ(Row(0), "h\u00E9");
    EXPECT_EQ(Row(1), "z");
    EXPECT_EQ(m_viewer->FileEncoding().format, TextFormat::Utf16LE);
}

// Read as a code page, the two bytes of é become two characters.
TEST_F(ViewerScreen, EncodingDialogChangesHowTheFileReads) {
    Open("u8", "h\xC3\xA9\n");
    EXPECT_EQ(Row(0), "h\u00E9");
    Keys("<Alt-E><Alt-C><Enter>");
    EXPECT_EQ(m_viewer->FileEncoding().format, TextFormat::CodePage);
    EXPECT_EQ(Row(0), "h\u00C3\u00A9");
}

// Entering a list chooses its first code page and is saved in the options. Entering the same list
// again moves to its next entry, and going past the last turns translation off, back to 1252. A
// number that is not a code page is refused with a message.
TEST_F(ViewerScreen, CodePageTranslationList) {
    Open("cp866", "\x8F\xE0\xA8\xA2\xA5\xE2\n");
    EXPECT_EQ(m_viewer->FileEncoding().format, TextFormat::CodePage);
    Keys("<Alt-C>866,1251<Enter>");
    EXPECT_EQ(Row(0), "\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(std::string(Options().TranslateCP.Text()), "866,1251");
    Keys("<Alt-C><Enter>"); // the same list: its next entry
    EXPECT_EQ(m_viewer->ShownEncoding().codePage, 1251);
    Keys("<Alt-C><Enter>"); // past the last: off
    EXPECT_EQ(m_viewer->ShownEncoding().codePage, 1252);
    Keys("<Alt-C><End><Shift-Home><Del>99999<Enter>");
    EXPECT_TRUE(Showed("Invalid code page"));
}

TEST_F(ViewerScreen, BinaryBytesShowAsBlanksAndHouses) {
    Open("bin", "ok \xC3\xA9 \xFF\x00!"s);
    // Draw is called directly, as no key runs the viewer loop here. 0xFF is not UTF-8 and is shown
    // as U+2302, while the zero byte shows as a blank.
    m_viewer->SetEncoding(TTextEncoding{TextFormat::Utf8, 0, false});
    m_viewer->Draw();
    EXPECT_EQ(Row(0), "ok \u00E9 \u2302 !");
}

TEST_F(ViewerScreen, MouseWheelScrolls) {
    Open("lines", Lines(100));
    CConsole::TEvent wheel;
    wheel.type = CConsole::kEventWheel;
    wheel.code = -1;
    m_screen->PushEvent(wheel);
    // An empty key string runs the loop only until the pushed wheel event is used up; one notch
    // moves the text three lines.
    Keys("");
    EXPECT_EQ(Row(0), "line 4");
}

class ViewerSyntax : public ViewerScreen {
protected:
    // Writes the definitions into the test's directory and points the global syntax path at them;
    // the fixture clears it before and after.
    void UseSyntax(const std::string& ini) { SetSyntaxFilePath(m_dir.Write("syntax.ini", ini)); }
};

TEST_F(ViewerSyntax, ColoursByTheDefinition) {
    UseSyntax("[C:*.c]\nwords: 14: int\nblockcomment: 2: /*: */\n");
    Open("x.c", "int a;\n/* c\nd */ int\n");
    EXPECT_TRUE(m_viewer->SyntaxActive());
    EXPECT_EQ(Attr(0, 0), 0x1E);
    EXPECT_EQ(Attr(4, 0), kText);
    EXPECT_EQ(Attr(0, 1), 0x12);
    EXPECT_EQ(Attr(3, 2), 0x12);
    EXPECT_EQ(Attr(4, 2), kText);
    EXPECT_EQ(Attr(5, 2), 0x1E);
}

TEST_F(ViewerSyntax, FarJumpKnowsTheCommentIsOpen) {
    UseSyntax("[C:*.c]\nwords: 14: int\nblockcomment: 2: /*: */\n");
    std::string text = "/*\n";
    for (int i = 0; i < 100000; ++i)
        text += "x\n";
    text += "*/ int\n";
    Open("big.c", text);
    Keys("<End>");
    EXPECT_EQ(Row(22), "*/ int");
    EXPECT_EQ(Attr(0, 21), 0x12); // an x inside the comment
    EXPECT_EQ(Attr(0, 22), 0x12);
    EXPECT_EQ(Attr(3, 22), 0x1E);
}

// Alt-H reads the file again, so the new colour 12 gives 0x1C.
TEST_F(ViewerSyntax, AltHReadsTheDefinitionsAgain) {
    UseSyntax("[C:*.c]\nwords: 14: int\n");
    Open("x.c", "int\n");
    EXPECT_EQ(Attr(0, 0), 0x1E);
    UseSyntax("[C:*.c]\nwords: 12: int\n");
    Keys("<Alt-H>");
    EXPECT_EQ(Attr(0, 0), 0x1C);
}

// Files to step through, as a panel would give them.
class TFileList : public IViewerFileList {
public:
    explicit TFileList(std::vector<std::string> files) : m_files(std::move(files)) {}
    // Moves m_current by direction and gives that file's path; a step out of the list is refused
    // and leaves m_current as it was.
    bool Step(int direction, Westring& path) override {
        const int next = m_current + direction;
        if (next < 0 || next >= static_cast<int>(m_files.size())) return false;
        m_current = next;
        path = Westring(m_files[static_cast<size_t>(next)].c_str());
        return true;
    }
    std::vector<std::string> m_files;
    int m_current = 0;
};

// The screen when the kit ran out of keys (unwinding restores it).
std::string Starved(const std::function<void()>& run) {
    try {
        run();
    } catch (const TKeysExhausted& e) {
        return e.what();
    }
    return {};
}

// Alt-Down moves to the list's next file. The list keeps its own index, so the test sets it back
// to 0 before each further run. A second Alt-Down at the last file gives "No more files". Down,
// Up, Esc ends on the first file, ViewFiles returns true, and the panel text written before is
// back on the screen.
TEST(ViewFiles, StepsThroughTheListAndRestoresTheScreen) {
    ViewerSettings() = TViewerSettings{};
    THeadlessScreen screen(80, 25);
    TTempDir dir;
    TFileList list({dir.Write("one", "first file\n"), dir.Write("two", "second file\n")});
    screen.Console().WriteString(0, 0, U"panels were here", 7);
    auto view = [&] { ViewFiles(Westring(list.m_files[0].c_str()), &list); };
    screen.Keys("<Alt-Down>");
    EXPECT_NE(Starved(view).find("second file"), std::string::npos);
    EXPECT_EQ(list.m_current, 1);
    list.m_current = 0;
    const std::string last = Starved([&] {
        screen.Keys("<Alt-Down><Alt-Down>");
        view();
    });
    EXPECT_NE(last.find("No more files"), std::string::npos);
    list.m_current = 0;
    screen.Keys("<Alt-Down><Alt-Up><Esc>");
    EXPECT_TRUE(ViewFiles(Westring(list.m_files[0].c_str()), &list));
    EXPECT_EQ(list.m_current, 0);
    EXPECT_EQ(screen.RowTrimmed(0), "panels were here");
}

// A missing file gives a message with the system's error text and the name. After Enter dismisses
// it, ViewFiles returns false without showing a view, and every queued event has been used.
TEST(ViewFiles, UnreadableFileIsReportedAndNotShown) {
    THeadlessScreen screen(80, 25);
    TTempDir dir;
    const std::string missing = dir.Path() + "/missing";
    const std::string shown = Starved([&] { ViewFiles(Westring(missing.c_str()), nullptr); });
    EXPECT_NE(shown.find("No such file or directory"), std::string::npos);
    EXPECT_NE(shown.find("missing"), std::string::npos);
    screen.Keys("<Enter>");
    EXPECT_FALSE(ViewFiles(Westring(missing.c_str()), nullptr));
    EXPECT_EQ(screen.PendingEvents(), 0u);
}

// End on a FIFO with no writer must return, so that Esc can close the view.
TEST(ViewFiles, FifoWithoutWriterDoesNotHang) {
    THeadlessScreen screen(80, 25);
    TTempDir dir;
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    screen.Keys("<End><Esc>");
    EXPECT_TRUE(ViewFiles(Westring(fifo.c_str()), nullptr));
}

} // namespace
