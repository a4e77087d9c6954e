/*
 * Shows help topics in a framed window and runs its key loop. ShowTopic loads a topic into m_lines
 * as its title, a blank line and then its text. Each topic switch goes through ShowTopic, which
 * resets the view, the chosen link and the match. Opening a link and jumping topics during a
 * search push the current topic number onto m_back, so Backspace retraces them. Draw reads m_top,
 * m_link and m_foundLine, and the calls that change the view keep m_top in range through
 * Scroll(0).
 */
#include "dialogs/help_viewer.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_colours.h"
#include "dialogs/message_box.h"
#include "dialogs/prefix_search.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/wide_text.h"

#include <algorithm>

#ifndef OX_VERSION
#define OX_VERSION "?"
#endif

namespace {
constexpr char32_t kFooter[] = U"F7=Search  SF7=Search Again  Esc=Exit";
constexpr char32_t kNotLoaded[] = U"Help not loaded";
// Adjacent literals join the version into this text. The array's size less its terminator is used
// to centre it on the frame.
constexpr char kNameVersion[] = " OX/L V" OX_VERSION " ";

// Column of the first case-insensitive match at or after from, or -1.
int FindIgnoreCase(const std::u32string& line, const std::u32string& needle, int from) {
    // A negative from starts at 0. The loop stops where the needle would run past the end of the
    // line, so a needle longer than the line gives -1.
    for (int i = std::max(0, from);
         i + static_cast<int>(needle.size()) <= static_cast<int>(line.size()); ++i)
        if (StartsWithIgnoreCase(std::u32string_view(line).substr(static_cast<size_t>(i)), needle))
            return i;
    return -1;
}
} // namespace

CHelpViewer::CHelpViewer(const CHelpText* text, int topic)
    : m_text(text), m_loaded(text && !text->Empty()) {
    // Without text, m_lines stays empty and m_topic stays -1, and Run only shows the not-loaded
    // notice.
    if (!m_loaded) return;
    const THelpTopic* t = text->Topic(topic);
    ShowTopic(t ? t : text->FirstTopic());
}

void CHelpViewer::ShowTopic(const THelpTopic* topic) {
    m_topic = topic->number;
    // Index 0 holds the title and index 1 a blank line. That is why LinkTarget skips lines below
    // 2, and why a match in the title lands on index 0.
    m_lines.clear();
    m_lines.push_back(topic->title);
    m_lines.emplace_back();
    m_lines.insert(m_lines.end(), topic->lines.begin(), topic->lines.end());
    // A new topic starts at its top with no chosen link and no match, so the next search runs from
    // the top line.
    m_top = 0;
    m_link = -1;
    m_foundLine = -1;
}

int CHelpViewer::LinkTarget(int line) const {
    // A link needs at least one leading space, since a digit in the first column is plain text,
    // and then a digit. Only U' ' counts as a blank. Example: "  12 Files" gives 12 when topic 12
    // exists and is not the one shown.
    if (line < 2 || line >= static_cast<int>(m_lines.size())) return -1;
    const std::u32string& text = m_lines[static_cast<size_t>(line)];
    size_t i = text.find_first_not_of(U' ');
    if (i == std::u32string::npos || i == 0 || text[i] < U'0' || text[i] > U'9') return -1;
    int number = 0;
    // Digits stop being read once the value reaches 100000, which keeps the number within int.
    for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9' && number < 100000; ++i)
        number = number * 10 + static_cast<int>(text[i] - U'0');
    return number != m_topic && m_text->Topic(number) ? number : -1;
}

void CHelpViewer::MoveLink(int direction) {
    const int count = static_cast<int>(m_lines.size());
    if (count == 0) return;
    // With no link chosen, starting one step outside the list makes the first step land on the
    // first line going forward or the last going back. Example: with 10 lines and direction -1,
    // (10 - 1 + 10) % 10 gives 9.
    int line = m_link >= 0 ? m_link : (direction > 0 ? -1 : count);
    // The loop makes at most one full round. When no line is a link, m_link is left unchanged.
    for (int step = 0; step < count; ++step) {
        line = (line + direction + count) % count;
        if (LinkTarget(line) >= 0) {
            m_link = line;
            // A link outside the view is put at the top, and Scroll(0) then clamps m_top so the
            // last page stays full.
            if (line < m_top || line >= m_top + m_rows) m_top = line;
            Scroll(0);
            return;
        }
    }
}

