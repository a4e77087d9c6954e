// The key table: which program code each key value gives under each
// combination of Shift, Control and Alt. Key values are X keysym numbers.
#include "console/key_table.h"

#include <array>
#include <vector>

namespace {
namespace Ks {
// Only the keysyms the table and translation need; printable ASCII keysyms equal their characters,
// so letters, digits and punctuation below use char literals.
constexpr uint32_t BackSpace = 0xFF08, Tab = 0xFF09, Return = 0xFF0D, Escape = 0xFF1B,
                   Home = 0xFF50, Left = 0xFF51, Up = 0xFF52, Right = 0xFF53, Down = 0xFF54,
                   PageUp = 0xFF55, PageDown = 0xFF56, End = 0xFF57, Insert = 0xFF63,
                   Delete = 0xFFFF, IsoLeftTab = 0xFE20, KpEnter = 0xFF8D, KpHome = 0xFF95,
                   KpLeft = 0xFF96, KpUp = 0xFF97, KpRight = 0xFF98, KpDown = 0xFF99,
                   KpPageUp = 0xFF9A, KpPageDown = 0xFF9B, KpEnd = 0xFF9C, KpBegin = 0xFF9D,
                   KpInsert = 0xFF9E, KpDelete = 0xFF9F, KpMultiply = 0xFFAA, KpAdd = 0xFFAB,
                   KpSubtract = 0xFFAD, KpDecimal = 0xFFAE, Kp0 = 0xFFB0, F1 = 0xFFBE, F11 = 0xFFC8,
                   F12 = 0xFFC9, ShiftL = 0xFFE1, ShiftR = 0xFFE2, ControlL = 0xFFE3,
                   ControlR = 0xFFE4, MetaL = 0xFFE7, MetaR = 0xFFE8, AltL = 0xFFE9, AltR = 0xFFEA;
} // namespace Ks

// An entry with this state matches whatever modifiers are held.
constexpr uint32_t kAny = ~0u;
// Table columns as masked GDK state; Ctrl+Alt has no AddRow column and is pushed as a single
// entry.
constexpr uint32_t N = 0, S = GdkState::Shift, C = GdkState::Control, A = GdkState::Mod1,
                   CS = C | S, AS = A | S, CA = C | A;

struct TEntry {
    uint32_t keyval;
    uint32_t state;
    TKeyCode code;
};

// One key's codes in the column order none, Shift, Ctrl, Alt, Ctrl+Shift, Alt+Shift (0 = none).
void AddRow(std::vector<TEntry>& t, uint32_t keyval, std::array<TKeyCode, 6> codes) {
    // Zero codes add no entry, so that combination finds nothing and LookupKeyTable returns 0.
    constexpr uint32_t states[6] = {N, S, C, A, CS, AS};
    for (int i = 0; i < 6; ++i)
        if (codes[i] != 0) t.push_back({keyval, states[i], codes[i]});
}

// Lookup takes the first matching entry, so where a key and state appear twice, the earlier row
// wins.
std::vector<TEntry> BuildTable() {
    std::vector<TEntry> t;
    // F1..F10 keysyms and all six code columns are consecutive. For F3 (i=2): plain 0x1003D, Shift
    // 0x30056, Ctrl 0x10060.
    for (uint32_t i = 0; i < 10; ++i)
        AddRow(t, Ks::F1 + i,
               {0x1003B + i, 0x30054 + i, 0x1005E + i, 0x10068 + i, 0x3005E + i, 0x30068 + i});
    AddRow(t, Ks::F11, {0x10085, 0x30087, 0x10089, 0x1008B, 0x30089, 0x3008B});
    AddRow(t, Ks::F12, {0x10086, 0x30088, 0x1008A, 0x1008C, 0x3008A, 0x3008C});
    // Shift+Return gives the same code as plain Return.
    AddRow(t, Ks::Return, {0xD, 0xD, 0xA, 0x1001C, 0x3001C, 0});
    AddRow(t, Ks::BackSpace, {0x10101, 0, 0x7F, 0x1000E, 0, 0x3000E});
    AddRow(t, Ks::Tab, {0x9, 0, 0x10094, 0, 0, 0});
    AddRow(t, Ks::IsoLeftTab, {0, 0x3000F, 0, 0, 0, 0});
    AddRow(t, Ks::Escape, {0x1B, 0, 0, 0, 0, 0});
    AddRow(t, Ks::Delete, {0x10053, 0x30053, 0x10093, 0, 0, 0});
    AddRow(t, Ks::Home, {0x10047, 0x30047, 0x10077, 0x10097, 0x30077, 0});
    AddRow(t, Ks::Left, {0x1004B, 0x3004B, 0x10073, 0x1009B, 0x30073, 0});
    AddRow(t, Ks::Up, {0x10048, 0x30048, 0x1008D, 0x10098, 0, 0});
    AddRow(t, Ks::Right, {0x1004D, 0x3004D, 0x10074, 0x1009D, 0x30074, 0});
    AddRow(t, Ks::Down, {0x10050, 0x30050, 0x10091, 0x100A0, 0, 0});
    AddRow(t, Ks::PageUp, {0x10049, 0x30049, 0x10084, 0, 0x30084, 0});
    AddRow(t, Ks::PageDown, {0x10051, 0x30051, 0x10076, 0, 0x30076, 0});
    AddRow(t, Ks::End, {0x1004F, 0x3004F, 0x10075, 0, 0x30075, 0});
    AddRow(t, Ks::Insert, {0x10052, 0x30052, 0x10092, 0, 0x30092, 0});
    // Only Ctrl+Space has a code here. Plain and shifted space find 0, so TranslateKeyEvent sends
    // them to the input method.
    AddRow(t, ' ', {0, 0, 0x20, 0, 0, 0});
    t.push_back({' ', CA, Key::CtrlAltSpace});
    AddRow(t, Ks::KpAdd, {0x40002B, 0, 0x10090, 0x1004E, 0x30090, 0});
    AddRow(t, Ks::KpSubtract, {0x40002D, 0, 0x1008E, 0x1004A, 0x3008E, 0});
    AddRow(t, Ks::KpMultiply, {0x40002A, 0, 0, 0, 0, 0});
    // Keypad Enter gives a code only when no table modifier is held.
    AddRow(t, Ks::KpEnter, {0xD, 0, 0, 0, 0, 0});

    // Keypad navigation keys: plain as their main-block twins; with Ctrl (and
    // Ctrl+Shift) the digit they carry, except KP_Delete.
    struct TKeypadKey {
        uint32_t keyval;
        TKeyCode plain;
        int digit; // -1: none
    };
    constexpr TKeypadKey keypad[] = {
        {Ks::KpInsert, 0x10052, 0},   {Ks::KpEnd, 0x1004F, 1},    {Ks::KpDown, 0x10050, 2},
        {Ks::KpPageDown, 0x10051, 3}, {Ks::KpLeft, 0x1004B, 4},   {Ks::KpBegin, 0, 5},
        {Ks::KpRight, 0x1004D, 6},    {Ks::KpHome, 0x10047, 7},   {Ks::KpUp, 0x10048, 8},
        {Ks::KpPageUp, 0x10049, 9},   {Ks::KpDelete, 0x10053, -1}};
    // A key with a digit gives Ctrl code 0x40030+digit and Ctrl+Shift code 0x60030+digit; e.g.
    // KP_End (digit 1) with Ctrl gives 0x40031. KP_Delete has no digit, so Ctrl gives the Ctrl+Del
    // code and Ctrl+Shift gives nothing.
    for (const TKeypadKey& k : keypad) {
        const TKeyCode ctrl = k.digit < 0 ? 0x10093 : 0x40030 + static_cast<TKeyCode>(k.digit);
        const TKeyCode ctrlShift = k.digit < 0 ? 0 : 0x60030 + static_cast<TKeyCode>(k.digit);
        AddRow(t, k.keyval, {k.plain, 0, ctrl, 0, ctrlShift, 0});
    }
    // Keypad digits with Num Lock on: Shift gives the navigation key.
    constexpr TKeyCode shiftedDigit[10] = {0x30052, 0x3004F, 0x30050, 0x30051, 0x3004B,
                                           0,       0x3004D, 0x30047, 0x30048, 0x30049};
    // The plain column is 0, so an unshifted keypad digit goes to the input method as text. KP_5
    // with Shift has no code.
    for (uint32_t d = 0; d < 10; ++d)
        AddRow(t, Ks::Kp0 + d, {0, shiftedDigit[d], 0x40030 + d, 0, 0x60030 + d, 0});
    // Only Shift+KP_Decimal has a code, the same one Shift+Delete gives.
    AddRow(t, Ks::KpDecimal, {0, 0x30053, 0, 0, 0, 0});

    constexpr TKeyCode ctrlShiftLetter[26] = {
        0x20001, 0, 0, 0, 0, 0x20006, 0,       0,       0, 0x2000A, 0, 0x2000C, 0x30103,
        0,       0, 0, 0, 0, 0,       0x20014, 0x20015, 0, 0,       0, 0x20019, 0};
    // Rows use lowercase keysyms; LookupKeyTable folds uppercase keysyms to match them. Plain and
    // Shift columns are 0, so typed letters reach the input method.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        AddRow(t, static_cast<uint32_t>(letter),
               {0, 0, Key::CtrlLetter(letter), Key::AltLetter(letter),
                ctrlShiftLetter[letter - 'a'], 0});

