// The panel screen as a whole: which panels are visible, the layout and
// drawing of the panels over the output screen, the command-line row and
// the key bar, size changes, and the panel state kept in the settings.
#include "shell/main_loop.h"

#include "console/colours.h"
#include "foundation/options.h"
#include "panels/info_panel.h"
#include "shell/config.h"

#include <algorithm>

int CMainLoop::FullWidthSide() const {
    for (int side = 0; side < 2; ++side)
        if (Panel(side).Showing() && Panel(side).WidthMode() == kWidthFull) return side;
    return -1;
}

bool CMainLoop::PanelVisible(int side) const {
    if (m_panelsHidden || !Panel(side).Showing()) return false;
    const int full = FullWidthSide();
    return full < 0 || full == side;
}

bool CMainLoop::ActiveTakesKeys() const {
    return PanelVisible(m_active) && Panel(m_active).Type() == kTypeFiles;
}

void CMainLoop::Activate(int side) {
    if (!PanelVisible(side)) return;
    m_active = side;
    Panel(0).View().SetActive(side == 0);
    Panel(1).View().SetActive(side == 1);
}

// The active panel is a visible one whenever there is one.
void CMainLoop::KeepActiveVisible() {
    if (!PanelVisible(m_active) && PanelVisible(1 - m_active)) m_active = 1 - m_active;
}

void CMainLoop::SetPanelsHidden(bool hidden) {
    if (m_panelsHidden == hidden) return;
    m_panelsHidden = hidden;
    m_redrawAll = true;
}

void CMainLoop::Relayout() {
    m_redrawAll = false;
    const int panelLines = std::max(0, m_console.Lines() - 2);
    m_console.BeginUpdate();
    // The panels are drawn over the output screen: what they leave free
    // (a panel switched off, all of them hidden) shows the output.
    if (m_panelsHidden) {
        m_output.Uncover();
    } else {
        if (!m_output.Covered())
            m_output.Cover(panelLines);
        else
            m_output.Restore();
        DrawPanels();
    }
    DrawCommandLine();
    m_keyBar.Draw(m_console.LastSeenModifiers(), true);
    m_clock.Tick();
    m_console.EndUpdate();
    UpdateTitle();
}

void CMainLoop::DrawPanels() {
    const int columns = m_console.Columns();
    // The panels leave the command line and the key bar below them.
    const int height = std::max(3, m_console.Lines() - 2);
    const int half = columns / 2;
    const int full = FullWidthSide();
    KeepActiveVisible();
    for (int side = 0; side < 2; ++side) {
        CFilePanel& panel = Panel(side);
        if (!PanelVisible(side)) continue;
        const int x = full == side || side == 0 ? 0 : half;
        const int width = full == side ? columns : (side == 0 ? half : columns - half);
        panel.View().SetPlace(x, 0, width, height);
        panel.View().SetActive(side == m_active);
        if (panel.Type() == kTypeInfo) {
            TInfoFacts facts;
            GatherMemory(facts);
            const Westring other = Panel(1 - side).LocalDirectory();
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
    const int line = m_console.Lines() - 2;
    std::wstring prompt;
    if (Options().PathPrompt) {
        const CPanel& model = Active().Model();
        const Westring dir = model.Source().Title(model.Directory());
        prompt.assign(dir.Text(), static_cast<size_t>(dir.Length()));
    }
    prompt += L'>';
    const int columns = m_console.Columns();
    if (static_cast<int>(prompt.size()) > columns / 2)
        prompt = L"..." + prompt.substr(prompt.size() - static_cast<size_t>(columns / 2 - 3));
    // The typed text follows the prompt, scrolled so the cursor shows.
    const int promptWidth = static_cast<int>(prompt.size());
    int first = 0, cursorCell = 0;
    m_commandLine.View(std::max(1, columns - promptWidth - 1), first, cursorCell);
    std::wstring text = prompt + m_commandLine.Text().substr(static_cast<size_t>(first));
    text.resize(static_cast<size_t>(columns), L' ');
    m_console.WriteString(0, line, text, ColourOf(ColourClass::CommandLine));
    m_console.SetCursorPos(std::min(promptWidth + cursorCell, columns - 1), line);
    PlaceCursor();
}

void CMainLoop::ApplySize(int columns, int lines) {
    if (columns == m_console.Columns() && lines == m_console.Lines()) return;
    // The new buffer starts blank: the output screen is kept aside first.
    if (!m_output.Covered()) m_output.Cover(std::max(0, m_console.Lines() - 2));
    if (!m_console.SetSize(columns, lines)) return;
    m_output.Resize(columns, std::max(0, lines - 2));
    if (m_panelsHidden) m_output.Uncover();
    m_keyBar.Invalidate();
    for (auto& panel : m_panels)
        panel->View().Invalidate();
    Relayout();
}

void CMainLoop::ShowTreeIn(int side) {
    CFilePanel& panel = Panel(side);
    if (!panel.ShowsTree()) panel.ShowTree(m_treeSetup.ShownTree());
    if (panel.Type() != kTypeFiles) panel.SetType(kTypeFiles);
    panel.SetShowing(true);
    FollowTrees();
    m_redrawAll = true;
}

void CMainLoop::FollowTrees() {
    for (int side = 0; side < 2; ++side)
        Panel(side).FollowDirectory(Panel(1 - side).LocalDirectory());
}

void CMainLoop::RereadBoth() {
    for (int side = 0; side < 2; ++side) {
        Panel(side).Reread();
        Panel(side).View().Invalidate();
    }
}

// The start directories (Left, Right) and StartupSide stay as configured:
// saving the setup does not turn the directories of the moment into them.
void CMainLoop::StorePanelState() {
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
    return SaveConfiguration(m_configFile, m_console.Lines());
}