void CHelpViewer::OpenTopic(int number) {
    const THelpTopic* topic = m_text->Topic(number);
    // Opening the topic already shown, or a missing one, changes nothing and adds nothing to
    // m_back.
    if (!topic || number == m_topic) return;
    m_back.push_back(m_topic);
    ShowTopic(topic);
}

void CHelpViewer::GoBack() {
    if (m_back.empty()) return;
    const int number = m_back.back();
    m_back.pop_back();
    // The entry is popped even when its topic cannot be found, and in that case the view stays as
    // it is.
    if (const THelpTopic* topic = m_text->Topic(number)) ShowTopic(topic);
}

bool CHelpViewer::FindFrom(int line, int column) {
    // Only the first line is searched from column; each later line is searched from its start.
    // When nothing matches, the previous match and the view are left as they were.
    for (; line < static_cast<int>(m_lines.size()); ++line, column = 0) {
        const int found = FindIgnoreCase(m_lines[static_cast<size_t>(line)], m_needle, column);
        if (found >= 0) {
            m_foundLine = line;
            m_foundColumn = found;
            if (line < m_top || line >= m_top + m_rows) m_top = line;
            Scroll(0);
            return true;
        }
    }
    return false;
}

bool CHelpViewer::SearchNext(const std::u32string& needle) {
    if (needle.empty() || !m_loaded) return false;
    m_needle = needle;
    // From the last match (or the top line) to the end of this topic, then
    // on through the following topics until the search comes round again.
    if (m_foundLine >= 0 ? FindFrom(m_foundLine, m_foundColumn + 1) : FindFrom(m_top, 0))
        return true;
    const int start = m_topic;
    // NextTopic wraps, so the walk ends on reaching the starting topic again. The part of the
    // starting topic above where this search began is not searched, and with one topic the loop
    // does not run.
    for (const THelpTopic* topic = m_text->NextTopic(start); topic && topic->number != start;
         topic = m_text->NextTopic(topic->number)) {
        // The title is tested as well because ShowTopic puts it into the lines FindFrom searches.
        // The FindFrom after switching then finds the match this test saw.
        bool contains = FindIgnoreCase(topic->title, needle, 0) >= 0;
        for (size_t i = 0; !contains && i < topic->lines.size(); ++i)
            contains = FindIgnoreCase(topic->lines[i], needle, 0) >= 0;
        if (!contains) continue;
        // A search jump is recorded like following a link, so Backspace returns to the topic the
        // search left.
        m_back.push_back(m_topic);
        ShowTopic(topic);
        return FindFrom(0, 0);
    }
    return false;
}

void CHelpViewer::Scroll(int delta) {
    // Example: 40 lines and 20 rows give a highest top of 20. Fewer lines than rows give 0.
    const int maxTop = std::max(0, static_cast<int>(m_lines.size()) - m_rows);
    m_top = std::clamp(m_top + delta, 0, maxTop);
}

void CHelpViewer::Draw(Win& win) {
    const uint8_t normal = win.Colour();
    const int width = win.InteriorWidth();
    Console().BeginUpdate();
    for (int row = 0; row < m_rows; ++row) {
        const int index = m_top + row;
        std::u32string text;
        if (index < static_cast<int>(m_lines.size())) text = m_lines[static_cast<size_t>(index)];
        // Rows past the text are blank, and each row is padded or cut to the interior width so it
        // overwrites what was there.
        text.resize(static_cast<size_t>(width), U' ');
        win.WriteWide(0, row, text, index == m_link ? DialogColours().focus : normal);
        // The match is repainted over the row in the focus colour and cut at the window edge. A
        // match starting beyond the width is not highlighted.
        if (index == m_foundLine && m_foundColumn < width) {
            const int n = std::min(static_cast<int>(m_needle.size()), width - m_foundColumn);
            win.WriteWide(m_foundColumn, row,
                          std::u32string_view(text).substr(static_cast<size_t>(m_foundColumn),
                                                           static_cast<size_t>(n)),
                          DialogColours().focus);
        }
    }
    Console().EndUpdate();
}

