// The panel screen's main loop: two file panels over the command-output
// screen, the command-line row, the function-key bar, the clock and the
// pull-down menu, and the dispatch of every key code (menus hand back codes
// of the same kind) through the command table. It takes a console and knows
// no window toolkit, so screen tests run it headless. The commands
// themselves live in the commands_*.cpp groups and reach the panels, the
// console and the layout through the public part below.
// Invariants: exactly one panel is active, and it is one that is visible
// whenever any is; while a panel has the full width the other is neither
// drawn nor given keys; after each command the loop redraws what the
// command marked as changed.
#pragma once

#include "console/console.h"
#include "console/output_screen.h"
#include "exec/command_line_edit.h"
#include "foundation/estring.h"
#include "shell/clock.h"
#include "shell/command_table.h"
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

    // Reads both start directories, lays the screen out and draws it over
    // what the console shows now (the start-up lines become the output
    // screen).
    void Start(const Westring& left, const Westring& right, bool rightActive);
    // Runs until a confirmed quit (or until no more input can come).
    void Run();
    // One code: a key, a mouse event or a menu choice.
    void Dispatch(TKeyCode code, const TMouseRecord& mouse);

    // --- what the commands reach ----------------------------------------
    CConsole& Console() { return m_console; }
    CCommandTable& Commands() { return m_commands; }
    CFilePanel& Panel(int side) { return *m_panels[static_cast<size_t>(side)]; }
    const CFilePanel& Panel(int side) const { return *m_panels[static_cast<size_t>(side)]; }
    int ActiveSide() const { return m_active; }
    CFilePanel& Active() { return Panel(m_active); }
    CFilePanel& Passive() { return Panel(1 - m_active); }
    // Drawn on the screen now: switched on, not covered by the other
    // panel's full width, and the panels not hidden over the output screen.
    bool PanelVisible(int side) const;
    // The side that has the full width (-1 when none has).
    int FullWidthSide() const;
    // A visible file list (not the info view), the place for panel keys.
    bool ActiveTakesKeys() const;
    // Makes a visible panel the active one (an invisible one stays passive).
    void Activate(int side);
    // Everything is laid out and drawn again before the next key.
    void RequestRedraw() { m_redrawAll = true; }
    // Lays out and draws everything now (after a size change or a toggle).
    void Relayout();
    // A new console size; the output screen keeps what fits.
    void ApplySize(int columns, int lines);
    // Ctrl+O: the panels hidden show the command-output screen.
    bool PanelsHidden() const { return m_panelsHidden; }
    void SetPanelsHidden(bool hidden);
    COutputScreen& OutputScreen() { return m_output; }
    CTreeSetup& TreeSetup() { return m_treeSetup; }
    void ShowTreeIn(int side);
    // Trees shown in a panel follow the other panel's directory.
    void FollowTrees();
    void RereadBoth();
    // The text typed on the command line.
    CCommandLineEdit& CommandLine() { return m_commandLine; }
    // A key for the active panel's own handling (after the command table).
    void PanelKey(TKeyCode code, const TMouseRecord& mouse);
    CPullDownMenu& Menu() { return m_menu; }
    CKeyBar& KeyBar() { return m_keyBar; }
    const Estring& ConfigFile() const { return m_configFile; }
    void RequestQuit() { m_quit = true; }
    bool QuitRequested() const { return m_quit; }

    // The directory the -x script changes to.
    Westring ActiveDirectory() const;
    // Panel state into the settings, then the configuration file written;
    // 0 or the errno value of the failure.
    [[nodiscard]] int SaveState();
    // Writes the directory tree back to its data file (at the end of a run).
    void SaveTree() { m_treeSetup.Save(); }

private:
    // main_loop.cpp
    TKeyCode Translate(TKeyCode code, const TMouseRecord& mouse);
    bool DispatchTreeKey(TKeyCode code, const TMouseRecord& mouse);
    void DispatchMouse(const TMouseRecord& mouse);
    void TypeCharacter(TKeyCode code, const TMouseRecord& mouse);
    void RedrawChanged();
    void PlaceCursor();
    void UpdateTitle();
    // screen_layout.cpp
    void DrawPanels();
    void DrawCommandLine();
    void KeepActiveVisible();
    void StorePanelState();

    CConsole& m_console;
    Estring m_configFile;
    // Before the panels: they report their reads to its link.
    CTreeSetup m_treeSetup;
    std::array<std::unique_ptr<CFilePanel>, 2> m_panels;
    int m_active = 0;
    bool m_quit = false;
    bool m_redrawAll = true;
    bool m_panelsHidden = false;
    COutputScreen m_output;
    CCommandLineEdit m_commandLine;
    CCommandTable m_commands;
    CKeyBar m_keyBar;
    CClock m_clock;
    CPullDownMenu m_menu;
    std::u32string m_title;
};
