/*
 * Draws the function-key bar and turns clicks on it into key codes. Draw redraws only when the
 * label set changes, unless forced or after Invalidate. A click's key comes from KeyBarSlot and
 * KeyBarKey. Mouse holds it from a press and hands it back only on a release that yields the same
 * key. MouseElsewhere drops a held press when the release happens off the bar.
 */
#include "shell/key_bar.h"

#include "console/colours.h"

#include <algorithm>

namespace {

// Indexed by the low three state bits, so state 5 picks the sixth set. Every label starts with its
// slot number, one digit for slots 0 to 8 and two for slot 9, which Draw splits off by count.
constexpr std::array<TKeyBarLabels, 8> kLabelSets = {{
    {"1Help", "2Menu", "3View", "4Edit", "5Copy", "6RenMov", "7Mkdir", "8Delete", "9PullDn",
     "10Quit"},
    {"1Left", "2Right", "3View..", "4Edit..", "5DStore", "6Object", "7Find", "8Histry", "9EGA Ln",
     "10Tree"},
    {"1Left", "2Right", "3Name", "4Exten", "5Time", "6Size", "7Unsort", "8Revers", "9", "10"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
    {"1Manual", "2MnMenu", "3View..", "4Edit..", "5Copy", "6Rename", "7MkArch", "8DelOne",
     "9SavSet", "10MenuRe"},
    {"1Brief", "2Full", "3Wide", "4BriefW", "5Unix", "6", "7FindRC", "8DirHst", "9ColChg", "10"},
    {"1LWide", "2RWide", "3View..", "4Edit..", "5SymLnk", "6", "7", "8", "9Sync", "10"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
}};

} // namespace

const TKeyBarLabels& KeyBarLabels(uint32_t state) {
    return kLabelSets[state & 7];
}

int KeyBarSlot(int column, int columns) {
    const int width = std::max(1, columns / 10);
    // The +1 moves each boundary one cell left, so the blank cell ending a slot counts toward the
    // next one. With 80 columns the width is 8, column 7 gives 8 / 8 = 1, and column 79 gives 10,
    // clamped to 9.
    return std::clamp((column + 1) / width, 0, 9);
}

TKeyCode KeyBarKey(int slot, bool rightButton, uint32_t modifiers) {
    const auto n = static_cast<TKeyCode>(slot);
    // Each modifier set has its own base with the slot added; slot 3 with no modifiers gives
    // 0x1003B + 3 = 0x1003E.
    if (rightButton || (modifiers & Mod::Alt)) return 0x10068 + n;
    if (modifiers & Mod::Shift) return 0x30054 + n;
    if (modifiers & Mod::Ctrl) return 0x1005E + n;
    return 0x1003B + n;
}

void CKeyBar::Draw(uint32_t state, bool force) {
    if (!m_shown) return;
    const int set = static_cast<int>(state & 7);
    if (!force && set == m_drawnState) return;
    m_drawnState = set;
    const int columns = m_console.Columns();
    const int width = std::max(1, columns / 10);
    const int line = Line();
    const uint8_t digitAttr = ColourOf(ColourClass::CommandLine);
    const uint8_t nameAttr = ColourOf(ColourClass::MenuBar);
    m_console.BeginUpdate();
    m_console.FillRect(0, line, columns, 1, digitAttr);
    const TKeyBarLabels& labels = KeyBarLabels(state);
    for (int i = 0; i < 10; ++i) {
        const int x = i * width;
        const int w = i == 9 ? columns - x : width;
        const std::string_view label = labels[static_cast<size_t>(i)];
        const size_t digits = i == 9 ? 2 : 1;
        m_console.WriteString8(x, line, label.substr(0, digits), digitAttr);
        // The name fills the slot but leaves the next digit clear.
        const int nameWidth = w - static_cast<int>(digits) - (i == 9 ? 0 : 1);
        std::string name(label.substr(digits));
        // Pads short names and cuts long ones to exactly nameWidth cells; with width 8 that is 6
        // cells for slots 0 to 8.
        name.resize(static_cast<size_t>(std::max(0, nameWidth)), ' ');
        m_console.WriteString8(x + static_cast<int>(digits), line, name, nameAttr);
    }
    m_console.EndUpdate();
}

void CKeyBar::MouseElsewhere(const TMouseRecord& mouse) {
    if (mouse.action == kMouseLeftRelease || mouse.action == kMouseRightRelease) m_pressed = 0;
}

TKeyCode CKeyBar::Mouse(const TMouseRecord& mouse) {
    const bool right = mouse.action == kMouseRightPress || mouse.action == kMouseRightRelease;
    const TKeyCode key =
        KeyBarKey(KeyBarSlot(mouse.column, m_console.Columns()), right, mouse.modifiers);
    switch (mouse.action) {
    case kMouseLeftPress:
    case kMouseRightPress:
    case kMouseLeftDoubleClick:
        m_pressed = key;
        return 0;
    case kMouseLeftRelease:
    case kMouseRightRelease: {
        const TKeyCode pressed = m_pressed;
        m_pressed = 0;
        // A release naming another key gives 0, e.g. a press on slot 2 released on slot 3, or a
        // press with Alt released after Alt is let go.
        return pressed == key ? key : 0;
    }
    default:
        return 0;
    }
}
