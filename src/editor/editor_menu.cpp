// The editor menu (F9): every command of the editor with its key, so the
// commands without a key of their own (auto indent) and the ones with
// less known keys can be found. Choosing an item runs it as its key.
#include "console/colours.h"
#include "console/win.h"
#include "editor/editor.h"

#include <string>
#include <vector>

namespace {

// hot is the lower-case letter that picks the item when typed, and key is the code handed back to
// the editor, which then runs it as if that key had been pressed.
struct TMenuItem {
    const char* label;
    char hot;
    TKeyCode key;
};

// Row i of the menu shows item i. Each item has its own hot letter; the typed-letter loop below
// keeps the last match, so a repeated letter would pick the later item.
const TMenuItem kItems[] = {
    {"Save                     F2", 's', Key::F2},
    {"Save As                  F3", 'a', Key::F3},
    {"Search                   F7", 'e', Key::F7},
    {"Search Again        Shift-F7", 'g', Key::ShiftFKey(7)},
    {"Replace                  F8", 'r', Key::F8},
    {"Goto Line             Alt-L", 'l', Key::AltLetter('l')},
    {"Match Bracket         Alt-B", 'b', Key::AltLetter('b')},
    {"Undo              Alt-BkSp", 'u', Key::AltBackspace},
    {"Redo          Alt-Shft-BkSp", 'd', Key::AltShiftBackspace},
    {"Select All           Ctrl-A", 't', 0x01},
    {"Auto Indent           Alt-I", 'i', Key::AltLetter('i')},
    {"Overstrike              Ins", 'o', Key::Ins},
    {"File Encoding         Alt-E", 'n', Key::AltLetter('e')},
    {"Code Page Translation Alt-C", 'c', Key::AltLetter('c')},
    {"Reload Highlighting   Alt-H", 'h', Key::AltLetter('h')},
    {"Help                     F1", 'p', Key::F1},
    {"Quit                    F10", 'q', Key::F10},
};
constexpr int kItemCount = static_cast<int>(sizeof kItems / sizeof kItems[0]);

} // namespace

TKeyCode OXEditor::ShowMenu() {
    const uint8_t normal = ColourOf(ColourClass::Menu);
    const uint8_t current = ColourOf(ColourClass::MenuHighlight);
    const uint8_t hotAttr = ColourOf(ColourClass::MenuQuickKey);
    // The interior is width - 2 = 30 cells, the width every label is padded or cut to, so the
    // highlight fills the whole row.
    const int width = 32;
    TKeyCode chosen = 0;
    int item = 0;
    {
        Win menu(m_console, -1, 1, width, kItemCount + 2, normal, normal);
        menu.SetTitle(-1, " Editor ");
        for (;;) {
            for (int i = 0; i < kItemCount; ++i) {
                std::string label = std::string(" ") + kItems[i].label;
                // Only the two toggle items carry a mark: '*' replaces the leading space while
                // auto indent or overstrike is on.
                const bool on = (kItems[i].key == Key::AltLetter('i') && m_settings.autoIndent) ||
                                (kItems[i].key == Key::Ins && m_settings.overstrike);
                label[0] = on ? '*' : ' ';
                label.resize(static_cast<size_t>(width - 2), ' ');
                const uint8_t attr = i == item ? current : normal;
                menu.WriteText(0, i, label.c_str(), attr);
                // The upper-case form of the hot letter is preferred, else the first lower-case
                // one: for 'e', " Search" has no 'E', so the 'e' at index 2 is lit.
                const size_t hot = label.find(static_cast<char>(kItems[i].hot - 'a' + 'A'));
                const size_t at = hot != std::string::npos ? hot : label.find(kItems[i].hot);
                // The current row keeps one colour throughout.
                if (at != std::string::npos && i != item)
                    menu.WriteText(static_cast<int>(at), i, std::string(1, label[at]).c_str(),
                                   hotAttr);
            }
            TMouseRecord mouse;
            const TKeyCode key = m_console.GetKey(&mouse, -1);
            // Closing returns 0, so the caller runs nothing.
            if (key == 0 || key == Key::Esc || key == Key::F9) break;
            if (key == Key::Up) item = (item + kItemCount - 1) % kItemCount;
            if (key == Key::Down) item = (item + 1) % kItemCount;
            if (key == Key::Home) item = 0;
            if (key == Key::End) item = kItemCount - 1;
            if (key == Key::Enter) {
                chosen = kItems[item].key;
                break;
            }
            // Upper-case letters are folded, so 'S' and 's' both choose Save; a key that matches
            // no hot letter keeps the menu open.
            if (key < 0x80) {
                const char c = static_cast<char>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
                for (const TMenuItem& it : kItems)
                    if (it.hot == c) chosen = it.key;
                if (chosen) break;
            }
            if (key == Key::Mouse) {
                // The menu's interior starts one cell inside its frame.
                const int left = (m_console.Columns() - width) / 2 + 1;
                const int row = mouse.line - 2;
                if (row >= 0 && row < kItemCount && mouse.column >= left &&
                    mouse.column < left + width - 2) {
                    item = row;
                    // A press or drag inside only moves the highlight, and the release chooses. A
                    // press outside closes the menu.
                    if (mouse.action == kMouseLeftRelease) {
                        chosen = kItems[item].key;
                        break;
                    }
                } else if (mouse.action == kMouseLeftPress) {
                    break;
                }
            }
        }
    }
    return chosen;
}