    // Digits have entries only for Alt alone; Ctrl on the digit row is handled in
    // TranslateKeyEvent.
    for (int digit = 0; digit <= 9; ++digit)
        t.push_back({static_cast<uint32_t>('0' + digit), A, Key::AltDigit(digit)});
    // Keyed by the symbol's own keysym, so a shifted symbol is listed under the state that still
    // includes Shift.
    constexpr TEntry punctuation[] = {
        {'-', A, 0x10082},   {'=', A, 0x10083},  {'\\', A, 0x1002B}, {'.', A, 0x10034},
        {',', A, 0x10033},   {'[', A, 0x1001A},  {']', A, 0x1001B},  {';', A, 0x10027},
        {'\'', A, 0x10028},  {'#', A, 0x3007A},  {'\\', C, 0x1C},    {'#', C, 0x1C},
        {'-', C, 0x1F},      {'[', C, 0x1B},     {']', C, 0x1D},     {'|', CS, 0x2001C},
        {'\'', CS, 0x2001C}, {'_', AS, 0x30082}, {'+', AS, 0x30083}, {'!', AS, 0x30078},
        {'@', AS, 0x30079},  {'#', AS, 0x3007A}, {'$', AS, 0x3007B}, {'%', AS, 0x3007C},
        {'^', AS, 0x3007D},  {'&', AS, 0x3007E}, {'(', AS, 0x30080}, {')', AS, 0x30081},
        {'{', AS, 0x3001A},  {'}', AS, 0x3001B}, {':', AS, 0x30027}, {'"', AS, 0x30028},
        {'~', AS, 0x10029},  {'\'', AS, 0x10028}};
    for (const TEntry& e : punctuation)
        t.push_back(e);

