// The editor on the headless console: what the screen shows after keys,
// and what reaches the file.
#include "editor_screen_fixture.h"

namespace {

constexpr uint8_t kText = 0x1B;   // the default File Viewer colour
constexpr uint8_t kMarked = 0x30; // the default Highlight colour

// The status line is row Lines()-2, here 23, and the key bar is row 24, the last of the 25 lines.
// Both are outside the text rows that Row(0) onward show.
TEST_F(EditorScreen, ShowsTheTextTheStatusLineAndTheKeyBar) {
    ASSERT_TRUE(Open("a.txt", "Alpha\nbeta\n"));
    EXPECT_EQ(Row(0), "Alpha");
    EXPECT_EQ(Row(1), "beta");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Status().substr(0, 6), "Edit: ");
    // StatusTail starts at column 34, after the name. With the cursor on 'A' of Alpha, the status
    // shows that character's code, 65 in decimal and 41 in hex.
    EXPECT_EQ(StatusTail(), " U    Line 1     Col 1     65 x41     UTF-8");
    EXPECT_EQ(Row(24),
              "1Help   2Save   3SaveAs 4Cut    5Copy   6Paste  7Search 8Rplace 9Menu   10Quit");
    EXPECT_EQ(m_screen->AttrAt(0, 0), kText);
    EXPECT_EQ(m_screen->Console().Title(),
              U"OX/L: " + std::u32string(m_path.begin(), m_path.end()));
    // 15 is the cursor size in insert mode; InsertTogglesOverstrikeAndTheCursorSize sees 80 once
    // overstrike is on.
    EXPECT_EQ(CursorSize(), 15);
}

TEST_F(EditorScreen, TheStatusLineFollowsTheCursor) {
    ASSERT_TRUE(Open("a.txt", "Alpha\r\nbeta\n\tx"));
    // At the end of a line there is no character under the cursor, so EOL is shown where the
    // character code would be.
    Keys("<End>");
    EXPECT_EQ(StatusTail(), " d    Line 1     Col 6    EOL         UTF-8")
        << "lower case: the file mixes line ends";
    Keys("<Down><Down><End>");
    EXPECT_EQ(Status().substr(34, 30), " -    Line 3     Col 10   EOL ")
        << "a tab is eight columns";
    Keys("<Alt-i>x");
    EXPECT_EQ(Status().substr(34, 6), " -I*  ");
    // After Ctrl-q the editor waits for a character to take literally, and the " flag shows that
    // state. LiteralControlCharacters sends the character that follows.
    Keys("<Ctrl-q>");
    EXPECT_EQ(Status().substr(34, 6), " -I*\" ");
}

TEST_F(EditorScreen, TypingShiftMarkingCutPasteAndSave) {
    ASSERT_TRUE(Open("a.txt", "one two three\n"));
    // Ctrl-Right lands on 'two' at column 4, and Shift-Ctrl-Right marks up to the next word. So
    // columns 4 to 7 ('two ') take the Highlight colour and column 8 does not.
    Keys("<Ctrl-Right><Shift-Ctrl-Right>");
    EXPECT_EQ(m_screen->AttrAt(4, 0), kMarked);
    EXPECT_EQ(m_screen->AttrAt(8, 0), kText);
    // F4 cuts the marked text onto the headless front end's clipboard.
    Keys("<F4>");
    EXPECT_EQ(Row(0), "one three");
    EXPECT_EQ(m_screen->Frontend().Clipboard(), "two ");
    // End then F6 pastes 'two ' at the line end, X is typed after it and F2 saves. The file's own
    // line end is written after the edited line.
    Keys("<End><F6>X<F2>");
    EXPECT_EQ(File(), "one threetwo X\n");
    EXPECT_EQ(Status().substr(34, 6), " U    ") << "saved: no longer modified";
    // Nothing has changed since the save, so F10 leaves at once and Keys reports true.
    EXPECT_TRUE(Keys("<F10>"));
}

