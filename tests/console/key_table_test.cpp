// Every row of the key table, plus the rules around it (digit row with Ctrl,
// the Alt character, modifier keys, Break, releases, the input-method path).
#include "console/key_table.h"

#include <gtest/gtest.h>

namespace {
// Modifier state bits: Shift 1, Ctrl 4, Alt 8. The pairs are ORs, so Ctrl+Shift = 5, Alt+Shift =
// 9, Ctrl+Alt = 12.
constexpr uint32_t N = 0, S = 1, C = 4, A = 8, CS = 5, AS = 9, CA = 12;

struct TRow {
    uint32_t keyval;
    uint32_t state;
    TKeyCode code; // 0: no entry
};

// A failing row reports its key value and state in hex.
void ExpectRows(const std::vector<TRow>& rows) {
    for (const TRow& r : rows)
        EXPECT_EQ(LookupKeyTable(r.keyval, r.state), r.code)
            << std::hex << "keyval 0x" << r.keyval << " state 0x" << r.state;
}

// keyval, then codes for none, Shift, Ctrl, Alt, Ctrl+Shift, Alt+Shift.
void ExpectColumns(uint32_t keyval, std::array<TKeyCode, 6> codes) {
    // The states follow the order of the six expected codes.
    const uint32_t states[6] = {N, S, C, A, CS, AS};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(LookupKeyTable(keyval, states[i]), codes[i])
            << std::hex << "keyval 0x" << keyval << " state 0x" << states[i];
}
} // namespace

TEST(KeyTable, FunctionKeys) {
    // For key values 0xFFBE..0xFFC7, every column's code rises by one per key. For i = 3 the plain
    // code is 0x1003E and the Alt code is 0x1006B.
    for (uint32_t i = 0; i < 10; ++i)
        ExpectColumns(0xFFBE + i, {0x1003B + i, 0x30054 + i, 0x1005E + i, 0x10068 + i, 0x3005E + i,
                                   0x30068 + i});
    // The next two key values have their own codes outside that run.
    ExpectColumns(0xFFC8, {0x10085, 0x30087, 0x10089, 0x1008B, 0x30089, 0x3008B});
    ExpectColumns(0xFFC9, {0x10086, 0x30088, 0x1008A, 0x1008C, 0x3008A, 0x3008C});
}

TEST(KeyTable, EditingAndNavigationKeys) {
    // A 0 column means no entry. For example, Escape has an entry only with no modifiers.
    ExpectColumns(0xFF0D, {0xD, 0xD, 0xA, 0x1001C, 0x3001C, 0});             // Return
    ExpectColumns(0xFF08, {0x10101, 0, 0x7F, 0x1000E, 0, 0x3000E});          // BackSpace
    ExpectColumns(0xFF09, {0x9, 0, 0x10094, 0, 0, 0});                       // Tab
    ExpectColumns(0xFE20, {0, 0x3000F, 0, 0, 0, 0});                         // ISO_Left_Tab
    ExpectColumns(0xFF1B, {0x1B, 0, 0, 0, 0, 0});                            // Escape
    ExpectColumns(0xFFFF, {0x10053, 0x30053, 0x10093, 0, 0, 0});             // Delete
    ExpectColumns(0xFF50, {0x10047, 0x30047, 0x10077, 0x10097, 0x30077, 0}); // Home
    ExpectColumns(0xFF51, {0x1004B, 0x3004B, 0x10073, 0x1009B, 0x30073, 0}); // Left
    ExpectColumns(0xFF52, {0x10048, 0x30048, 0x1008D, 0x10098, 0, 0});       // Up
    ExpectColumns(0xFF53, {0x1004D, 0x3004D, 0x10074, 0x1009D, 0x30074, 0}); // Right
    ExpectColumns(0xFF54, {0x10050, 0x30050, 0x10091, 0x100A0, 0, 0});       // Down
    ExpectColumns(0xFF55, {0x10049, 0x30049, 0x10084, 0, 0x30084, 0});       // Page_Up
    ExpectColumns(0xFF56, {0x10051, 0x30051, 0x10076, 0, 0x30076, 0});       // Page_Down
    ExpectColumns(0xFF57, {0x1004F, 0x3004F, 0x10075, 0, 0x30075, 0});       // End
    ExpectColumns(0xFF63, {0x10052, 0x30052, 0x10092, 0, 0x30092, 0});       // Insert
    // Space has entries only with Ctrl and with Ctrl+Alt.
    ExpectColumns(' ', {0, 0, 0x20, 0, 0, 0});
    ExpectRows({{' ', CA, 0x90039}});
}

