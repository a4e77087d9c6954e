// The case dialog: its title with the name or the file count, the modes
// stored in CaseMod, the renames on disk and the cursor following them.
#include "dialog_screen_support.h"
#include "fileops/name_case_dialog.h"

// CaseMod "ll" opens the dialog with Lower for both name and extension. Enter then confirms the
// change, so "Notes.Txt" is renamed on disk to "NOTES.txt". The title names the single file, and
// every mode label and option is drawn.
TEST_F(FileDialogScreenTest, CaseOfOneFileUpperNameLowerExtension) {
    WriteFile(m_dir / "Notes.Txt", "n");
    ReadPanel();
    CursorOn(L"Notes.Txt");
    Options().CaseMod = "ll";
    // Alt+U: name Upper; the extension stays Lower.
    Script("<Alt-U>", "<Enter>");
    NameCaseCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("Change case of")) << m_seen;
    EXPECT_TRUE(Seen("Notes.Txt")) << m_seen;
    for (const char* label : {"Name", "Extension", "Lower", "Upper", "Mixed", "None",
                              "Recurse into directories", "Change directories", "Change files"})
        EXPECT_TRUE(Seen(label)) << label << "\n" << m_seen;
    EXPECT_TRUE(Exists(m_dir / "NOTES.txt"));
    EXPECT_FALSE(Exists(m_dir / "Notes.Txt"));
    // CaseMod holds one letter for the name mode followed by one for the extension mode. Upper
    // name with Lower extension is stored as "ul".
    EXPECT_STREQ(Options().CaseMod.Text(), "ul");
    // After the rename the panel cursor must sit on the new name, not on a vanished entry or the
    // old one.
    ASSERT_NE(m_panel.At(m_panel.Cursor()), nullptr);
    EXPECT_EQ(std::wstring(m_panel.At(m_panel.Cursor())->name), L"NOTES.txt");
}

// With two entries tagged, the title shows the count instead of a name. The keys leave the name on
// Mixed and the extension untouched (stored "mn"), so "WE'LL.TXT" keeps its "TXT" while the
// untagged file is not renamed.
TEST_F(FileDialogScreenTest, CaseOfTaggedFilesMixedAndEscape) {
    WriteFile(m_dir / "o'brien's file", "o");
    WriteFile(m_dir / "WE'LL.TXT", "w");
    WriteFile(m_dir / "untouched", "u");
    ReadPanel();
    Tag({L"o'brien's file", L"WE'LL.TXT"});
    Script("<Alt-M><Alt-E>", "<Enter>");
    NameCaseCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("2 files")) << m_seen;
    EXPECT_TRUE(Exists(m_dir / "O'Brien's File"));
    EXPECT_TRUE(Exists(m_dir / "We'll.TXT"));
    EXPECT_TRUE(Exists(m_dir / "untouched"));
    EXPECT_STREQ(Options().CaseMod.Text(), "mn");

    // Escape closes the dialog after Alt-U was pressed. Nothing is renamed, and CaseMod still
    // reads "mn", so the dialog's choices are stored only when it is confirmed.
    Script("<Alt-U>", "<Esc>");
    NameCaseCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Exists(m_dir / "O'Brien's File")) << "Esc changes nothing";
    EXPECT_STREQ(Options().CaseMod.Text(), "mn");
}

// Lowering "A.TXT" gives "a.txt", which already exists as a separate file. The rename is refused
// with a "File exists" box offering Retry, Alt-S answers that box, and both files keep their own
// contents.
TEST_F(FileDialogScreenTest, CaseRefusedForANameTakenByAnotherFile) {
    WriteFile(m_dir / "A.TXT", "upper");
    WriteFile(m_dir / "a.txt", "lower");
    ReadPanel();
    CursorOn(L"A.TXT");
    Options().CaseMod = "ll";
    Script("<Enter>", "<Alt-S>");
    NameCaseCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("File exists")) << m_seen;
    EXPECT_TRUE(Seen("Retry")) << m_seen;
    EXPECT_EQ(ReadFile(m_dir / "A.TXT"), "upper");
    EXPECT_EQ(ReadFile(m_dir / "a.txt"), "lower");
}
