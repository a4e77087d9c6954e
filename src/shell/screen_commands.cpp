// The screen as a whole: layout and drawing of the panels, the command-line
// row and the key bar; the line and column switches; the Options toggles,
// Save Setup and quit.
#include "shell/main_loop.h"

#include "console/colours.h"
#include "dialogs/confirmations_dialog.h"
#include "dialogs/message_box.h"
#include "foundation/options.h"
#include "panels/info_panel.h"
#include "shell/config.h"

#include <cstring>

// A hidden side is ignored, so focus never lands on a panel that is not shown. Both views are
// told, so only one is highlighted.
void CMainLoop::Activate(int side) {
    if (!Panel(side).Showing()) return;
    m_active = side;
    Panel(0).View().SetActive(side == 0);
    Panel(1).View().SetActive(side == 1);
}

void CMainLoop::Relayout() {
    // This is a full repaint: the whole screen is filled with the default colour, then panels,
    // command line, key bar and clock are drawn between BeginUpdate and EndUpdate.
    m_redrawAll = false;
    m_console.BeginUpdate();
    m_console.FillRect(0, 0, m_console.Columns(), m_console.Lines(), m_console.DefaultAttr());
    DrawPanels();
    DrawCommandLine();
    m_keyBar.Draw(m_console.LastSeenModifiers(), true);
    m_clock.Tick();
    m_console.EndUpdate();
}

void CMainLoop::DrawPanels() {
    const int columns = m_console.Columns();
    // The panels leave the command line and the key bar below them.
    const int height = std::max(3, m_console.Lines() - 2);
    const int half = columns / 2;
    const bool leftFull = Panel(0).WidthMode() == kWidthFull && Panel(0).Showing();
    // The left side wins: the right counts as full only when the left is not, so at most one
    // full-width panel is laid out.
    const bool rightFull = !leftFull && Panel(1).WidthMode() == kWidthFull && Panel(1).Showing();
    // If the active side is hidden, focus moves to the shown one, and a full-width panel then
    // takes focus outright.
    if (!Panel(m_active).Showing() && Panel(1 - m_active).Showing()) m_active = 1 - m_active;
    if (leftFull) m_active = 0;
    if (rightFull) m_active = 1;
    for (int side = 0; side < 2; ++side) {
        CFilePanel& panel = Panel(side);
        const bool hiddenByOther = (side == 1 && leftFull) || (side == 0 && rightFull);
        if (!panel.Showing() || hiddenByOther) continue;
        const bool full = (side == 0 && leftFull) || (side == 1 && rightFull);
        // With 81 columns the left panel is 40 wide at x 0, and the right is 41 wide at x 40: the
        // odd column goes to the right.
        const int x = full || side == 0 ? 0 : half;
        const int width = full ? columns : (side == 0 ? half : columns - half);
        panel.View().SetPlace(x, 0, width, height);
        panel.View().SetActive(side == m_active);
        // An info panel describes the opposite side: its directory, file system, and the count and
        // total size of its non-directory entries.
        if (panel.Type() == kTypeInfo) {
            TInfoFacts facts;
            GatherMemory(facts);
            const Westring& other = Panel(1 - side).Model().Directory();
            facts.directory = std::wstring(other.Text(), static_cast<size_t>(other.Length()));
            TFileSystemFacts fs;
            if (GatherFileSystem(facts.directory, fs)) facts.fileSystem = fs;
            const CPanel& model = Panel(1 - side).Model();
            for (int i = 0; i < model.Count(); ++i) {
                const entry* e = model.At(i);
                if (e && !e->IsDirectory()) {
                    ++facts.fileCount;
                    facts.filesSize += e->size;
                }
            }
            facts.dirInfo = ReadDirInfo(facts.directory, height, Options().TabWidth);
            DrawInfoPanel(m_console, x, 0, width, height, facts);
        } else {
            panel.View().Draw();
        }
    }
}

void CMainLoop::DrawCommandLine() {
    // The command line is the second row from the bottom, above the key bar.
    const int line = m_console.Lines() - 2;
    std::wstring prompt;
    if (Options().PathPrompt) {
        const Westring& dir = Active().Model().Directory();
        prompt.assign(dir.Text(), static_cast<size_t>(dir.Length()));
    }
    prompt += L'>';
    const int columns = m_console.Columns();
    // A prompt longer than half the width keeps its last columns/2 - 3 characters behind "...".
    // With 80 columns it keeps 37, so the prompt is 40 wide.
    if (static_cast<int>(prompt.size()) > columns / 2)
        prompt = L"..." + prompt.substr(prompt.size() - static_cast<size_t>(columns / 2 - 3));
    // The prompt is padded to the full width so it erases whatever the row held before.
    prompt.resize(static_cast<size_t>(columns), L' ');
    m_console.WriteString(0, line, prompt, ColourOf(ColourClass::CommandLine));
    // The cursor goes after the last non-blank character, clamped to the last column.
    const int end = static_cast<int>(prompt.find_last_not_of(L' ')) + 1;
    m_console.SetCursorPos(std::min(end, columns - 1), line);
}