TEST(KeyTable, Keypad) {
    ExpectColumns(0xFFAB, {0x40002B, 0, 0x10090, 0x1004E, 0x30090, 0}); // KP_Add
    ExpectColumns(0xFFAD, {0x40002D, 0, 0x1008E, 0x1004A, 0x3008E, 0}); // KP_Subtract
    ExpectColumns(0xFFAA, {0x40002A, 0, 0, 0, 0, 0});                   // KP_Multiply
    ExpectColumns(0xFF8D, {0xD, 0, 0, 0, 0, 0});                        // KP_Enter
    // Navigation keys in the order of their digits 0..9, then KP_Delete.
    const uint32_t nav[10] = {0xFF9E, 0xFF9C, 0xFF99, 0xFF9B, 0xFF96,
                              0xFF9D, 0xFF98, 0xFF95, 0xFF97, 0xFF9A};
    const TKeyCode plain[10] = {0x10052, 0x1004F, 0x10050, 0x10051, 0x1004B,
                                0,       0x1004D, 0x10047, 0x10048, 0x10049};
    const TKeyCode shifted[10] = {0x30052, 0x3004F, 0x30050, 0x30051, 0x3004B,
                                  0,       0x3004D, 0x30047, 0x30048, 0x30049};
    for (uint32_t d = 0; d < 10; ++d) {
        // The navigation keys share their plain codes with the main block; digit 7's 0xFF95 gives
        // Home's 0x10047. The digit key values have no plain entry but a shifted one. Both kinds
        // give 0x40030+d with Ctrl and 0x60030+d with Ctrl+Shift, so digit 3 gives 0x40033 and
        // 0x60033.
        ExpectColumns(nav[d], {plain[d], 0, 0x40030 + d, 0, 0x60030 + d, 0});
        ExpectColumns(0xFFB0 + d, {0, shifted[d], 0x40030 + d, 0, 0x60030 + d, 0}); // KP_0..9
    }
    ExpectColumns(0xFF9F, {0x10053, 0, 0x10093, 0, 0, 0}); // KP_Delete
    ExpectColumns(0xFFAE, {0, 0x30053, 0, 0, 0, 0});       // KP_Decimal
}

TEST(KeyTable, Letters) {
    // Alt+letter must give 0x10000 plus this table's entry for the letter, so Alt+a is 0x1001E.
    const TKeyCode altScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (uint32_t i = 0; i < 26; ++i) {
        const uint32_t letter = 'a' + i;
        // Ctrl+letter gives the letter's position 1..26, so Ctrl+c is 3. 'i' and 'm' are the
        // exceptions.
        TKeyCode ctrl = i + 1;
        if (letter == 'i') ctrl = 0x10102;
        if (letter == 'm') ctrl = 0x10103;
        EXPECT_EQ(LookupKeyTable(letter, C), ctrl) << char(letter);
        EXPECT_EQ(LookupKeyTable(letter, A), 0x10000 + altScan[i]) << char(letter);
        EXPECT_EQ(LookupKeyTable(letter, N), 0u) << "plain letters go to the input method";
        EXPECT_EQ(LookupKeyTable(letter, S), 0u);
        // Upper-case key values (Shift held) are looked up as lower case.
        EXPECT_EQ(LookupKeyTable('A' + i, C), ctrl);
    }
    // Ctrl+Shift has entries only for some letters, so 'b' and 'z' give 0. 'J' gives the same code
    // as 'j'.
    ExpectRows({{'a', CS, 0x20001},
                {'f', CS, 0x20006},
                {'j', CS, 0x2000A},
                {'l', CS, 0x2000C},
                {'m', CS, 0x30103},
                {'t', CS, 0x20014},
                {'u', CS, 0x20015},
                {'y', CS, 0x20019},
                {'b', CS, 0},
                {'z', CS, 0},
                {'J', CS, 0x2000A},
                {'j', C, 0xA}});
}

TEST(KeyTable, DigitsAndPunctuation) {
    for (uint32_t d = 1; d <= 9; ++d)
        ExpectRows({{'0' + d, A, 0x10078 + d - 1}});
    // Each Alt+Shift symbol here pairs with an Alt code under the 0x3 prefix: '!' 0x30078 with '1'
    // 0x10078, '_' 0x30082 with '-' 0x10082. '#' gives 0x3007A with Alt alone too. '~' and '\''
    // keep the 0x1 prefix. Unmodified digits and '-' have no entry.
    ExpectRows({{'0', A, 0x10081},  {'-', A, 0x10082},   {'=', A, 0x10083},   {'\\', A, 0x1002B},
                {'.', A, 0x10034},  {',', A, 0x10033},   {'[', A, 0x1001A},   {']', A, 0x1001B},
                {';', A, 0x10027},  {'\'', A, 0x10028},  {'#', A, 0x3007A},   {'\\', C, 0x1C},
                {'#', C, 0x1C},     {'-', C, 0x1F},      {'[', C, 0x1B},      {']', C, 0x1D},
                {'|', CS, 0x2001C}, {'\'', CS, 0x2001C}, {'_', AS, 0x30082},  {'+', AS, 0x30083},
                {'!', AS, 0x30078}, {'@', AS, 0x30079},  {'#', AS, 0x3007A},  {'$', AS, 0x3007B},
                {'%', AS, 0x3007C}, {'^', AS, 0x3007D},  {'&', AS, 0x3007E},  {'(', AS, 0x30080},
                {')', AS, 0x30081}, {'{', AS, 0x3001A},  {'}', AS, 0x3001B},  {':', AS, 0x30027},
                {'"', AS, 0x30028}, {'~', AS, 0x10029},  {'\'', AS, 0x10028}, {'1', N, 0},
                {'-', N, 0}});
}

