/*
 * Builds and runs the message dialog. The text is wrapped and cut to the rows that fit, and the
 * detail path is shortened to the same width. The box is sized to the widest line, the detail or
 * the button set's minimum, whichever is largest. The buttons are centred on the row below the
 * detail, and Run's result is mapped to the character codes callers compare.
 */
#include "dialogs/message_box.h"

#include "console/colours.h"
#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "dialogs/wide_text.h"

#include <algorithm>

namespace {

struct TButton {
    int code;
    const char* label;
};
struct TButtonSet {
    std::vector<TButton> buttons;
    int minimumWidth;
};

const TButtonSet& ButtonSet(int set) {
    static const TButtonSet sets[] = {
        {{{'y', "_OK"}}, 8},
        {{{'y', "_OK"}, {27, "Cancel"}}, 20},
        {{{'y', "_OK"}, {27, "Cancel"}, {'s', "_Skip"}, {'a', "_All"}, {'e', "Non_e"}}, 50},
        {{{'r', "_Retry"}, {'s', "_Skip"}, {27, "Cancel"}}, 33},
        {{{'y', "_OK"},
          {27, "Cancel"},
          {'s', "_Skip"},
          {'a', "_All"},
          {'e', "Non_e"},
          {'d', "All Ol_der"}},
         61},
    };
    // Button-set numbers above 4 pick the last set, and numbers below 0 pick the first.
    return sets[std::clamp(set, 0, 4)];
}

int ButtonWidth(const TButton& b) {
    // The width is the shown label without its '_' plus four: "_OK" gives 6 and "Cancel" gives 10.
    return static_cast<int>(ParseLabel(std::string_view(b.label)).text.size()) + 4;
}

} // namespace

std::vector<std::u32string> BreakMessageLines(std::u32string_view text, int limit) {
    std::vector<std::u32string> lines;
    limit = std::max(1, limit);
    size_t start = 0;
    for (;;) {
        std::u32string_view rest = text.substr(start);
        const size_t eol = rest.find(U'\n');
        std::u32string_view para = rest.substr(0, eol);
        while (static_cast<int>(para.size()) > limit) {
            // The search takes the last blank within limit + 1 characters, so a blank right after
            // a full-length line still breaks there. Example with limit 10: "hello world again"
            // becomes "hello", "world" and "again".
            const size_t blank = para.substr(0, static_cast<size_t>(limit) + 1).find_last_of(U' ');
            // A blank at the start gives no useful break, so such text is cut hard at the limit.
            if (blank != std::u32string_view::npos && blank > 0) {
                lines.emplace_back(para.substr(0, blank));
                para.remove_prefix(blank + 1);
            } else {
                lines.emplace_back(para.substr(0, static_cast<size_t>(limit)));
                para.remove_prefix(static_cast<size_t>(limit));
            }
        }
        // The rest of the paragraph is always kept, so empty text gives one empty line and a
        // trailing line feed gives a trailing empty line.
        lines.emplace_back(para);
        if (eol == std::u32string_view::npos) break;
        start += eol + 1;
    }
    return lines;
}

int MessageBox(const Westring& text, const Westring& detail, uint8_t flags) {
    CConsole& console = Console();
    // Lines are at most eight columns narrower than the screen, and never narrower than 8
    // characters.
    const int limit = std::max(8, console.Columns() - 8);
    std::vector<std::u32string> lines = BreakMessageLines(ToU32(text), limit);
    // A box taller than the screen would be drawn off its edges: keep the
    // lines that fit (frame, detail and button rows take four).
    const size_t fitting = static_cast<size_t>(std::max(1, console.Lines() - 4));
    if (lines.size() > fitting) lines.resize(fitting);
    const std::u32string shortDetail = ShortenPath(ToU32(detail), limit);
    const TButtonSet& set = ButtonSet(flags & 0x0F);

    int width = set.minimumWidth;
    for (const auto& line : lines)
        width = std::max(width, static_cast<int>(line.size()));
    width = std::max(width, static_cast<int>(shortDetail.size()));
    // Odd widths are rounded up, so the box width is always even: 9 and 10 both give 14.
    const int boxWidth = width + 4 + (width % 2);
    const int lineCount = static_cast<int>(lines.size());
    const uint8_t colour =
        ColourOf((flags & kMbMessageColours) ? ColourClass::Messages : ColourClass::Errors);

    Dialog dialog(-1, -3, boxWidth, lineCount + 4, colour);
    const int interior = dialog.InteriorWidth();
    for (int i = 0; i < lineCount; ++i) {
        const auto& line = lines[static_cast<size_t>(i)];
        dialog.WriteWide((interior - static_cast<int>(line.size())) / 2, i, line, colour);
    }
    if (!shortDetail.empty())
        dialog.WriteWide((interior - static_cast<int>(shortDetail.size())) / 2, lineCount,
                         shortDetail, colour);

    // Starting at -1 drops the gap after the last button: OK and Cancel give 7 + 11 - 1 = 17.
    int rowWidth = -1;
    for (const TButton& b : set.buttons)
        rowWidth += ButtonWidth(b) + 1;
    int x = std::max(0, (interior - rowWidth) / 2);
    bool first = true;
    for (const TButton& b : set.buttons) {
        dialog.Add<PushButton>(x, lineCount + 1, first ? Group::Start : Group::Join, b.code,
                               std::string_view(b.label));
        x += ButtonWidth(b) + 1;
        first = false;
    }
    const int result = dialog.Run();
    // A result of 13 is reported as 'y', like the OK button; other button codes pass through
    // unchanged.
    if (result == 13) return 'y';
    return result == 0 ? 27 : result; // no input can come: treat as cancelled
}
