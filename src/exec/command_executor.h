// The command executor: every command the program runs for the user comes
// here (the command line, the user menu, associations, find, archivers).
// Internal commands (cd, vcd, set) are carried out here; anything else is
// echoed into the console and run as a child in the panel's directory. The
// shell gives the panels and the screen through ICommandHost.
#pragma once

#include "console/console.h"
#include "exec/template_panel.h"

#include <string>

enum ExecFlags : int {
    kExecBlankLine = 1, // an extra blank line after the output
    kExecNoChdir = 8,   // the caller chose the working directory already
};

class ICommandHost {
public:
    virtual ~ICommandHost() = default;
    virtual std::wstring PanelDirectory(int side) = 0;
    // Changes the panel's directory and re-reads it; false when that fails.
    virtual bool ChangePanelDirectory(int side, const std::wstring& directory) = 0;
    // The panels give way to the command output screen; the key bar is drawn.
    virtual void ShowCommandScreen() = 0;
    // Both panels are re-read before they are shown again.
    virtual void PanelsChanged() = 0;
    // The panel as templates see it (null: an empty panel).
    virtual ITemplatePanel* TemplatePanel(int side) = 0;
    // vcd: the directory picker; false when nothing was chosen.
    virtual bool PickDirectory(int side, const std::wstring& arguments, std::wstring& chosen) {
        (void)side;
        (void)arguments;
        (void)chosen;
        return false;
    }
};

// 0 for success, -1 for a failed internal command, else the result of the
// run (exit code, -1 when killed or not started).
int Execute(ICommandHost& host, CConsole& console, const std::wstring& command, int side,
            const std::wstring& echo, int flags);

// The echo line of a command typed for a panel: the directory as the prompt
// (PathPrompt, shortened to half the screen less one column) and ">".
std::wstring EchoText(const std::wstring& directory, const std::wstring& command, int columns);
