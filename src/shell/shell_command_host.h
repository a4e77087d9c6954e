// CShellCommandHost: the shell's panels and screen as the command executor
// sees them. The first command shown hides the panels over the output
// screen; they come back as they were when the host goes away, so several
// commands run through one host (an archiver's batches) share one screen.
#pragma once

#include "exec/command_executor.h"
#include "exec/panel_template.h"

class CMainLoop;

class CShellCommandHost : public ICommandHost {
public:
    explicit CShellCommandHost(CMainLoop& shell);
    ~CShellCommandHost() override;

    std::wstring PanelDirectory(int side) override;
    bool ChangePanelDirectory(int side, const std::wstring& directory) override;
    void ShowCommandScreen() override;
    void PanelsChanged() override;
    ITemplatePanel* TemplatePanel(int side) override { return side == 0 ? &m_left : &m_right; }
    bool PickDirectory(int side, const std::wstring& arguments, std::wstring& chosen) override;

private:
    CMainLoop& m_shell;
    CPanelTemplateSource m_left;
    CPanelTemplateSource m_right;
    bool m_shown = false;
    bool m_wasHidden = false;
};

// Runs a configured program's command template (an external viewer or
// editor) for one file, echoed in the console like a typed command.
class Estring;
class Westring;
void RunFileCommand(CMainLoop& shell, const Estring& command, const Westring& file);
