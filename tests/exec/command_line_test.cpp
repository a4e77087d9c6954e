// The command line: editing keys, history steps, scrolling; internal
// commands recognised and cd targets resolved.
#include "exec/command_line_edit.h"
#include "exec/internal_command.h"

#include <gtest/gtest.h>

namespace {

// On an empty line Left returns false, leaving the key to the panel. CtrlLeft from the end of
// "make all" lands on 5, the start of "all". Insert works at the cursor. CtrlBackspace at the end
// removes "all" but keeps the space before it. F5 is not handled, and Esc clears the line.
TEST(CommandLineEdit, EditingKeys) {
    CCommandLineEdit e;
    EXPECT_FALSE(e.HandleKey(Key::Left)); // empty: the panel's key
    e.Insert(L"make all");
    EXPECT_TRUE(e.HandleKey(Key::CtrlLeft));
    EXPECT_EQ(e.Cursor(), 5);
    e.Insert(L"-j2 ");
    EXPECT_EQ(e.Text(), L"make -j2 all");
    EXPECT_TRUE(e.HandleKey(Key::Home));
    EXPECT_TRUE(e.HandleKey(Key::Del));
    EXPECT_EQ(e.Text(), L"ake -j2 all");
    EXPECT_TRUE(e.HandleKey(Key::End));
    EXPECT_TRUE(e.HandleKey(Key::CtrlBackspace));
    EXPECT_EQ(e.Text(), L"ake -j2 ");
    EXPECT_TRUE(e.HandleKey(Key::Backspace));
    EXPECT_EQ(e.Text(), L"ake -j2");
    EXPECT_TRUE(e.HandleKey(Key::CtrlRight));
    EXPECT_FALSE(e.HandleKey(Key::F5));
    EXPECT_TRUE(e.HandleKey(Key::Esc));
    EXPECT_TRUE(e.Empty());
}

// Stepping -1 starts at the newest entry, and a step past the oldest fails. Stepping +1 from the
// typed text fails. Stepping +1 past the newest entry brings back the text typed before ("typ").
TEST(CommandLineEdit, HistoryStepsAndComesBackToWhatWasTyped) {
    const std::vector<std::wstring> history = {L"old", L"newer", L"newest"};
    CCommandLineEdit e;
    e.Insert(L"typ");
    EXPECT_FALSE(e.StepHistory(history, +1));
    EXPECT_TRUE(e.StepHistory(history, -1));
    EXPECT_EQ(e.Text(), L"newest");
    EXPECT_TRUE(e.StepHistory(history, -1));
    EXPECT_TRUE(e.StepHistory(history, -1));
    EXPECT_EQ(e.Text(), L"old");
    EXPECT_FALSE(e.StepHistory(history, -1));
    EXPECT_TRUE(e.StepHistory(history, +1));
    EXPECT_EQ(e.Text(), L"newer");
    EXPECT_TRUE(e.StepHistory(history, +1));
    EXPECT_TRUE(e.StepHistory(history, +1));
    EXPECT_EQ(e.Text(), L"typ");
}

// With 30 characters, the cursor at 30 and a width of 10, the view starts at 21 so the cursor sits
// in the last cell: 30 − 21 = 9. After Home both are 0.
TEST(CommandLineEdit, ViewKeepsTheCursorInside) {
    CCommandLineEdit e;
    e.Insert(std::wstring(30, L'x'));
    int first = 0, cell = 0;
    e.View(10, first, cell);
    EXPECT_EQ(first, 21);
    EXPECT_EQ(cell, 9);
    (void)e.HandleKey(Key::Home);
    e.View(10, first, cell);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(cell, 0);
}

// "cd" matches without case and without a space before "..". Bare "cd" and "cdrecord" are not
// internal. The argument is trimmed but keeps the rest of the line ("/a && ls"). "set" needs an
// "=" with a name before it. Arguments are checked only for cd and vcd.
TEST(InternalCommand, Patterns) {
    const struct {
        const wchar_t* text;
        InternalKind kind;
        const wchar_t* argument;
    } cases[] = {
        {L"cd..", InternalKind::Cd, L".."},
        {L"cd ..", InternalKind::Cd, L".."},
        {L"  CD  /tmp ", InternalKind::Cd, L"/tmp"},
        {L"cd", InternalKind::None, L""},
        {L"cdrecord x", InternalKind::None, L""},
        {L"cd /a && ls", InternalKind::Cd, L"/a && ls"},
        {L"vcd", InternalKind::Vcd, L""},
        {L"vcd /usr", InternalKind::Vcd, L"/usr"},
        {L"vcdx", InternalKind::None, L""},
        {L"set A=1", InternalKind::Set, L""},
        {L"set A", InternalKind::None, L""},
        {L"settle=x", InternalKind::None, L""},
        {L"set =x", InternalKind::None, L""},
    };
    for (const auto& c : cases) {
        const TInternalCommand r = ParseInternalCommand(c.text);
        EXPECT_EQ(r.kind, c.kind) << std::string(c.text, c.text + wcslen(c.text));
        if (c.kind == InternalKind::Cd || c.kind == InternalKind::Vcd) {
            EXPECT_EQ(r.argument, c.argument);
        }
    }
    // Spaces around the name and the "=" go, and the value keeps any later "=".
    const TInternalCommand set = ParseInternalCommand(L"set  PATH = /bin:/x=y ");
    EXPECT_EQ(set.name, L"PATH");
    EXPECT_EQ(set.value, L"/bin:/x=y");
}

// Relative arguments join the current directory "/a/b" and "." and ".." are folded. "~" and ""
// mean home, "-" means the previous directory. Quotes and backslashes are removed, and ".." above
// the root stays at "/".
TEST(InternalCommand, CdTargets) {
    const struct {
        const wchar_t* argument;
        const wchar_t* target;
    } cases[] = {
        {L"..", L"/a"},
        {L".", L"/a/b"},
        {L"c", L"/a/b/c"},
        {L"/x/./y/../z", L"/x/z"},
        {L"~", L"/home/u"},
        {L"~/d", L"/home/u/d"},
        {L"", L"/home/u"},
        {L"-", L"/prev"},
        {L"'a b'", L"/a/b/a b"},
        {L"a\\ b", L"/a/b/a b"},
        {L"\"q\\\"x\"", L"/a/b/q\"x"},
        {L"../../..", L"/"},
    };
    for (const auto& c : cases) {
        std::wstring target;
        EXPECT_TRUE(ResolveCdTarget(c.argument, L"/a/b", L"/prev", L"/home/u", target));
        EXPECT_EQ(target, c.target);
    }
    std::wstring target;
    // "-" with no previous directory fails.
    EXPECT_FALSE(ResolveCdTarget(L"-", L"/a", L"", L"/h", target));
}

} // namespace
