// The shell's side of the command executor.
#include "shell/shell_command_host.h"

#include "foundation/text_convert.h"
#include "panels/tree_dialog.h"
#include "shell/main_loop.h"

// Side 0 is the left panel and side 1 the right, the same mapping TemplatePanel uses.
CShellCommandHost::CShellCommandHost(CMainLoop& shell)
    : m_shell(shell), m_left(shell.Panel(0).Model()), m_right(shell.Panel(1).Model()) {}

// The panels come back as they were before the command.
CShellCommandHost::~CShellCommandHost() {
    // Only a host that actually showed the command screen touches the panels, and it restores the
    // hidden state recorded before the first show.
    if (m_shown) m_shell.SetPanelsHidden(m_wasHidden);
}

std::wstring CShellCommandHost::PanelDirectory(int side) {
    return ToWstring(m_shell.Panel(side).Model().Directory());
}

bool CShellCommandHost::ChangePanelDirectory(int side, const std::wstring& directory) {
    const bool done = m_shell.Panel(side).ChangeDirectory(Westring(directory.c_str()));
    // A redraw is requested even when the change fails, and the panel's result is passed through
    // unchanged.
    m_shell.RequestRedraw();
    return done;
}

void CShellCommandHost::ShowCommandScreen() {
    // Later calls return here, so m_wasHidden keeps the state from before the first command.
    // Recording it again would capture the already hidden panels, and the destructor would then
    // leave them hidden.
    if (m_shown) return;
    m_shown = true;
    m_wasHidden = m_shell.PanelsHidden();
    m_shell.SetPanelsHidden(true);
    m_shell.Relayout();
}

void CShellCommandHost::PanelsChanged() {
    m_shell.RereadBoth();
    m_shell.RequestRedraw();
}

bool CShellCommandHost::PickDirectory(int side, const std::wstring& arguments,
                                      std::wstring& chosen) {
    (void)arguments;
    const auto picked = ::PickDirectory(m_shell.Console(), m_shell.TreeSetup().ShownTree(),
                                        ToWstring(m_shell.Panel(side).Model().Directory()));
    m_shell.RequestRedraw();
    // When nothing is picked, `chosen` is left as the caller passed it.
    if (!picked) return false;
    chosen = *picked;
    return true;
}
