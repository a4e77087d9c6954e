// Archives through the real keys: Enter on a .tar.gz shows its members,
// sub-directories (also those stored only through member paths) are
// entered, ".." at the top leads back to the directory holding the archive
// with the cursor on it; a damaged archive says why and the panel stays.
#include "mainloop_fixture.h"

#include "panels/local_source.h"
#include "screen_kit.h"

#include <cstdlib>

namespace {

class ArchivePanelTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        const std::string tree = m_dir + "/tree-src";
        ASSERT_EQ(std::system(("mkdir -p '" + tree + "/docs/deep' && echo hi > '" + tree +
                               "/readme.txt' && echo n > '" + tree +
                               "/docs/deep/notes.md' && tar -czf '" + m_dir + "/pack.tar.gz' -C '" +
                               tree + "' readme.txt docs/deep/notes.md")
                                  .c_str()),
                  0);
        std::ofstream(m_dir + "/broken.zip") << "PK\x03\x04 and then nothing of a ZIP";
        m_loop->Panel(0).Reread();
    }
    void CursorTo(const wchar_t* name) {
        m_loop->Panel(0).Model().SetCursor(m_loop->Panel(0).Model().IndexOf(name));
    }
};

TEST_F(ArchivePanelTest, EnterWalkAndLeave) {
    CursorTo(L"pack.tar.gz");
    Run("<Enter>");
    EXPECT_EQ(Directory(0), "/");
    EXPECT_TRUE(m_screen.Find("readme.txt")) << m_screen.Dump();
    EXPECT_TRUE(m_screen.Find("pack.tar.gz")) << m_screen.Dump(); // the frame title
    // "docs" exists only through the path of its member.
    EXPECT_EQ(CursorName(0), "..");
    Run("<Down>");
    EXPECT_EQ(CursorName(0), "docs");
    Run("<Enter><Down><Enter>");
    EXPECT_EQ(Directory(0), "/docs/deep");
    EXPECT_TRUE(m_screen.Find("notes.md")) << m_screen.Dump();
    Run("<Home><Enter>");
    EXPECT_EQ(Directory(0), "/docs");
    EXPECT_EQ(CursorName(0), "deep");
    Run("<Backspace>");
    EXPECT_EQ(Directory(0), "/");
    EXPECT_EQ(CursorName(0), "docs");
    Run("<Home><Enter>");
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(&m_loop->Panel(0).Model().Source(), LocalDirectories().get());
    EXPECT_EQ(CursorName(0), "pack.tar.gz");
}

TEST_F(ArchivePanelTest, DamagedArchiveSaysWhyAndThePanelStays) {
    CursorTo(L"broken.zip");
    std::vector<std::string> screens;
    AnswerAtWaits(m_screen, {"<Enter>"}, screens);
    m_screen.Keys("<Enter>");
    try {
        m_loop->Run();
    } catch (const TKeysExhausted&) {
    }
    ASSERT_GE(screens.size(), 1u);
    EXPECT_NE(screens[0].find("Central directory not found in"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("broken.zip"), std::string::npos) << screens[0];
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(&m_loop->Panel(0).Model().Source(), LocalDirectories().get());
    EXPECT_EQ(CursorName(0), "broken.zip");
}

} // namespace
