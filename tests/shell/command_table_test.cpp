// The binding table: how groups bind and reserve codes, and that the table
// the program registers binds every key of the panel screen and every menu
// item once.
#include "shell/command_table.h"
#include "shell/menus.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandTableTest, BindReserveAndConflicts) {
    CCommandTable table;
    int calls = 0;
    EXPECT_EQ(table.Find(Key::F5), nullptr);
    table.Reserve({Key::F5, Key::F6});
    ASSERT_NE(table.Find(Key::F5), nullptr);
    EXPECT_TRUE(table.IsReserved(Key::F5));
    // A group that implements a reserved key takes it over.
    EXPECT_TRUE(table.Bind(Key::F5, [&](const TCommandCall&) { ++calls; }));
    EXPECT_FALSE(table.IsReserved(Key::F5));
    // A second real binding is refused and reported; the first one stays.
    EXPECT_FALSE(table.Bind(Key::F5, [&](const TCommandCall&) { calls += 100; }));
    ASSERT_EQ(table.Conflicts().size(), 1u);
    EXPECT_EQ(table.Conflicts()[0], Key::F5);
    // Reserving a bound key leaves the command in place.
    table.Reserve({Key::F5});
    EXPECT_FALSE(table.IsReserved(Key::F5));
    // A range binds every code in it, and no other.
    EXPECT_TRUE(table.BindRange(0x40030, 0x40032, [](const TCommandCall&) {}));
    EXPECT_NE(table.Find(0x40030), nullptr);
    EXPECT_NE(table.Find(0x40032), nullptr);
    EXPECT_EQ(table.Find(0x40033), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST(CommandTableTest, TheProgramBindsEveryPanelScreenKeyAndMenuItemOnce) {
    CCommandTable table;
    RegisterCommandGroups(table);
    EXPECT_TRUE(table.Conflicts().empty())
        << "first conflict: 0x" << std::hex
        << (table.Conflicts().empty() ? 0 : table.Conflicts()[0]);
    // The keys of the panel screen, built or to come.
    std::vector<TKeyCode> keys = {
        Key::F1,
        Key::ShiftFKey(1),
        Key::F2,
        Key::ShiftFKey(2),
        Key::F3,
        Key::F4,
        Key::AltFKey(3),
        Key::AltFKey(4),
        Key::ShiftFKey(3),
        Key::ShiftFKey(4),
        Key::F5,
        Key::ShiftFKey(5),
        Key::F6,
        Key::ShiftFKey(6),
        Key::F7,
        Key::ShiftFKey(7),
        Key::F8,
        Key::ShiftFKey(8),
        Key::F9,
        Key::CtrlLetter('n'),
        Key::ShiftFKey(9),
        Key::F10,
        Key::ShiftFKey(10),
        Key::AltFKey(1),
        Key::AltFKey(2),
        Key::AltFKey(5),
        Key::AltFKey(7),
        Key::AltFKey(8),
        Key::AltFKey(9),
        Key::AltShiftFKey(9),
        Key::AltFKey(10),
        Key::AltBackslash,
        Key::AltShiftFKey(8),
        Key::CtrlFKey(1),
        Key::CtrlFKey(2),
        Key::CtrlShiftFKey(1),
        Key::CtrlShiftFKey(2),
        Key::CtrlShiftFKey(5),
        Key::CtrlShiftFKey(9),
        Key::CtrlLetter('a'),
        Key::CtrlLetter('c'),
        Key::CtrlI,
        Key::CtrlLetter('h'),
        Key::CtrlLetter('k'),
        Key::CtrlLetter('l'),
        Key::CtrlLetter('o'),
        Key::CtrlLetter('q'),
        Key::CtrlLetter('r'),
        Key::CtrlLetter('u'),
        Key::CtrlLetter('w'),
        Key::GreyPlus,
        Key::GreyMinus,
        Key::GreyStar,
        Key::AltGreyPlus,
        Key::Enter,
    };
    for (int n = 1; n <= 5; ++n)
        keys.push_back(Key::AltShiftFKey(n));
    for (int n = 3; n <= 8; ++n)
        keys.push_back(Key::CtrlFKey(n));
    for (int d = 0; d <= 9; ++d) {
        keys.push_back(Key::CtrlKeypadDigit + static_cast<TKeyCode>(d));
        keys.push_back(Key::CtrlShiftKeypadDigit + static_cast<TKeyCode>(d));
    }
    for (TKeyCode code : keys)
        EXPECT_NE(table.Find(code), nullptr) << "key 0x" << std::hex << code;
    // Every menu item chooses something bound.
    for (const TMenu& menu : Menus()) {
        for (int i = 0; i < menu.count; ++i) {
            const TMenuItem& item = menu.items[i];
            if (item.code != 0) {
                EXPECT_NE(table.Find(item.code), nullptr) << item.label;
            }
        }
    }
    // Typing stays typing.
    for (TKeyCode code : {TKeyCode('a'), TKeyCode('Z'), TKeyCode(' ')})
        EXPECT_EQ(table.Find(code), nullptr);
}

} // namespace
