/*
 * Draws the ten function-key labels across the bottom screen line, each label's leading digits in
 * one colour and the rest padded to fill its slot.
 */
#include "viewer/key_bar_line.h"

#include "console/colours.h"

#include <algorithm>
#include <string>

void DrawKeyBarLine(CConsole& console, const std::array<const char*, 10>& labels) {
    const int columns = console.Columns();
    const int line = console.Lines() - 1;
    // Slots are a tenth of the width and the last takes the remainder. With 85 columns the slots
    // are 8 wide and the tenth is 13.
    const int slot = std::max(1, columns / 10);
    const uint8_t digitAttr = ColourOf(ColourClass::CommandLine);
    const uint8_t nameAttr = ColourOf(ColourClass::MenuBar);
    console.FillRect(0, line, columns, 1, digitAttr);
    for (int i = 0; i < 10; ++i) {
        const int x = i * slot;
        const int w = i == 9 ? columns - x : slot;
        const std::string label = labels[static_cast<size_t>(i)];
        // The tenth label's number takes two characters.
        const size_t digits = i == 9 ? 2 : 1;
        console.WriteString8(x, line, label.substr(0, digits), digitAttr);
        std::string name = label.substr(std::min(digits, label.size()));
        name.resize(
            static_cast<size_t>(std::max(0, w - static_cast<int>(digits) - (i == 9 ? 0 : 1))), ' ');
        console.WriteString8(x + static_cast<int>(digits), line, name, nameAttr);
    }
}
