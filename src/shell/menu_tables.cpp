// The five menus as the user sees them.
#include "shell/menus.h"

#include <cstring>

namespace {

// Every item's third field takes this one value.
constexpr uint32_t F = 0x20;

// Each item lists label, hot letter, that shared value and code; a code of 0 with an empty label
// is a separator row. Within each table the hot letters differ even ignoring case, which Key needs
// because it returns the first match.
constexpr TMenuItem kLeft[] = {
    {"Brief       AlSh-F1", 'B', F, 0x10000D},
    {"Full        AlSh-F2", 'F', F, 0x10000F},
    {"Wide        AlSh-F3", 'W', F, 0x100014},
    {"Brief-Wide  AlSh-F4", 'e', F, 0x100018},
    {"Unix detail AlSh-F5", 'a', F, 0x10001A},
    {"Full Width  CtSh-F1", 'h', F, 0x3005E},
    {"Info        Ctrl-L", 'I', F, 0x100000},
    {"Tree", 'T', F, 0x100016},
    {"On/Off      Ctrl-F1", 'O', F, 0x1005E},
    {"", 0, F, 0},
    {"Name        Ctrl-F3", 'N', F, 0x100001},
    {"Extension   Ctrl-F4", 'x', F, 0x100002},
    {"Time        Ctrl-F5", 'm', F, 0x100003},
    {"Size        Ctrl-F6", 'S', F, 0x100004},
    {"Unsorted    Ctrl-F7", 'U', F, 0x100005},
    {"Reverse     Ctrl-F8", 'v', F, 0x100006},
    {"", 0, F, 0},
    {"Re-Read     Ctrl-R", 'R', F, 0x100013},
    {"Filter", 'l', F, 0x100012},
    {"Drive       Alt-F1", 'D', F, 0x10068},
};

// Several codes equal what KeyBarKey gives for the same key, so choosing the item dispatches what
// a click on the bar would; Edit F4 is 0x1003E, slot 3 unmodified.
constexpr TMenuItem kFiles[] = {
    {"Manual       Shift-F1", 'l', F, 0x30054},
    {"User Menu          F2", 'U', F, 0x1003C},
    {"View               F3", 'V', F, 0x1003D},
    {"Edit               F4", 'E', F, 0x1003E},
    {"Copy               F5", 'C', F, 0x1003F},
    {"Rename or Move     F6", 'R', F, 0x10040},
    {"Make Directory     F7", 'M', F, 0x10041},
    {"Delete             F8", 'D', F, 0x10042},
    {"", 0, F, 0},
    {"File Attributes    Ctrl-A", 'A', F, 0x1},
    {"File Case          Ctrl-C", 'F', F, 0x3},
    {"File Date/Time", 'T', F, 0x100071},
    {"File Information   Ctrl-I", 'o', F, 0x10102},
    {"", 0, F, 0},
    {"Select Group       Grey +", 'G', F, 0x10006D},
    {"Unselect Group     Grey -", 'n', F, 0x10006E},
    {"Invert Sel'n       Grey *", 'I', F, 0x10006F},
    {"Restore Sel'n  Alt-Grey +", 's', F, 0x100072},
    {"", 0, F, 0},
    {"Quit               F10", 'Q', F, 0x10044},
};

constexpr TMenuItem kCommands[] = {
    {"Tree                 Alt-F10", 'T', F, 0x10071},
    {"File Find            Alt-F7", 'F', F, 0x1006E},
    {"History              Alt-F8", 'H', F, 0x1006F},
    {"EGA Lines            Alt-F9", 'E', F, 0x10070},
    {"Directory History    Alt-\\", 'i', F, 0x1002B},
    {"Stored Paths         Alt-F5", 'P', F, 0x1006C},
    {"", 0, F, 0},
    {"Swap Panels          Ctrl-U", 'S', F, 0x15},
    {"Panels On/Off        Ctrl-O", 'n', F, 0xF},
    {"Compare Directories  Ctrl-K", 'C', F, 0xB},
    {"Synchronize          CtSh-F9", 'y', F, 0x30066},
    {"Calculate Dir Size   Ctrl-Q", 'D', F, 0x11},
    {"Open GUI File Window Ctrl-W", 'O', F, 0x17},
    {"", 0, F, 0},
    {"Edit Associations", 'A', F, 0x1000D0},
    {"Edit User Menu", 'M', F, 0x1000D1},
};

constexpr TMenuItem kOptions[] = {
    {"Configuration", 'C', F, 0x10012C},
    {"Colours", 'o', F, 0x10012D},
    {"Confirmations", 'n', F, 0x100135},
    {"", 0, F, 0},
    {"Hidden Files    Ctrl-H", 'H', F, 0x10012E},
    {"Path Prompt", 'P', F, 0x10012F},
    {"Full Screen", 'F', F, 0x100131},
    {"Clock", 'l', F, 0x100132},
    {"Tag Directories", 'T', F, 0x100133},
    {"Thousand Separator", 'u', F, 0x100136},
    {"Retain Dir Count", 'R', F, 0x100137},
    {"", 0, F, 0},
    {"Save Setup      Shft-F9", 'S', F, 0x100134},
};

// Same labels and hot letters as kLeft but with its own codes, e.g. Drive Alt-F2 is 0x10069,
// KeyBarKey's slot 1 with Alt.
constexpr TMenuItem kRight[] = {
    {"Brief       AlSh-F1", 'B', F, 0x10000E},
    {"Full        AlSh-F2", 'F', F, 0x100010},
    {"Wide        AlSh-F3", 'W', F, 0x100015},
    {"Brief-Wide  AlSh-F4", 'e', F, 0x100019},
    {"Unix detail AlSh-F5", 'a', F, 0x10001B},
    {"Full Width  CtSh-F2", 'h', F, 0x3005F},
    {"Info        Ctrl-L", 'I', F, 0x100193},
    {"Tree", 'T', F, 0x100017},
    {"On/Off      Ctrl-F2", 'O', F, 0x1005F},
    {"", 0, F, 0},
    {"Name        Ctrl-F3", 'N', F, 0x100007},
    {"Extension   Ctrl-F4", 'x', F, 0x100008},
    {"Time        Ctrl-F5", 'm', F, 0x100009},
    {"Size        Ctrl-F6", 'S', F, 0x10000A},
    {"Unsorted    Ctrl-F7", 'U', F, 0x10000B},
    {"Reverse     Ctrl-F8", 'v', F, 0x10000C},
    {"", 0, F, 0},
    {"Re-Read     Ctrl-R", 'R', F, 0x10019B},
    {"Filter", 'l', F, 0x10019C},
    {"Drive       Alt-F2", 'D', F, 0x10069},
};

} // namespace

const std::array<TMenu, kMenuCount>& Menus() {
    // Order matches kTitles and kTitleHot, and index 4 is the one Run opens first for the right
    // panel. Each entry is count, width, items. Each width is two more than its longest label (19
    // + 2 = 21 for Left), so the last cell stays free for the check mark DrawItems puts there.
    static const std::array<TMenu, kMenuCount> menus = {{
        {20, 21, kLeft},
        {20, 27, kFiles},
        {16, 30, kCommands},
        {13, 25, kOptions},
        {20, 21, kRight},
    }};
    return menus;
}

// Gives the position of the first case-sensitive match of the hot letter in the label, or -1 for a
// separator, no letter, or a letter the label lacks. The Brief-Wide item's 'e' therefore lands on
// index 3, inside "Brief".
int HotIndex(const TMenuItem& item) {
    if (item.code == 0 || item.hot == 0) return -1;
    const char* at = std::strchr(item.label, item.hot);
    return at ? static_cast<int>(at - item.label) : -1;
}