TEST_F(EditorScreen, PasteTakesTheDesktopClipboard) {
    ASSERT_TRUE(Open("a.txt", "ab\n"));
    // The clipboard's CR LF becomes one line break in the buffer. Pasted at column 1, it splits
    // 'ab' into 'ax' and 'yb'.
    Clipboard("x\r\ny");
    Keys("<Right><Shift-Ins>");
    EXPECT_EQ(Row(0), "ax");
    EXPECT_EQ(Row(1), "yb");
    // Ctrl-a marks everything and Ctrl-c copies it. The copy uses LF ends, the final line end
    // included.
    Keys("<Ctrl-a><Ctrl-c>");
    EXPECT_EQ(m_screen->Frontend().Clipboard(), "ax\nyb\n");
}

// One answer to the question on leaving: the keys typed after the text is changed, the file
// content expected afterwards, and whether Keys should report that the editor was left.
struct TLeaveCase {
    const char* name;
    const char* keys;
    const char* file;
    bool left;
};

class EditorLeave : public EditorScreen, public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(EditorLeave, AsksAboutUnsavedChanges) {
    const TLeaveCase& c = GetParam();
    ASSERT_TRUE(Open("a.txt", "text\n"));
    // Typing 'new ' first changes the text, so leaving has to ask.
    EXPECT_EQ(Keys(std::string("new ") + c.keys), c.left);
    EXPECT_EQ(File(), c.file);
}

// In the last case Esc raises the same question as F10, and d answers it. Esc given inside the
// question goes back to editing and leaves the file as it was.
const TLeaveCase kLeave[] = {
    {"save", "<F10>s", "new text\n", true},       {"discard", "<F10>d", "text\n", true},
    {"edit", "<F10>e", "text\n", false},          {"esc edits on", "<F10><Esc>", "text\n", false},
    {"esc leaves too", "<Esc>d", "text\n", true},
};

