// The modal menu run: drawing the bar and the open box, keys and mouse.
#include "shell/menus.h"

#include "console/colours.h"
#include "console/win.h"
#include "dialogs/help_viewer.h"

#include <cctype>
#include <memory>
#include <string>

namespace {

// Index i must name menu i of Menus(); kTitleHot[i] is its lower-case opening letter, compared
// after tolower in Key.
constexpr const char* kTitles[kMenuCount] = {"  Left  ", "  Files  ", "  Commands  ", "  Options  ",
                                             "  Right  "};
constexpr char kTitleHot[kMenuCount] = {'l', 'f', 'c', 'o', 'r'};
// Help topics are this base plus the menu index, with the Right menu sharing the Left topic.
constexpr int kHelpTopicBase = 100;

bool Separator(const TMenu& menu, int item) {
    return menu.items[item].code == 0;
}

} // namespace

// What is on the screen while the menu runs: the bar (saving line 0) and,
// when open, the box under the current title.
class CPullDownMenu::CView {
public:
    // m_checked is held by reference, so the function passed in must outlive the view; Run passes
    // m_checked and keeps the view inside its own block.
    CView(CConsole& console, const std::function<bool(TKeyCode)>& checked)
        : m_console(console), m_checked(checked),
          m_bar(console, 0, 0, console.Columns() - 1, 0, -1, -1, WinShadow::None) {}

    void Show(int menuIndex, int item, bool open) {
        m_console.BeginUpdate();
        DrawBar(menuIndex);
        if (!open) {
            m_box.reset();
        } else {
            // The box is built again only when none exists or another menu's box is up; moving
            // within one menu just redraws the items.
            if (!m_box || m_boxMenu != menuIndex) {
                m_box.reset();
                const TMenu& menu = Menus()[static_cast<size_t>(menuIndex)];
                const int x = kMenuTitleX[static_cast<size_t>(menuIndex)];
                const uint8_t attr = ColourOf(ColourClass::Menu);
                m_box = std::make_unique<Win>(m_console, x, 1, x + menu.width + 1,
                                              1 + menu.count + 1, attr, attr);
                m_boxMenu = menuIndex;
            }
            DrawItems(menuIndex, item);
        }
        m_console.EndUpdate();
    }
    void Close() { m_box.reset(); }
    // The item row under a screen cell, or -1.
    int ItemAt(int menuIndex, int column, int line) const {
        // Only the open box of the asked menu answers; rows count from the box origin, so a click
        // in the fourth item row gives 3.
        if (!m_box || m_boxMenu != menuIndex) return -1;
        const TMenu& menu = Menus()[static_cast<size_t>(menuIndex)];
        const int x = m_box->OriginX();
        const int row = line - m_box->OriginY();
        if (column < x || column >= x + menu.width || row < 0 || row >= menu.count) return -1;
        return row;
    }
    bool BoxShown() const { return m_box != nullptr; }

private:
    // The bar text is padded or cut to the console width, then the current title is drawn over it
    // in the highlight colour, so the bar marks the current menu even while closed.
    void DrawBar(int menuIndex) {
        std::string bar = kMenuBarText;
        bar.resize(static_cast<size_t>(m_console.Columns()), ' ');
        m_console.WriteString8(0, 0, bar, ColourOf(ColourClass::MenuBar));
        m_console.WriteString8(kMenuTitleX[static_cast<size_t>(menuIndex)], 0, kTitles[menuIndex],
                               ColourOf(ColourClass::MenuHighlight));
    }
    void DrawItems(int menuIndex, int current) {
        const TMenu& menu = Menus()[static_cast<size_t>(menuIndex)];
        const uint8_t normal = ColourOf(ColourClass::Menu);
        const uint8_t high = ColourOf(ColourClass::MenuHighlight);
        const uint8_t quick = ColourOf(ColourClass::MenuQuickKey);
        const int x = m_box->OriginX();
        const int y = m_box->OriginY();
        for (int i = 0; i < menu.count; ++i) {
            const TMenuItem& item = menu.items[i];
            if (item.code == 0) {
                // The separator starts one cell left of the items and is two cells wider, so its
                // end characters sit either side of the item columns.
                std::u32string line(static_cast<size_t>(menu.width + 2), U'\u2500');
                line.front() = U'\u255F';
                line.back() = U'\u2562';
                m_console.WriteString(x - 1, y + i, line, normal);
                continue;
            }
            const uint8_t attr = i == current ? high : normal;
            std::u32string text;
            for (const char* p = item.label; *p; ++p)
                text.push_back(static_cast<unsigned char>(*p));
            text.resize(static_cast<size_t>(menu.width), U' ');
            // A checked item's last padded cell becomes a check mark.
            if (m_checked && m_checked(item.code)) text.back() = U'\u221A';
            m_console.WriteString(x, y + i, text, attr);
            const int hot = HotIndex(item);
            // Only rows that are not current get the hot letter recoloured, keeping the background
            // nibble of the normal colour and taking the foreground nibble of the quick-key
            // colour.
            if (hot >= 0 && i != current)
                m_console.SetAttributes(x + hot, y + i, 1,
                                        static_cast<uint8_t>((normal & 0xF0) | (quick & 0x0F)));
        }
    }