    // The Alt keys give Meta_L/Meta_R while Shift is held on the usual layouts.
    for (uint32_t k : {Ks::ShiftL, Ks::ShiftR, Ks::ControlL, Ks::ControlR, Ks::AltL, Ks::AltR,
                       Ks::MetaL, Ks::MetaR})
        t.push_back({k, kAny, Key::ModifierChange});
    return t;
}

const std::vector<TEntry>& Table() {
    // Built once on first use; initialising a function-local static is thread-safe in C++11 and
    // later.
    static const std::vector<TEntry> table = BuildTable();
    return table;
}
} // namespace

// Linear scan over the table; 0 means the key has no program code in this state.
TKeyCode LookupKeyTable(uint32_t keyval, uint32_t gdkState) {
    // Upper-case keysyms, as sent while Shift or Caps Lock is on, find the lowercase rows.
    if (keyval >= 'A' && keyval <= 'Z') keyval += 'a' - 'A';
    // An entry's state must equal the masked state exactly, so a combination no row lists, such as
    // Ctrl+Alt+Shift on a letter, gives 0.
    const uint32_t state = gdkState & GdkState::TableMask;
    for (const TEntry& e : Table())
        if (e.keyval == keyval && (e.state == kAny || e.state == state) && e.code != 0)
            return e.code;
    return 0;
}