// gtest accepts only letters, digits and underscores in test names, so every other character
// becomes '_'; 'esc edits on' becomes esc_edits_on.
INSTANTIATE_TEST_SUITE_P(Answers, EditorLeave, ::testing::ValuesIn(kLeave),
                         [](const ::testing::TestParamInfo<TLeaveCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(EditorScreen, TheQuestionOnLeavingIsShown) {
    ASSERT_TRUE(Open("a.txt", "text\n"));
    // With no key to answer it, the question is still open when the keys run out. Keys returns
    // false, and Showed searches the screen kept at that moment.
    EXPECT_FALSE(Keys("x<F10>"));
    EXPECT_TRUE(Showed("There are unsaved changes"));
    EXPECT_TRUE(Showed("[ Save ]"));
    EXPECT_TRUE(Showed("[ Discard ]"));
    EXPECT_TRUE(Showed("[ Edit ]"));
    // Each run starts from the editor, not from the open question, so F10 has to be pressed again
    // before d answers it.
    EXPECT_TRUE(Keys("<F10>d"));
}

TEST_F(EditorScreen, AnUnchangedFileIsLeftWithoutAQuestion) {
    ASSERT_TRUE(Open("a.txt", "text\n"));
    // Alt-Backspace undoes the typed x. The text then equals what was loaded, so F10 leaves
    // without a question; moving the cursor does not count as a change.
    EXPECT_TRUE(Keys("<Right>x<Alt-Backspace><F10>"));
}

TEST_F(EditorScreen, SearchFindsMarksAndRepeats) {
    ASSERT_TRUE(Open("a.txt", "a cat\nthe Cat\ncatalog\n"));
    EXPECT_FALSE(Keys("<F7>"));
    EXPECT_TRUE(Showed("Search for:"));
    EXPECT_TRUE(Showed("Case Sensitive"));
    Keys("<F7>cat<Enter>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 2}));
    EXPECT_EQ(m_screen->AttrAt(2, 0), kMarked);
    EXPECT_EQ(m_screen->AttrAt(4, 0), kMarked);
    Keys("<Shift-F7>");
    EXPECT_EQ(Cursor(), (TTextPos{2, 0})) << "case matters: Cat is passed";
    EXPECT_FALSE(Keys("<Shift-F7>"));
    EXPECT_TRUE(Showed("String not found"));
    Keys("<Alt-F7>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 2})) << "Alt+F7 turns back";
}

TEST_F(EditorScreen, SearchOptionsCaseAndWholeWord) {
    ASSERT_TRUE(Open("a.txt", "catalog\nthe CAT\n"));
    Keys("<F7>cat<Tab><Space><Down><Down><Space><Enter>");
    EXPECT_EQ(Cursor(), (TTextPos{1, 4}));
    // The dialog's choices are kept in the shared search settings, which SetUp resets for every
    // test.
    EXPECT_FALSE(SharedSearch().options.caseSensitive);
    EXPECT_TRUE(SharedSearch().options.wholeWord);
}

TEST_F(EditorScreen, ReplaceAllCountsAndUndoTakesBackOne) {
    ASSERT_TRUE(Open("a.txt", "aaa\n"));
    // F8 takes 'a' to find and 'b' to put in its place. The final 'a' answers the per-hit question
    // with All, so all three letters of 'aaa' are replaced and counted.
    EXPECT_FALSE(Keys("<F8>a<Tab>b<Enter>a"));
    EXPECT_TRUE(Showed("3 replacements"));
    // An empty run redraws the editor once the message box is gone, so Row reads the text again.
    Keys("");
    EXPECT_EQ(Row(0), "bbb");
    // A single undo takes back only the last of the three replacements, turning 'bbb' into 'bba'.
    Keys("<Alt-Backspace>");
    EXPECT_EQ(Row(0), "bba");
}

TEST_F(EditorScreen, ReplaceAsksAtEachHit) {
    ASSERT_TRUE(Open("a.txt", "x1 x2 x3 x4\n"));
    EXPECT_FALSE(Keys("<F8>x<Tab>y<Enter>"));
    EXPECT_TRUE(Showed("String Found"));
    EXPECT_TRUE(Showed("[ Replace ]"));
    EXPECT_TRUE(Showed("[ Skip ]"));
    EXPECT_TRUE(Showed("[ All ]"));
    // The dialog is filled in from the shared settings, so these are emptied to keep the typed x
    // and y from joining the earlier strings.
    SharedSearch().text.clear();
    SharedSearch().replacement.clear();
    // r replaces the first hit, s skips the second and Esc stops, so one replacement is counted.
    EXPECT_FALSE(Keys("<F8>x<Tab>y<Enter>rs<Esc>"));
    EXPECT_TRUE(Showed("1 replacements"));
    Keys("");
    EXPECT_EQ(Row(0), "y1 x2 x3 x4");
}

TEST_F(EditorScreen, ReplaceWithNothingFoundSaysSo) {
    ASSERT_TRUE(Open("a.txt", "abc\n"));
    EXPECT_FALSE(Keys("<F8>zz<Tab>y<Enter>"));
    EXPECT_TRUE(Showed("String not found"));
}

TEST_F(EditorScreen, BracketMatchingGoesToThePartner) {
    ASSERT_TRUE(Open("a.txt", "f(a(b)c)\n"));
    // From '(' at column 1, Alt-b goes to its partner at column 7 and passes the inner pair at
    // columns 3 and 5; Ctrl-] then goes back.
    Keys("<Right><Alt-b>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 7}));
    Keys("<Ctrl-]>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 1}));
}

TEST_F(EditorScreen, GotoLineShowsTheRangeAndGoes) {
    std::string text;
    // 100 lines, each with a line end, make 101 lines, the last one empty. That gives the 1-101
    // range shown in the dialog.
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(Open("a.txt", text.c_str()));
    EXPECT_FALSE(Keys("<Alt-l>"));
    EXPECT_TRUE(Showed("Goto Line"));
    EXPECT_TRUE(Showed("Line to go to:"));
    EXPECT_TRUE(Showed("1-101"));
    Keys("<Alt-l>50<Enter>");
    EXPECT_EQ(Cursor(), (TTextPos{49, 0}));
    EXPECT_NE(m_screen->Find("line 50"), false);
}

TEST_F(EditorScreen, InsertTogglesOverstrikeAndTheCursorSize) {
    ASSERT_TRUE(Open("a.txt", "abc\n"));
    // In overstrike, X and Y replace a and b. The second Ins brings insert back, and Z goes in
    // before c.
    Keys("<Ins>XY");
    EXPECT_EQ(Row(0), "XYc");
    EXPECT_EQ(CursorSize(), 80);
    Keys("<Ins>Z");
    EXPECT_EQ(Row(0), "XYZc");
    EXPECT_EQ(CursorSize(), 15);
}

TEST_F(EditorScreen, AMissingFileIsMadeOnRequest) {
    // No key answers the create question, so Open gives up and returns false with the question
    // kept on the screen.
    EXPECT_FALSE(Open("new.txt", nullptr));
    EXPECT_TRUE(Showed("File does not exist, Create?"));
    // Enter answers yes. The new file holds exactly what is typed, with no line end added on save.
    ASSERT_TRUE(Open("new.txt", nullptr, "<Enter>"));
    Keys("hello<F2>");
    EXPECT_EQ(File(), "hello");
    EXPECT_FALSE(Open("other.txt", nullptr, "<Esc>")) << "No leaves the editor";
}

TEST_F(EditorScreen, AFileThatCannotBeOpenedIsReported) {
    // The name does not exist yet, and no key answers the create question.
    EXPECT_FALSE(Open("dir", nullptr, ""));
    // A directory of that name.
    ASSERT_EQ(mkdir(m_path.c_str(), 0755), 0);
    // A directory cannot be loaded as text, and the message names the full path.
    EXPECT_FALSE(Open("dir", nullptr, ""));
    EXPECT_TRUE(Showed("Unable to open: " + m_path));
}

TEST_F(EditorScreen, AFileChangedOnDiskIsNotOverwrittenWithoutAYes) {
    ASSERT_TRUE(Open("a.txt", "mine\n"));
    // The file is rewritten on disk behind the editor with different and longer content.
    m_dir.Write("a.txt", "theirs, longer\n");
    EXPECT_FALSE(Keys("x<F2>"));
    EXPECT_TRUE(Showed("File has been modified since it was loaded. Overwrite anyway?"));
    // Esc answers no, so the content written on disk stays.
    Keys("<F2><Esc>");
    EXPECT_EQ(File(), "theirs, longer\n");
    // Enter answers yes, and the editor's text, with the typed x, replaces the other content.
    Keys("<F2><Enter>");
    EXPECT_EQ(File(), "xmine\n");
}

TEST_F(EditorScreen, AReadOnlyFileAsksBeforeSaving) {
    ASSERT_TRUE(Open("a.txt", "x\n"));
    // The file becomes read-only for everyone after it is loaded, so the question comes only at
    // save time.
    chmod(m_path.c_str(), 0444);
    EXPECT_FALSE(Keys("y<F2>"));
    EXPECT_TRUE(Showed("File is Read Only, override?"));
    Keys("<F2><Esc>");
    EXPECT_EQ(File(), "x\n");
    Keys("<F2><Enter>");
    EXPECT_EQ(File(), "yx\n");
}

TEST_F(EditorScreen, UndecodableLinesAreWarnedAbout) {
    Options().TextCodePage = 0;
    m_editor.reset();
    m_screen = std::make_unique<THeadlessScreen>(80, 25);
    // Forced to UTF-8, the second and third lines hold bytes that do not decode, which gives the
    // count of 2 lines in the warning.
    const std::string path = m_dir.Write("bad.txt", "ok\n\xc3(\n\xff\n");
    m_editor = std::make_unique<OXEditor>(m_screen->Console());
    // The warning is a message box waiting for a key. With none queued, the run throws, and the
    // exception carries the screen text.
    try {
        (void)m_editor->Open(Westring(path.c_str()), TTextEncoding{TextFormat::Utf8, 0, false});
        FAIL() << "the warning waits for a key";
    } catch (const TKeysExhausted& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "Warning: Invalid encoding found on 2 lines. Saving this file will cause"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(EditorScreen, ChangingTheEncodingOfAnEditedFileAsksFirst) {
    ASSERT_TRUE(Open("a.txt", "\xcf\xf0\xe8\n"));
    // These bytes are not valid UTF-8, so detection falls back to a code page, which the status
    // line names.
    EXPECT_NE(StatusTail().find("CP1252"), std::string::npos);
    EXPECT_FALSE(Keys("x<Alt-e>"));
    EXPECT_TRUE(Showed("Select File Encoding"));
    // Code Page is chosen; its number goes in the field.
    EXPECT_FALSE(Keys("<Alt-e><Tab><Ctrl-Backspace>1251<Enter>"));
    // The typed x has made the text changed, and loading it again in another code page would lose
    // that change, so the editor asks first.
    EXPECT_TRUE(Showed("File must be re-loaded, discard changes?"));
    EXPECT_TRUE(Showed("Code Page Change"));
    // The second Enter answers yes. The file is read again as code page 1251, the x is gone, and
    // the row shows the text in its new decoding.
    Keys("<Alt-e><Tab><Ctrl-Backspace>1251<Enter><Enter>");
    EXPECT_EQ(Row(0), "\xd0\x9f\xd1\x80\xd0\xb8");
    EXPECT_NE(StatusTail().find("CP1251"), std::string::npos);
    EXPECT_TRUE(Keys("<F10>")) << "the reloaded text is unchanged";
}

TEST_F(EditorScreen, ColumnBlocksWithAltArrows) {
    ASSERT_TRUE(Open("a.txt", "abcd\nefgh\nijkl\n"));
    Keys("<Right><Alt-Right><Alt-Right><Alt-Down>");
    EXPECT_EQ(m_screen->AttrAt(1, 0), kMarked);
    EXPECT_EQ(m_screen->AttrAt(2, 1), kMarked);
    EXPECT_EQ(m_screen->AttrAt(3, 1), kText);
    EXPECT_EQ(m_screen->AttrAt(1, 2), kText);
    // Ctrl-x cuts the block, so 'bc' and 'fg' leave their lines and the text to their right closes
    // up.
    Keys("<Ctrl-x>");
    EXPECT_EQ(Row(0), "ad");
    EXPECT_EQ(Row(1), "eh");
    Keys("<Down><Down><End><Ctrl-v>");
    EXPECT_EQ(Row(2), "ijklbc");
    EXPECT_EQ(Row(3), "    fg");
}

TEST_F(EditorScreen, BookmarksWithTheKeypadAndTheDigitRow) {
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(Open("a.txt", text.c_str()));
    Keys("<Down><Down><Right><0x60033>");
    Keys("<Ctrl-End>");
    // 60 lines with line ends make 61, so Ctrl-End reaches the empty last line, row 60.
    EXPECT_EQ(Cursor(), (TTextPos{60, 0}));
    Keys("<0x40033>");
    EXPECT_EQ(Cursor(), (TTextPos{2, 1}));
    Keys("<Ctrl-End><Ctrl-3>");
    EXPECT_EQ(Cursor(), (TTextPos{2, 1}));
}

TEST_F(EditorScreen, LiteralControlCharacters) {
    ASSERT_TRUE(Open("a.txt", "\n"));
    // Ctrl-q makes the next key, Ctrl-l, go into the text as its control character instead of
    // running as a command.
    Keys("<Ctrl-q><Ctrl-l><F2>");
    EXPECT_EQ(File(), "\x0c\n");
}

TEST_F(EditorScreen, HomeGoesToTheTextFirstThenToTheStart) {
    ASSERT_TRUE(Open("a.txt", "    indented\n"));
    // From the end, Home stops first at the first non-blank, column 4. Pressed again it goes to
    // column 0, and a third press goes back to column 4.
    Keys("<End><Home>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 4}));
    Keys("<Home>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 0}));
    Keys("<Home>");
    EXPECT_EQ(Cursor(), (TTextPos{0, 4}));
}

TEST_F(EditorScreen, UpAndDownKeepTheWantedColumn) {
    ASSERT_TRUE(Open("a.txt", "long line here\nab\nanother long line\n"));
    // End then two Lefts put the cursor at column 12 of the 14-character first line. Down on 'ab'
    // can only reach column 2, but column 12 is still wanted on the next line.
    Keys("<End><Left><Left><Down>");
    EXPECT_EQ(Cursor(), (TTextPos{1, 2}));
    Keys("<Down>");
    EXPECT_EQ(Cursor(), (TTextPos{2, 12}));
}

TEST_F(EditorScreen, LongLinesScrollSideways) {
    ASSERT_TRUE(Open("a.txt", (std::string(100, 'x') + "END\n").c_str()));
    // The cursor is at column 103, after all 103 characters, and the view scrolls so that 'END'
    // fills screen columns 76 to 78.
    Keys("<End>");
    EXPECT_EQ(Row(0).substr(76), "END");
    // The 22-character slice cuts the column number after its first digit; the full number is Col
    // 104.
    EXPECT_EQ(Status().substr(34, 22), " U    Line 1     Col 1");
    Keys("<Home><Home>");
    // Back at column 0, the view returns to the start of the line, so the row shows the first 80
    // x's.
    EXPECT_EQ(Row(0), std::string(80, 'x'));
}

TEST_F(EditorScreen, PagesMoveAScreenAtATime) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(Open("a.txt", text.c_str()));
    Keys("<PgDn>");
    EXPECT_EQ(Row(0), "line 23");
    EXPECT_EQ(Cursor(), (TTextPos{22, 0}));
    Keys("<Ctrl-End>");
    EXPECT_EQ(Row(22), "");
    EXPECT_EQ(Row(21), "line 100");
    Keys("<Ctrl-Home>");
    EXPECT_EQ(Row(0), "line 1");
}

TEST_F(EditorScreen, MouseClicksPlaceTheCursorAndDragsMark) {
    ASSERT_TRUE(Open("a.txt", "hello world\nsecond\n"));
    m_screen->Click(6, 0);
    // Click only queues the event, and an empty run processes it.
    Keys("");
    EXPECT_EQ(Cursor(), (TTextPos{0, 6}));
    // Press, drag and release along row 1 from column 2 to column 5 mark columns 2 to 4. The cell
    // under the release point stays unmarked.
    CConsole::TEvent press{CConsole::kEventPress, 1, 0, 2, 1, 0};
    CConsole::TEvent drag{CConsole::kEventMotion, 1, 0, 5, 1, 0};
    CConsole::TEvent release{CConsole::kEventRelease, 1, 0, 5, 1, 0};
    m_screen->PushEvent(press);
    m_screen->PushEvent(drag);
    m_screen->PushEvent(release);
    Keys("");
    EXPECT_EQ(m_screen->AttrAt(2, 1), kMarked);
    EXPECT_EQ(m_screen->AttrAt(4, 1), kMarked);
    EXPECT_EQ(m_screen->AttrAt(5, 1), kText);
}

TEST_F(EditorScreen, UndoAndRedoKeys) {
    ASSERT_TRUE(Open("a.txt", "x\n"));
    // Undo goes a word at a time: the first undo takes out ' two' and the second takes out 'one'.
    // Two redos then bring both back.
    Keys("one two<Alt-Backspace>");
    EXPECT_EQ(Row(0), "onex");
    Keys("<Alt-Backspace>");
    EXPECT_EQ(Row(0), "x");
    Keys("<Shift-Alt-Backspace><Shift-Alt-Backspace>");
    EXPECT_EQ(Row(0), "one twox");
}

TEST_F(EditorScreen, GreyKeysTypeTheirCharacters) {
    ASSERT_TRUE(Open("a.txt", "\n"));
    // The keypad's plus, minus and star keys type their characters instead of acting as commands.
    Keys("<KPPlus><KPMinus><KPStar>");
    EXPECT_EQ(Row(0), "+-*");
}

TEST_F(EditorScreen, TabIndentsAMarkedBlockAndShiftTabTakesItBack) {
    // IndentWidth sets how far Tab and Shift-Tab move a marked block.
    Options().IndentWidth = 2;
    ASSERT_TRUE(Open("a.txt", "a\nb\nc\n"));
    Keys("<Shift-Down><Shift-Down><Tab>");
    EXPECT_EQ(Row(0), "  a");
    EXPECT_EQ(Row(1), "  b");
    EXPECT_EQ(Row(2), "c");
    Keys("<Shift-Tab>");
    EXPECT_EQ(Row(0), "a");
    Keys("<Esc><Tab>");
    EXPECT_EQ(Row(2).size(), 9u) << "without a block Tab is a tab: " << Row(2);
}

TEST_F(EditorScreen, SyntaxColoursComeFromTheDefinitions) {
    // A single colour class, and a definition for *.c files that names if and else as keywords.
    const std::string syntax = m_dir.Write("syntax.ini", "[Colour Classes]\nKeyword: yellow\n"
                                                         "[C:*.c]\nwords: Keyword: if else\n");
    SetSyntaxFilePath(syntax);
    ASSERT_TRUE(Open("a.c", "if (x) iff\n"));
    // 'if' at column 0 takes the keyword colour. 'iff' at column 7 is not a whole keyword and
    // keeps the text colour.
    EXPECT_NE(m_screen->AttrAt(0, 0), kText);
    EXPECT_EQ(m_screen->AttrAt(7, 0), kText);
}

TEST_F(EditorScreen, ReopeningBringsBackTheCursorAndTheHistory) {
    ASSERT_TRUE(Open("a.txt", "first\nsecond\n"));
    // End on 'second' puts the cursor at column 6, and the typed '!' moves it to 7. F2 saves, and
    // F10 leaves with nothing unsaved.
    EXPECT_TRUE(Keys("<Down><End>!<F2><F10>"));
    // A second editor on the same file gets back the cursor and undo history the first one kept,
    // so Alt-Backspace still removes the '!'.
    m_editor = std::make_unique<OXEditor>(m_screen->Console());
    ASSERT_TRUE(m_editor->Open(Westring(m_path.c_str())));
    EXPECT_EQ(Cursor(), (TTextPos{1, 7}));
    Keys("<Alt-Backspace>");
    EXPECT_EQ(Row(1), "second");
}

TEST_F(EditorScreen, TheMenuRunsACommand) {
    ASSERT_TRUE(Open("a.txt", "x\n"));
    EXPECT_FALSE(Keys("<F9>"));
    EXPECT_TRUE(Showed("Auto Indent"));
    Keys("<F9>i");
    EXPECT_EQ(Status().substr(34, 3), " UI");
    // End moves to the menu's last item and Enter runs it; only the key loop's return is exercised
    // here.
    Keys("<F9><End><Enter>");
}

TEST_F(EditorScreen, SaveAsWritesANewFileInAnotherEncoding) {
    ASSERT_TRUE(Open("a.txt", "h\xc3\xa9\n"));
    EXPECT_FALSE(Keys("<F3>"));
    EXPECT_TRUE(Showed("Save file as:"));
    // The name, the Encoding button, UTF-16 (with its mark) in the format
    // dialog, then OK.
    Keys("<F3><Ctrl-Backspace><Ctrl-Backspace>b.txt<Alt-e><Down><Enter><Enter>");
    const std::string other = m_dir.Path() + "/b.txt";
    // UTF-16 little-endian with a mark: FF FE comes first, then each character as two bytes, low
    // byte first. The mark and three characters give 8 bytes.
    EXPECT_EQ(ReadWhole(other), std::string("\xff\xfeh\0\xe9\0\n\0", 8));
    EXPECT_EQ(File(), "h\xc3\xa9\n") << "the old file stays";
    EXPECT_NE(Status().find("b.txt"), std::string::npos);
}

} // namespace