    CConsole& m_console;
    const std::function<bool(TKeyCode)>& m_checked;
    Win m_bar;
    std::unique_ptr<Win> m_box;
    int m_boxMenu = -1;
};

// Returns the highest index whose title starts at or before the column, and 0 when none does.
int CPullDownMenu::TitleAt(int column) {
    int title = 0;
    for (int i = 0; i < kMenuCount; ++i)
        if (kMenuTitleX[static_cast<size_t>(i)] <= column) title = i;
    return title;
}

void CPullDownMenu::MoveItem(int direction) {
    const TMenu& menu = Menus()[static_cast<size_t>(m_menu)];
    int item = m_item;
    // Adding count keeps the modulo non-negative when stepping up, and the loop bound ends the
    // search on a menu of only separators. In Left (20 items), going down from 8 skips the
    // separator at 9 to reach 10, and going up from 0 wraps to 19.
    for (int n = 0; n < menu.count; ++n) {
        item = (item + direction + menu.count) % menu.count;
        if (!Separator(menu, item)) break;
    }
    m_item = item;
}

// m_open is kept, so with the box open the new menu's box appears at item 0 on the next Show.
void CPullDownMenu::SwitchMenu(int menu, CView& view) {
    view.Close();
    m_menu = (menu + kMenuCount) % kMenuCount;
    m_item = 0;
}

TKeyCode CPullDownMenu::Run(bool reopen, bool rightPanelActive) {
    // With reopen, the menu, item and open state of the last run are kept.
    if (!reopen) {
        m_menu = rightPanelActive ? 4 : 0;
        m_item = 0;
        m_open = false;
    }
    // The cursor is hidden during the run and restored after it. The view is scoped so its windows
    // are gone before that happens.
    const int savedCursor = m_console.CursorSize();
    m_console.SetCursorSize(0);
    TKeyCode result = 0;
    {
        CView view(m_console, m_checked);
        for (;;) {
            view.Show(m_menu, m_item, m_open);
            TMouseRecord mouse;
            const TKeyCode code = m_console.GetKey(&mouse);
            // Without a window there is nothing more to read.
            if (code == 0) break;
            const Step step =
                code == Key::Mouse ? Mouse(mouse, result, view) : Key(code, result, view);
            if (step == Step::Return) break;
        }
    }
    m_console.SetCursorSize(savedCursor);
    return result;
}