void CMainLoop::ApplySize(int columns, int lines) {
    // An unchanged size does nothing. A failed SetSize leaves the views and key bar as they were.
    if (columns == m_console.Columns() && lines == m_console.Lines()) return;
    if (!m_console.SetSize(columns, lines)) return;
    m_keyBar.Invalidate();
    for (auto& panel : m_panels)
        panel->View().Invalidate();
    Relayout();
}

void CMainLoop::SwitchLines() {
    const int configured = Options().Lines;
    const int now = m_console.Lines();
    int next;
    // 25 lines go to the configured count when it lies above 25 (capped at 50), else to 50; with
    // 43 configured, 25 becomes 43. 50 lines go to a configured count above 50, else to 25. Any
    // other count goes to 50 if below it, else to 25.
    if (now == 25)
        next = configured <= 25 ? 50 : std::min(configured, 50);
    else if (now == 50)
        next = configured <= 50 ? 25 : configured;
    else
        next = now < 50 ? 50 : 25;
    ApplySize(m_console.Columns(), next);
}

void CMainLoop::SwitchColumns() {
    const int configured = Options().Columns;
    const int now = m_console.Columns();
    int next;
    // 80 columns go to 132. 132 go to a configured width other than 132 that lies above 80 (100
    // gives 100), else to 80. Any other width goes to 80.
    if (now == 80)
        next = 132;
    else if (now == 132)
        next = (configured == 132 || configured <= 80) ? 80 : configured;
    else
        next = 80;
    ApplySize(next, m_console.Lines());
}

void CMainLoop::Quit() {
    // The question is asked only while the kConfirmQuit bit is clear. Any answer other than 'y' or
    // 'Y' keeps the program running.
    if ((Options().Confirmations & kConfirmQuit) == 0) {
        const int answer =
            MessageBox(L"Are you sure you want to exit OX/L ?", Westring(), kMbOkCancel);
        if (answer != 'y' && answer != 'Y') return;
    }
    m_quit = true;
}

// The start directories (Left, Right) and StartupSide stay as configured:
// saving the setup does not turn the directories of the moment into them.
void CMainLoop::StorePanelState() {
    // Sort, style, visibility, type and width of each side are copied into the options; the
    // current directories are not.
    TOptions& o = Options();
    for (int side = 0; side < 2; ++side) {
        const CFilePanel& panel = Panel(side);
        const bool left = side == 0;
        (left ? o.LeftSort : o.RightSort) = panel.Model().SortMode();
        (left ? o.LeftStyle : o.RightStyle) = panel.Model().Style();
        (left ? o.LeftShowing : o.RightShowing) = panel.Showing();
        (left ? o.LeftType : o.RightType) = panel.Type();
        (left ? o.LeftWidth : o.RightWidth) = panel.WidthMode();
    }
}

int CMainLoop::SaveState() {
    StorePanelState();
    // The result is SaveConfiguration's error code, with 0 for success; the current line count is
    // saved along with the options.
    return SaveConfiguration(m_configFile, m_console.Lines());
}

void CMainLoop::SaveSetup() {
    const int err = SaveState();
    // A failure shows the configuration path and the error text.
    if (err != 0)
        MessageBox(Westring(m_configFile.Text()), Westring(Estring::ErrorText(err).Text()));
}

bool CMainLoop::IsChecked(TKeyCode code) const {
    const TOptions& o = Options();
    // Codes not listed here, Confirmations among them, show no check mark.
    switch (code) {
    case MenuCode::HiddenFiles:
        return o.Hidden;
    case MenuCode::PathPrompt:
        return o.PathPrompt;
    case MenuCode::FullScreen:
        return o.FullScreen;
    case MenuCode::ClockToggle:
        return o.Clock;
    case MenuCode::TagDirs:
        return o.TagDirs;
    case MenuCode::ThousandSep:
        return o.ThousandSep;
    case MenuCode::RetainCount:
        return o.RetainCount;
    default:
        return false;
    }
}

void CMainLoop::ToggleOption(TKeyCode code) {
    TOptions& o = Options();
    switch (code) {
    // Confirmations only opens its dialog and returns, with no redraw requested here.
    case MenuCode::Confirmations:
        (void)ConfirmationsDialog();
        return;
    case MenuCode::HiddenFiles:
        o.Hidden = !o.Hidden;
        // Showing hidden files changes what the listings hold, so both panels are reread.
        RereadBoth();
        break;
    case MenuCode::PathPrompt:
        o.PathPrompt = !o.PathPrompt;
        break;
    case MenuCode::FullScreen:
        o.FullScreen = !o.FullScreen;
        break;
    case MenuCode::ClockToggle:
        o.Clock = !o.Clock;
        break;
    case MenuCode::TagDirs:
        o.TagDirs = !o.TagDirs;
        break;
    case MenuCode::ThousandSep:
        o.ThousandSep = !o.ThousandSep;
        break;
    case MenuCode::RetainCount:
        o.RetainCount = !o.RetainCount;
        break;
    // An unknown code returns before anything is invalidated.
    default:
        return;
    }
    // Every other toggle invalidates both views and asks for a full redraw, since each may change
    // how panels or the prompt are drawn.
    for (auto& panel : m_panels)
        panel->View().Invalidate();
    m_redrawAll = true;
}