// Each GDK bit maps to one program bit; Mod2 is reported as Num Lock.
uint32_t ModifiersFromGdkState(uint32_t gdkState) {
    uint32_t m = 0;
    if (gdkState & GdkState::Mod1) m |= Mod::Alt;
    if (gdkState & GdkState::Control) m |= Mod::Ctrl;
    if (gdkState & GdkState::Shift) m |= Mod::Shift;
    if (gdkState & GdkState::Mod2) m |= Mod::NumLock;
    return m;
}

namespace {
bool IsAltKeyval(uint32_t keyval) {
    return keyval == Ks::AltL || keyval == Ks::AltR || keyval == Ks::MetaL || keyval == Ks::MetaR;
}
} // namespace

// Shift, Control, Alt and Meta keysyms; releases of these are still translated by
// TranslateKeyEvent.
bool IsModifierKeyval(uint32_t keyval) {
    return keyval == Ks::ShiftL || keyval == Ks::ShiftR || keyval == Ks::ControlL ||
           keyval == Ks::ControlR || IsAltKeyval(keyval);
}

char32_t KeyvalToUnicode(uint32_t keyval) {
    // Latin-1 keysyms equal their code points.
    if ((keyval >= 0x20 && keyval <= 0x7E) || (keyval >= 0xA0 && keyval <= 0xFF)) return keyval;
    // Keysyms with 0x01 in the top byte carry the code point in the low 24 bits, e.g. 0x0100263A
    // gives U+263A.
    if ((keyval & 0xFF000000u) == 0x01000000u) return keyval & 0x00FFFFFFu;
    switch (keyval) {
    case Ks::BackSpace:
        return 0x08;
    case Ks::Tab:
        return 0x09;
    case Ks::Return:
    case Ks::KpEnter:
        return 0x0D;
    case Ks::Escape:
        return 0x1B;
    case Ks::Delete:
        return 0x7F;
    default:
        break;
    }
    // Keypad characters: KP_Multiply .. KP_9 sit 0xFF80 above their ASCII.
    if (keyval >= Ks::KpMultiply && keyval <= Ks::Kp0 + 9) return keyval - 0xFF80;
    return 0;
}

TKeyOutcome TranslateKeyEvent(const TKeyInput& in) {
    TKeyOutcome out;
    uint32_t state = in.gdkState;
    // GDK reports the state from before the event: apply the modifier key itself.
    if (in.keyval == Ks::ShiftL || in.keyval == Ks::ShiftR) state ^= GdkState::Shift;
    if (in.keyval == Ks::ControlL || in.keyval == Ks::ControlR) state ^= GdkState::Control;
    if (IsAltKeyval(in.keyval)) state ^= GdkState::Mod1;

    // Break is handled before the release filter and the table; only its press counts.
    if (in.keyval == kBreakKeyval) {
        out.action = in.press ? KeyAction::Break : KeyAction::Ignore;
        return out;
    }
    // Other releases return the default outcome; modifier releases reach the table, whose kAny
    // entries give ModifierChange.
    if (!in.press && !IsModifierKeyval(in.keyval)) return out;

    out.modifiers = ModifiersFromGdkState(state);
    out.modifiersKnown = true;
    out.code = LookupKeyTable(in.keyval, state);
    // Keycodes 10–19 with Ctrl take the raw keysym as the code, replacing the table result. Ctrl
    // on that row of a letter-less layout thus yields the digit's keysym, e.g. 0x31.
    const bool digitRow = in.hardwareKeycode >= 10 && in.hardwareKeycode <= 19;
    if (digitRow && (state & GdkState::Control)) out.code = in.keyval;
    // The character is filled only while Alt is held, preferring the event's own Unicode value
    // over one derived from the keysym.
    if (state & GdkState::Mod1)
        out.character = in.unicode != 0 ? in.unicode : KeyvalToUnicode(in.keyval);
    // A zero code, including every plain printable key, is left to the input method.
    out.action = out.code != 0 ? KeyAction::Queue : KeyAction::ToInputMethod;
    return out;
}
