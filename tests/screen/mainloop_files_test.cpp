// The file commands from the panel screen: F5, F6, F7, F8 and Shift+F8 (and
// the Files menu, which carries the same codes) act on the active panel and
// both panels show the result.
#include "mainloop_fixture.h"

#include <fstream>

namespace {

class MainLoopFiles : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The right panel shows alpha, so copies and moves from the left panel land in alpha.
        ASSERT_TRUE(m_loop->Panel(1).ChangeDirectory(Westring((m_dir + "/alpha").c_str())));
    }
    void CursorOn(const wchar_t* name) {
        CPanel& p = m_loop->Panel(0).Model();
        p.SetCursor(p.IndexOf(name));
    }
    bool Exists(const std::string& rel) {
        struct stat st;
        // lstat, so a dangling link still counts as existing.
        return lstat((m_dir + "/" + rel).c_str(), &st) == 0;
    }
};

TEST_F(MainLoopFiles, F5CopiesToTheOtherPanel) {
    CursorOn(L"small.txt");
    // Enter accepts the dialog with the other panel's directory as the target.
    Run("<F5><Enter>");
    EXPECT_TRUE(Exists("alpha/small.txt"));
    EXPECT_TRUE(Exists("small.txt"));
    EXPECT_GE(IndexOf(1, L"small.txt"), 0) << "the other panel was read again";
}

TEST_F(MainLoopFiles, F6MovesAndShiftF6RenamesInPlace) {
    CursorOn(L"big.dat");
    Run("<F6><Enter>");
    EXPECT_TRUE(Exists("alpha/big.dat"));
    EXPECT_FALSE(Exists("big.dat"));
    EXPECT_LT(IndexOf(0, L"big.dat"), 0);
    CursorOn(L"small.txt");
    // Three Backspaces remove "txt" and md is typed, giving small.md in the same directory.
    Run("<Shift-F6><End><Backspace><Backspace><Backspace>md<Enter>");
    EXPECT_TRUE(Exists("small.md"));
    EXPECT_FALSE(Exists("small.txt"));
}

TEST_F(MainLoopFiles, F7MakesADirectoryAndPutsTheCursorOnIt) {
    // The name has a space; the cursor follows the new directory.
    Run("<F7>made here<Enter>");
    EXPECT_TRUE(Exists("made here"));
    EXPECT_EQ(CursorName(0), "made here");
}

TEST_F(MainLoopFiles, F8DeletesTheEntryUnderTheCursor) {
    CursorOn(L"beta");
    Run("<F8><Enter>");
    EXPECT_FALSE(Exists("beta"));
    EXPECT_LT(IndexOf(0, L"beta"), 0);
}

TEST_F(MainLoopFiles, FilesMenuCopyIsF5) {
    CursorOn(L"small.txt");
    m_screen.Keys("<Enter>");
    try {
        // The menu code is dispatched directly. The queued Enter confirms the copy, and the
        // exception thrown once the keys run out is swallowed.
        m_loop->Dispatch(0x1003F, TMouseRecord{});
    } catch (const TKeysExhausted&) {
    }
    EXPECT_TRUE(Exists("alpha/small.txt"));
}

TEST_F(MainLoopFiles, ShiftF8DeletesByName) {
    // The name field is cleared and replaced with gamma; two Enters follow.
    Run("<Shift-F8><Home><Shift-End><Del>gamma<Enter><Enter>");
    EXPECT_FALSE(Exists("gamma"));
}

} // namespace