bool CHelpViewer::PromptSearch() {
    Westring value = ToWestring(m_needle);
    Dialog dialog(-1, -3, 50, 7);
    dialog.SetTitle(-1, " Search ");
    dialog.Add<StaticText>(1, 0, std::string_view("Search for:"));
    dialog.Add<StringField>(1, 1, Group::Start, &value, 46);
    dialog.Add<PushButton>(13, 3, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(22, 3, Group::Join, 27, "Cancel");
    // Only the OK button's code 13 accepts. Cancel leaves both the needle and the match position
    // as they were.
    if (dialog.Run() != 13) return false;
    dialog.StoreAll();
    m_needle = ToU32(value);
    // A new needle restarts from the top line instead of after the last match.
    m_foundLine = -1;
    return !m_needle.empty();
}

void CHelpViewer::Run() {
    CConsole& console = Console();
    // The window is at most 78 columns wide. Its height is the screen's less two, but never under
    // 5.
    const int width = std::min(console.Columns(), 78);
    const int height = std::max(5, console.Lines() - 2);
    const uint8_t colour = DialogColours().window;
    Win win(-1, -2, width, height, colour, colour);
    win.SetTitle(-1, " Help ");
    // The name and version sit on the bottom frame line, the footer inside.
    const int nameX = (width - static_cast<int>(sizeof kNameVersion - 1)) / 2;
    console.WriteString8(win.Left() + nameX, win.Bottom(), kNameVersion, colour);
    // The last interior row holds the footer, so the text gets the rows above it, at least one.
    m_rows = std::max(1, win.InteriorHeight() - 1);
    const std::u32string_view footer(kFooter);
    win.WriteWide(std::max(0, (win.InteriorWidth() - static_cast<int>(footer.size())) / 2),
                  win.InteriorHeight() - 1, footer, colour);
    // Without text Draw is never called, so this notice stays up for the whole loop.
    if (!m_loaded) {
        const std::u32string_view text(kNotLoaded);
        win.WriteWide((win.InteriorWidth() - static_cast<int>(text.size())) / 2, m_rows / 2, text,
                      colour);
    }
    console.SetCursorSize(0);
    for (;;) {
        if (m_loaded) Draw(win);
        TMouseRecord mouse;
        const TKeyCode key = console.GetKey(&mouse, -1);
        // Key 0 with no event source and nothing pending means no more input can come. Returning
        // here stops the loop from spinning forever.
        if (key == 0 && !console.Frontend().CanDeliverEvents() && !console.IsKeyPending()) return;
        switch (key) {
        case Key::Esc:
        case Key::F10:
            return;
        case Key::Up:
            Scroll(-1);
            break;
        case Key::Down:
            Scroll(+1);
            break;
        case Key::PgUp:
            Scroll(-m_rows);
            break;
        case Key::PgDn:
            Scroll(+m_rows);
            break;
        case Key::Home:
            // Scrolling by the whole line count in either direction reaches the first or last page
            // once Scroll clamps it.
            Scroll(-static_cast<int>(m_lines.size()));
            break;
        case Key::End:
            Scroll(static_cast<int>(m_lines.size()));
            break;
        case Key::Tab:
            if (m_loaded) MoveLink(+1);
            break;
        case Key::ShiftTab:
            if (m_loaded) MoveLink(-1);
            break;
        case Key::Enter:
            // LinkTarget(-1) is -1, so Enter does nothing when no link is chosen.
            if (m_loaded && LinkTarget(m_link) >= 0) OpenTopic(LinkTarget(m_link));
            break;
        case Key::Backspace:
            if (m_loaded) GoBack();
            break;
        case Key::F7:
            // PromptSearch resets the match position first, so this search starts at the top line.
            // Shift+F7 below continues after the last match with the same needle.
            if (m_loaded && PromptSearch() && !SearchNext(m_needle))
                (void)MessageBox("Text not found", Westring(), kMbMessageColours);
            break;
        case Key::ShiftFKey(7):
            if (m_loaded && !m_needle.empty() && !SearchNext(m_needle))
                (void)MessageBox("Text not found", Westring(), kMbMessageColours);
            break;
        case Key::Mouse:
            // A positive wheel value scrolls up three lines; any other value scrolls down three.
            if (mouse.action == kMouseWheel) Scroll(mouse.wheel > 0 ? -3 : 3);
            break;
        default:
            break;
        }
    }
}

void ShowHelp(int topic) {
    // text lives in this function until Run returns, and the viewer holds only a pointer to it.
    CHelpText text;
    const std::string path = FindHelpFile();
    // An empty path or a failed load passes null to the viewer, which then shows the not-loaded
    // notice.
    const bool loaded = !path.empty() && text.Load(path);
    CHelpViewer viewer(loaded ? &text : nullptr, topic);
    viewer.Run();
}
