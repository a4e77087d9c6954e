// The pull-down menu bar: five menus (Left, Files, Commands, Options,
// Right) of items that each carry a key code or an internal command code
// (0x100000 + n), and the modal menu run that returns the chosen code (0
// for none). The menu state (current menu and item, open or only the bar)
// survives between runs so Shift+F10 can resume where the user left off.
// Invariant: the current item is never a separator (code 0).
#pragma once

#include "console/console.h"

#include <array>
#include <functional>

namespace MenuCode {
inline constexpr TKeyCode Info = 0x100000;
inline constexpr TKeyCode SortLeftFirst = 0x100001;  // Name..Reverse: +0..+5
inline constexpr TKeyCode SortRightFirst = 0x100007; // Name..Reverse: +0..+5
inline constexpr TKeyCode BriefLeft = 0x10000D, BriefRight = 0x10000E;
inline constexpr TKeyCode FullLeft = 0x10000F, FullRight = 0x100010;
inline constexpr TKeyCode FilterLeft = 0x100012, FilterRight = 0x10019C;
inline constexpr TKeyCode RereadLeft = 0x100013, RereadRight = 0x10019B;
inline constexpr TKeyCode WideLeft = 0x100014, WideRight = 0x100015;
inline constexpr TKeyCode TreeLeft = 0x100016, TreeRight = 0x100017;
inline constexpr TKeyCode BriefWideLeft = 0x100018, BriefWideRight = 0x100019;
inline constexpr TKeyCode UnixLeft = 0x10001A, UnixRight = 0x10001B;
inline constexpr TKeyCode SelectGroup = 0x10006D, UnselectGroup = 0x10006E, InvertSel = 0x10006F;
inline constexpr TKeyCode FileDate = 0x100071, RestoreSel = 0x100072;
inline constexpr TKeyCode EditAssociations = 0x1000D0, EditUserMenu = 0x1000D1;
inline constexpr TKeyCode Configuration = 0x10012C, ColoursDialog = 0x10012D;
inline constexpr TKeyCode HiddenFiles = 0x10012E, PathPrompt = 0x10012F;
inline constexpr TKeyCode FullScreen = 0x100131, ClockToggle = 0x100132, TagDirs = 0x100133;
inline constexpr TKeyCode SaveSetup = 0x100134, Confirmations = 0x100135;
inline constexpr TKeyCode ThousandSep = 0x100136, RetainCount = 0x100137;
inline constexpr TKeyCode InfoRight = 0x100193;
} // namespace MenuCode

struct TMenuItem {
    const char* label; // key name right-aligned inside it
    char hot;          // the item's hot letter (first occurrence in the label)
    uint32_t flags;
    TKeyCode code; // 0: separator
};

struct TMenu {
    int count;
    int width;
    const TMenuItem* items;
};

inline constexpr int kMenuCount = 5;
const std::array<TMenu, kMenuCount>& Menus();
inline constexpr std::array<int, kMenuCount> kMenuTitleX = {2, 10, 19, 31, 42};
inline constexpr const char* kMenuBarText = "    Left    Files    Commands    Options    Right  ";

// Index of the hot letter in an item's label (-1 for a separator).
int HotIndex(const TMenuItem& item);

class CPullDownMenu {
public:
    explicit CPullDownMenu(CConsole& console) : m_console(console) {}

    // A fresh open starts at Left or Right (by the active panel) with only
    // the bar highlighted; reopen resumes the last state.
    TKeyCode Run(bool reopen, bool rightPanelActive);

    // Which items show a check mark (the Options toggles).
    void SetCheckedHook(std::function<bool(TKeyCode)> hook) { m_checked = std::move(hook); }

    int MenuIndex() const { return m_menu; }
    int ItemIndex() const { return m_item; }
    bool IsOpen() const { return m_open; }

private:
    class CView;
    enum class Step { Continue, Return };
    Step Key(TKeyCode code, TKeyCode& result, CView& view);
    Step Mouse(const TMouseRecord& mouse, TKeyCode& result, CView& view);
    void MoveItem(int direction);
    void SwitchMenu(int menu, CView& view);
    static int TitleAt(int column);

    CConsole& m_console;
    std::function<bool(TKeyCode)> m_checked;
    int m_menu = 0;
    int m_item = 0;
    bool m_open = false;
};
