// The panel screen's main loop: two file panels, the command-line row, the
// function-key bar, the clock and the pull-down menu, and the dispatch of
// every key code (menus hand back codes of the same kind) to its command.
// It takes a console and knows no window toolkit, so screen tests run it
// headless. Commands of subsystems that are not there yet do nothing.
// Invariant: exactly one panel is active; after each command the loop
// redraws what the command marked as changed.
#pragma once

#include "console/console.h"
#include "foundation/estring.h"
#include "shell/clock.h"
#include "shell/file_panel.h"
#include "shell/key_bar.h"
#include "shell/menus.h"
#include "shell/tree_setup.h"

#include <array>
#include <memory>

class CMainLoop {
public:
    // configFile is where Save Setup writes.
    CMainLoop(CConsole& console, Estring configFile);
    ~CMainLoop();
    CMainLoop(const CMainLoop&) = delete;
    CMainLoop& operator=(const CMainLoop&) = delete;

    // Reads both start directories, lays the screen out and draws it.
    void Start(const Westring& left, const Westring& right, bool rightActive);
    // Runs until a confirmed quit (or until no more input can come).
    void Run();
    // One command; public so callers and tests can drive the loop.
    void Dispatch(TKeyCode code, const TMouseRecord& mouse);

    CFilePanel& Panel(int side) { return *m_panels[static_cast<size_t>(side)]; }
    int ActiveSide() const { return m_active; }
    CFilePanel& Active() { return Panel(m_active); }
    CFilePanel& Passive() { return Panel(1 - m_active); }
    bool QuitRequested() const { return m_quit; }
    CPullDownMenu& Menu() { return m_menu; }
    CKeyBar& KeyBar() { return m_keyBar; }
    // The directory the -x script changes to.
    Westring ActiveDirectory() const;

    // Sets the active panel (redraws both frames).
    void Activate(int side);
    // Panel state into the settings, then the configuration file written;
    // 0 or the errno value of the failure.
    [[nodiscard]] int SaveState();
    // Lays out and draws everything again (after a size change or a toggle).
    void Relayout();
    // Writes the directory tree back to its data file (at the end of a run).
    void SaveTree() { m_treeSetup.Save(); }

private:
    // main_loop.cpp
    TKeyCode Translate(TKeyCode code, const TMouseRecord& mouse);
    bool DispatchPanelScreenKey(TKeyCode code, const TMouseRecord& mouse);
    void DispatchMenuCode(TKeyCode code);
    void DispatchMouse(const TMouseRecord& mouse);
    void TypeCharacter(TKeyCode code, const TMouseRecord& mouse);
    void RedrawChanged();
    // panel_commands.cpp
    void SortActive(int sortKey);
    void SortPanel(int side, int sortKey);
    void StylePanel(int side, int style);
    void TogglePanel(int side);
    void ToggleFullWidth(int side);
    void ToggleInfo(int side);
    void SwapPanels();
    void RereadBoth();
    void AskFilter(int side);
    void ShowTree();
    void ShowTreeIn(int side);
    void ApplyStyle(int side, int style);
    bool DispatchTreeKey(TKeyCode code, const TMouseRecord& mouse);
    void FollowTrees();
    void ToggleTreeSizes();
    void EnterCurrent();
    void GoToStoredPath(int slot);
    void StoredPaths();
    void DirectoryHistory();
    void GroupSelect(TKeyCode code);
    // file_commands.cpp
    bool DispatchFileCommand(TKeyCode code);
    bool ShowsFileList(int side);
    void FollowModelRead(int side);
    void CompareDirectories();
    void MakeSymlinks();
    // screen_commands.cpp
    void DrawPanels();
    void DrawPanel(int side);
    void DrawCommandLine();
    void SwitchLines();
    void SwitchColumns();
    void ApplySize(int columns, int lines);
    void Quit();
    void SaveSetup();
    void ToggleOption(TKeyCode code);
    bool IsChecked(TKeyCode code) const;
    void StorePanelState();

    CConsole& m_console;
    Estring m_configFile;
    // Before the panels: they report their reads to its link.
    CTreeSetup m_treeSetup;
    std::array<std::unique_ptr<CFilePanel>, 2> m_panels;
    int m_active = 0;
    bool m_quit = false;
    bool m_redrawAll = true;
    CKeyBar m_keyBar;
    CClock m_clock;
    CPullDownMenu m_menu;
};