CPullDownMenu::Step CPullDownMenu::Key(TKeyCode code, TKeyCode& result, CView& view) {
    const TMenu& menu = Menus()[static_cast<size_t>(m_menu)];
    switch (code) {
    // The first Enter only opens the box at item 0; on an open box, Enter returns the current
    // item's code unless that row is a separator.
    case Key::Enter:
        if (!m_open) {
            m_open = true;
            m_item = 0;
            return Step::Continue;
        }
        if (Separator(menu, m_item)) return Step::Continue;
        result = menu.items[m_item].code;
        return Step::Return;
    case Key::Esc:
        if (m_open) {
            m_open = false;
            view.Close();
            return Step::Continue;
        }
        result = 0;
        return Step::Return;
    case Key::F1:
        ShowHelp(kHelpTopicBase + (m_menu == 4 ? 0 : m_menu));
        return Step::Continue;
    case Key::Left:
    case Key::Right:
        SwitchMenu(m_menu + (code == Key::Left ? -1 : 1), view);
        return Step::Continue;
    case Key::Up:
        MoveItem(-1);
        return Step::Continue;
    case Key::Down:
        if (!m_open) {
            m_open = true;
            return Step::Continue;
        }
        MoveItem(+1);
        return Step::Continue;
    case Key::Home:
        m_item = 0;
        return Step::Continue;
    case Key::End:
        m_item = menu.count - 1;
        if (Separator(menu, m_item)) MoveItem(-1);
        return Step::Continue;
    default:
        break;
    }
    // Codes above 0xFFFF are not characters. Non-ASCII characters map to 0 and are ignored, and
    // upper case matches like lower case, so Q and q both pick Quit in Files.
    if (code == 0 || code > 0xFFFF) return Step::Continue;
    const int letter = std::tolower(static_cast<int>(code < 0x80 ? code : 0));
    if (letter == 0) return Step::Continue;
    // Closed: a title letter switches to that menu and opens it, and other letters do nothing.
    // Open: a hot letter chooses its item at once, without Enter.
    if (!m_open) {
        for (int i = 0; i < kMenuCount; ++i)
            if (kTitleHot[i] == letter) {
                SwitchMenu(i, view);
                m_open = true;
            }
        return Step::Continue;
    }
    for (int i = 0; i < menu.count; ++i) {
        const TMenuItem& item = menu.items[i];
        if (item.code != 0 && std::tolower(static_cast<unsigned char>(item.hot)) == letter) {
            m_item = i;
            result = item.code;
            return Step::Return;
        }
    }
    return Step::Continue;
}

CPullDownMenu::Step CPullDownMenu::Mouse(const TMouseRecord& mouse, TKeyCode& result, CView& view) {
    const bool release = mouse.action == kMouseLeftRelease || mouse.action == kMouseRightRelease;
    const bool press = mouse.action == kMouseLeftPress || mouse.action == kMouseRightPress ||
                       mouse.action == kMouseLeftDoubleClick;
    const bool drag = mouse.action == kMouseLeftDrag || mouse.action == kMouseRightDrag;
    // On the bar, a press, drag or release over another title switches to it, and a release opens
    // a closed menu. A press-drag-release across the titles therefore ends with the last title's
    // box open.
    if (mouse.line == 0) {
        const int title = TitleAt(mouse.column);
        if ((press || drag || release) && title != m_menu) SwitchMenu(title, view);
        if (release && !m_open) {
            m_open = true;
            m_item = 0;
        }
        return Step::Continue;
    }
    // Any event over an item row moves the selection there; only a release chooses it.
    const int item = m_open ? view.ItemAt(m_menu, mouse.column, mouse.line) : -1;
    if (item >= 0) {
        const TMenu& menu = Menus()[static_cast<size_t>(m_menu)];
        if (Separator(menu, item)) return Step::Continue;
        m_item = item;
        if (release) {
            result = menu.items[item].code;
            return Step::Return;
        }
        return Step::Continue;
    }
    // A press anywhere else closes the menu and returns 0; other events outside are ignored.
    if (press) {
        m_open = false;
        result = 0;
        return Step::Return;
    }
    return Step::Continue;
}