TEST(KeyTable, ModifierKeysInAnyState) {
    // The eight modifier key values report a modifier change in every state, including 13 (Shift,
    // Ctrl and Alt together).
    for (uint32_t k : {0xFFE1u, 0xFFE2u, 0xFFE3u, 0xFFE4u, 0xFFE7u, 0xFFE8u, 0xFFE9u, 0xFFEAu})
        for (uint32_t state : {N, S, C, A, CS, AS, CA, 13u})
            EXPECT_EQ(LookupKeyTable(k, state), Key::ModifierChange) << std::hex << k;
}

TEST(KeyTable, StateBitsOutsideShiftCtrlAltAreIgnored) {
    // Caps Lock (2) and Num Lock (16) must not hide an entry.
    EXPECT_EQ(LookupKeyTable(0xFFBE, 2 | 16), Key::F1);
    EXPECT_EQ(LookupKeyTable('x', A | 16), Key::AltLetter('x'));
}

TEST(KeyEvent, RulesAroundTheTable) {
    struct TCase {
        const char* what;
        TKeyInput in;
        KeyAction action;
        TKeyCode code;
        uint32_t modifiers;
        char32_t character;
    };
    // The modifiers in each case are the state after the event. A press adds its key's modifier
    // and a release removes it, and an Alt press arriving as 0xFFE7 still counts as Alt.
    const TCase cases[] = {
        {"F1", {0xFFBE, 0, 67, true, 0}, KeyAction::Queue, Key::F1, 0, 0},
        {"Shift+a goes to the input method",
         {'A', S, 38, true, 0},
         KeyAction::ToInputMethod,
         0,
         Mod::Shift,
         0},
        {"Ctrl+1 on the digit row", {'1', C, 10, true, 0}, KeyAction::Queue, 0x31, Mod::Ctrl, 0},
        {"Ctrl+Shift+1 on the digit row",
         {'!', CS, 10, true, 0},
         KeyAction::Queue,
         '!',
         Mod::Ctrl | Mod::Shift,
         0},
        {"Ctrl+KP_1",
         {0xFFB1, C | 16, 87, true, 0},
         KeyAction::Queue,
         0x40031,
         Mod::Ctrl | Mod::NumLock,
         0},
        {"Alt+x carries the character",
         {'x', A, 53, true, 0},
         KeyAction::Queue,
         0x1002D,
         Mod::Alt,
         U'x'},
        {"Alt+F1 carries no character",
         {0xFFBE, A, 67, true, 0},
         KeyAction::Queue,
         0x10068,
         Mod::Alt,
         0},
        {"Alt press: state before the event lacks Mod1",
         {0xFFE9, 0, 64, true, 0},
         KeyAction::Queue,
         Key::ModifierChange,
         Mod::Alt,
         0},
        {"Alt release: state before the event has Mod1",
         {0xFFE9, A, 64, false, 0},
         KeyAction::Queue,
         Key::ModifierChange,
         0,
         0},
        {"Alt pressed while Shift is held arrives as Meta_L",
         {0xFFE7, S, 64, true, 0},
         KeyAction::Queue,
         Key::ModifierChange,
         Mod::Alt | Mod::Shift,
         0},
        {"Meta_L release with Shift still held",
         {0xFFE7, S | A, 64, false, 0},
         KeyAction::Queue,
         Key::ModifierChange,
         Mod::Shift,
         0},
        {"Ctrl press",
         {0xFFE3, S, 37, true, 0},
         KeyAction::Queue,
         Key::ModifierChange,
         Mod::Ctrl | Mod::Shift,
         0},
        {"release of an ordinary key", {'x', 0, 53, false, 0}, KeyAction::Ignore, 0, 0, 0},
        {"Break", {0xFF6B, 0, 127, true, 0}, KeyAction::Break, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        const TKeyOutcome out = TranslateKeyEvent(c.in);
        EXPECT_EQ(out.action, c.action) << c.what;
        EXPECT_EQ(out.code, c.code) << c.what;
        // Modifiers are compared only when the outcome says it knows them. Character is always
        // compared and is nonzero only for Alt+letter here.
        if (out.modifiersKnown) {
            EXPECT_EQ(out.modifiers, c.modifiers) << c.what;
        }
        EXPECT_EQ(out.character, c.character) << c.what;
    }
}
