// What the user is told when something is refused: a panel filter with an
// error (the evaluator's message, the dialog back with the text) and a
// directory that cannot be read (the system's message, the panel stays).
#include "mainloop_fixture.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST_F(MainLoopTest, FilterErrorsShowTheMessageAndReopenTheDialogWithTheText) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"(*.c", ") expected"},
        {"%size>", "Value expected"},
        {"%foo=1", "Unknown operator '%foo'"},
        {"", "File mask expected"}, // empty is not "*"
    };
    const std::string before = m_loop->Panel(0).Model().Filter().Text().ToUtf8().Text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> screens;
        AnswerAtWaits(m_screen, {"<Enter>", "<Esc>"}, screens);
        m_screen.Keys(std::string("<End><Shift-Home><Del>") + c.typed + "<Enter>");
        try {
            m_loop->Dispatch(MenuCode::FilterLeft, TMouseRecord{});
        } catch (const TKeysExhausted&) {
            ADD_FAILURE() << "the dialog did not end";
        }
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_NE(screens[0].find("Error in expression"), std::string::npos) << screens[0];
        EXPECT_NE(screens[0].find(c.message), std::string::npos) << screens[0];
        // The dialog is back, holding what was typed.
        EXPECT_NE(screens[1].find("Filter for left panel"), std::string::npos) << screens[1];
        EXPECT_EQ(screens[1].find("Error in expression"), std::string::npos) << screens[1];
        if (*c.typed) {
            EXPECT_NE(screens[1].find(c.typed), std::string::npos) << screens[1];
        }
        // Nothing changed in the panel or the setting.
        EXPECT_EQ(m_loop->Panel(0).Model().Filter().Text().ToUtf8().Text(), before);
        EXPECT_STREQ(Options().LeftFilter.ToUtf8().Text(), before.c_str());
    }
    // A valid expression still goes through and filters.
    m_screen.Console().SetStarvationHandler({});
    m_screen.Keys("<End><Shift-Home><Del>*.dat<Enter>");
    m_loop->Dispatch(MenuCode::FilterLeft, TMouseRecord{});
    EXPECT_STREQ(Options().LeftFilter.ToUtf8().Text(), "*.dat");
    EXPECT_LT(IndexOf(0, L"small.txt"), 0);
    EXPECT_GE(IndexOf(0, L"big.dat"), 0);
}

// Run in a child as "nobody": Enter on a directory with mode 000. Returns
// 0 when the message came and the panel stayed with the cursor on it.
int EnterLockedDirectory(THeadlessScreen& screen, CMainLoop& loop, const std::string& dir) {
    CPanel& model = loop.Panel(0).Model();
    loop.Panel(0).Reread();
    const int locked = model.IndexOf(L"locked");
    if (locked < 0) return 10;
    model.SetCursor(locked);
    std::vector<std::string> screens;
    AnswerAtWaits(screen, {"<Enter>"}, screens);
    screen.Keys("<Enter>");
    try {
        loop.Run();
    } catch (const TKeysExhausted&) {
    }
    if (screens.size() != 2) return 11;
    if (screens[0].find(strerror(EACCES)) == std::string::npos) return 12;
    if (std::string(model.Directory().ToUtf8().Text()) != dir) return 13;
    const entry* current = model.At(model.Cursor());
    if (!current || wcscmp(current->name, L"locked") != 0) return 14;
    return 0;
}

TEST_F(MainLoopTest, EnterOnAnUnreadableDirectorySaysWhyAndStays) {
    ASSERT_EQ(mkdir((m_dir + "/locked").c_str(), 0000), 0);
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(EnterLockedDirectory(m_screen, *m_loop, m_dir), 0);
        return;
    }
    // The superuser reads every directory: try it as "nobody" in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(20);
        _exit(EnterLockedDirectory(m_screen, *m_loop, m_dir));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: no entry, 11: no message box, 12: not the system's text, 13: the panel moved, "
           "14: cursor not on the directory";
}

} // namespace
