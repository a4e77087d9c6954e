// The loop itself, the translation of mouse events and Alt characters, and
// the binding table of the panel screen.
#include "shell/main_loop.h"

#include "dialogs/help_viewer.h"
#include "foundation/options.h"
#include "foundation/westring.h"
#include "panels/history.h"
#include "panels/history_popup.h"
#include "panels/selection_dialog.h"
#include "panels/stored_paths.h"

#include <cwctype>

namespace {

constexpr int kCursorShown = 15;
constexpr int kPanelScreenHelpTopic = 1; // the contents

bool IsCharacter(TKeyCode code) {
    return code >= 1 && code <= 0xFFFE;
}

} // namespace

CMainLoop::CMainLoop(CConsole& console, Estring configFile)
    : m_console(console), m_configFile(std::move(configFile)), m_treeSetup(console),
      m_keyBar(console), m_clock(console), m_menu(console) {
    m_panels[0] = std::make_unique<CFilePanel>(console, PanelSide::Left);
    m_panels[1] = std::make_unique<CFilePanel>(console, PanelSide::Right);
    for (auto& panel : m_panels)
        panel->Model().SetTreeLink(&m_treeSetup.Link());
    for (auto& panel : m_panels)
        panel->View().SetGroupPrompt([](TagMode mode, bool& includeDirs, CFilter& filter) {
            return RunSelectGroupDialog(mode, includeDirs, filter);
        });
    m_menu.SetCheckedHook([this](TKeyCode code) { return IsChecked(code); });
    m_console.SetIdleHook([this] { m_clock.Tick(); });
}

CMainLoop::~CMainLoop() {
    m_console.SetIdleHook({});
}

void CMainLoop::Start(const Westring& left, const Westring& right, bool rightActive) {
    Panel(0).ChangeDirectory(left);
    Panel(1).ChangeDirectory(right);
    for (int side = 0; side < 2; ++side)
        if (Panel(side).Model().Style() == kStyleTree) ShowTreeIn(side);
    m_active = rightActive ? 1 : 0;
    Relayout();
}

Westring CMainLoop::ActiveDirectory() const {
    return m_panels[static_cast<size_t>(m_active)]->Model().Directory();
}

void CMainLoop::Run() {
    while (!m_quit) {
        RedrawChanged();
        // A command that read keys itself (a menu, a dialog) may have taken
        // the release of a modifier: the bar shows the state as it is now.
        m_keyBar.Draw(m_console.LastSeenModifiers());
        m_console.SetCursorSize(kCursorShown);
        TMouseRecord mouse;
        const TKeyCode code = m_console.GetKey(&mouse);
        m_console.SetCursorSize(0);
        // A modifier key alone may come as an empty event: the bar follows
        // the modifiers whatever the code.
        m_keyBar.Draw(m_console.LastSeenModifiers());
        if (code == 0) {
            if (!m_console.Frontend().CanDeliverEvents() && !m_console.IsKeyPending()) break;
            continue;
        }
        Dispatch(code, mouse);
    }
}

void CMainLoop::RedrawChanged() {
    if (m_redrawAll) {
        Relayout();
        return;
    }
    m_console.BeginUpdate();
    FollowTrees();
    for (int side = 0; side < 2; ++side)
        if (Panel(side).Showing() && Panel(side).Type() == kTypeFiles) Panel(side).View().Update();
    DrawCommandLine();
    m_clock.Tick();
    m_console.EndUpdate();
}

TKeyCode CMainLoop::Translate(TKeyCode code, const TMouseRecord& mouse) {
    if (code != Key::Mouse) return code;
    if (m_keyBar.Shown() && mouse.line == m_keyBar.Line()) return m_keyBar.Mouse(mouse);
    m_keyBar.MouseElsewhere(mouse);
    if (mouse.line == 0 && mouse.action == kMouseRightPress) return Key::F9;
    return Key::Mouse;
}

void CMainLoop::Dispatch(TKeyCode code, const TMouseRecord& mouse) {
    if (code == Key::ModifierChange) {
        m_keyBar.Draw(mouse.modifiers);
        return;
    }
    code = Translate(code, mouse);
    if (code == 0) return;
    if (code == Key::Mouse) {
        DispatchMouse(mouse);
        return;
    }
    CPanelView& view = Active().View();
    // A running quick search sees every key first.
    if (view.QuickSearchActive() && Active().Type() == kTypeFiles) {
        const PanelKeyResult r = view.HandleKey(code, mouse.modifiers);
        if (r == PanelKeyResult::Open) EnterCurrent();
        if (r != PanelKeyResult::NotHandled) return;
    }
    if (code >= 0x100000 && code < 0x200000) {
        DispatchMenuCode(code);
        return;
    }
    if (DispatchTreeKey(code, mouse)) return;
    if (DispatchPanelScreenKey(code, mouse)) return;
    // An Alt character without a binding is typed as its lower-case letter.
    if (mouse.character >= 1 && mouse.character <= 0xFFFF && (mouse.modifiers & Mod::Alt)) {
        TypeCharacter(static_cast<TKeyCode>(std::towlower(static_cast<wint_t>(mouse.character))),
                      mouse);
        return;
    }
    if (IsCharacter(code)) {
        TypeCharacter(code, mouse);
        return;
    }
    if (Active().Type() == kTypeFiles && Active().Showing()) {
        if (Active().HandleKey(code, mouse.modifiers) == PanelKeyResult::Open) EnterCurrent();
    }
}

bool CMainLoop::DispatchTreeKey(TKeyCode code, const TMouseRecord& mouse) {
    CFilePanel& panel = Active();
    if (!panel.ShowsTree() || !panel.Showing() || panel.Type() != kTypeFiles) return false;
    // Alt characters keep their bindings; plain typing searches the tree.
    const bool typing = code >= 0x20 && IsCharacter(code) && code != 0x7F &&
                        !(mouse.modifiers & (Mod::Alt | Mod::Ctrl));
    if (!typing && code != Key::Enter && code != Key::CtrlEnter && code != Key::Backspace &&
        code != Key::GreyPlus && code != Key::GreyMinus)
        return false;
    if (panel.HandleKey(code, mouse.modifiers) == PanelKeyResult::Open) EnterCurrent();
    return true;
}

void CMainLoop::TypeCharacter(TKeyCode code, const TMouseRecord& mouse) {
    // The command line takes plain typing once it exists; the panel's quick
    // search takes Alt letters (and every letter while it runs).
    if (Active().Type() != kTypeFiles || !Active().Showing()) return;
    (void)Active().HandleKey(code, mouse.modifiers);
}

bool CMainLoop::DispatchPanelScreenKey(TKeyCode code, const TMouseRecord& mouse) {
    (void)mouse;
    if (code >= 0x40030 && code <= 0x40039) {
        GoToStoredPath(static_cast<int>(code - 0x40030));
        return true;
    }
    if (code >= 0x60030 && code <= 0x60039) {
        StorePath(static_cast<int>(code - 0x60030), Active().Model().Directory());
        return true;
    }
    if (code >= 0x30068 && code <= 0x3006C) {
        StylePanel(m_active, static_cast<int>(code - 0x30068));
        return true;
    }
    if (code >= 0x10060 && code <= 0x10065) {
        SortActive(static_cast<int>(code - 0x10060));
        return true;
    }
    switch (code) {
    case Key::F9:
    case 0xE:       // Ctrl+N
    case 0x3005D: { // Shift+F10
        const TKeyCode chosen = m_menu.Run(code == 0x3005D, m_active == 1);
        if (chosen != 0) Dispatch(chosen, TMouseRecord{});
        return true;
    }
    case Key::F10:
        Quit();
        return true;
    case Key::F1:
        ShowHelp(kPanelScreenHelpTopic);
        return true;
    case 0x3005C: // Shift+F9
        SaveSetup();
        return true;
    case 0x1006C: // Alt+F5
        StoredPaths();
        return true;
    case 0x1006F: // Alt+F8
        (void)CommandHistoryPopup(Options().MaxFieldHist);
        return true;
    case 0x10070: // Alt+F9
        SwitchLines();
        return true;
    case 0x30070: // Shift+Alt+F9
        SwitchColumns();
        return true;
    case 0x10071: // Alt+F10
        ShowTree();
        return true;
    case 0x1002B: // Alt+backslash
    case 0x3006F: // Shift+Alt+F8
        DirectoryHistory();
        return true;
    case 0x1005E:
    case 0x1005F:
        TogglePanel(code == 0x1005E ? 0 : 1);
        return true;
    case 0x3005E:
    case 0x3005F:
        ToggleFullWidth(code == 0x3005E ? 0 : 1);
        return true;
    case 0x8: // Ctrl+H
        ToggleOption(MenuCode::HiddenFiles);
        return true;
    case 0xC: // Ctrl+L
        ToggleInfo(1 - m_active);
        return true;
    case 0x11: // Ctrl+Q
        ToggleTreeSizes();
        return true;
    case 0x12: // Ctrl+R
        Active().Reread();
        Active().View().Invalidate();
        return true;
    case 0x15: // Ctrl+U
        SwapPanels();
        return true;
    case Key::Tab:
        Activate(1 - m_active);
        return true;
    case Key::Enter:
        EnterCurrent();
        return true;
    case Key::Backspace:
    case Key::CtrlPgUp:
        if (Active().Type() == kTypeFiles) {
            Active().GoToParent();
            m_redrawAll = true;
        }
        return true;
    case Key::GreyPlus:
    case Key::GreyMinus:
    case Key::GreyStar:
    case Key::AltGreyPlus:
        GroupSelect(code);
        return true;
    default:
        break;
    }
    if (DispatchFileCommand(code)) return true;
    // Keys of commands that come with later parts of the program are
    // taken here so they do not reach the panel as typing.
    switch (code) {
    case 0x30054:
    case 0x1003C:
    case 0x30055:
    case 0x1003D:
    case 0x1003E:
    case 0x1006A:
    case 0x1006B:
    case 0x30056:
    case 0x30057:
    case 0x1003F:
    case 0x30058:
    case 0x10040:
    case 0x30059:
    case 0x10041:
    case 0x3005A:
    case 0x10042:
    case 0x3005B:
    case 0x10068:
    case 0x10069:
    case 0x1006E:
    case 0x30066:
    case 0xF:
    case 0x17:
        return true;
    default:
        return false;
    }
}

void CMainLoop::DispatchMenuCode(TKeyCode code) {
    using namespace MenuCode;
    if (code >= SortLeftFirst && code < SortLeftFirst + 6) {
        SortPanel(0, static_cast<int>(code - SortLeftFirst));
        return;
    }
    if (code >= SortRightFirst && code < SortRightFirst + 6) {
        SortPanel(1, static_cast<int>(code - SortRightFirst));
        return;
    }
    switch (code) {
    case BriefLeft:
        StylePanel(0, kStyleBrief);
        return;
    case BriefRight:
        StylePanel(1, kStyleBrief);
        return;
    case FullLeft:
        StylePanel(0, kStyleFull);
        return;
    case FullRight:
        StylePanel(1, kStyleFull);
        return;
    case WideLeft:
        StylePanel(0, kStyleWide);
        return;
    case WideRight:
        StylePanel(1, kStyleWide);
        return;
    case BriefWideLeft:
        StylePanel(0, kStyleBriefWide);
        return;
    case BriefWideRight:
        StylePanel(1, kStyleBriefWide);
        return;
    case UnixLeft:
        StylePanel(0, kStyleUnix);
        return;
    case UnixRight:
        StylePanel(1, kStyleUnix);
        return;
    case Info:
        ToggleInfo(0);
        return;
    case InfoRight:
        ToggleInfo(1);
        return;
    case TreeLeft:
    case TreeRight:
        ShowTreeIn(code == TreeLeft ? 0 : 1);
        return;
    case RereadLeft:
    case RereadRight: {
        CFilePanel& p = Panel(code == RereadLeft ? 0 : 1);
        p.Reread();
        p.View().Invalidate();
        return;
    }
    case FilterLeft:
        AskFilter(0);
        return;
    case FilterRight:
        AskFilter(1);
        return;
    case SelectGroup:
        GroupSelect(Key::GreyPlus);
        return;
    case UnselectGroup:
        GroupSelect(Key::GreyMinus);
        return;
    case InvertSel:
        GroupSelect(Key::GreyStar);
        return;
    case RestoreSel:
        GroupSelect(Key::AltGreyPlus);
        return;
    case MenuCode::SaveSetup:
        SaveSetup();
        return;
    case MenuCode::Confirmations:
    case HiddenFiles:
    case PathPrompt:
    case FullScreen:
    case ClockToggle:
    case TagDirs:
    case ThousandSep:
    case RetainCount:
        ToggleOption(code);
        return;
    case FileDate:
        (void)DispatchFileCommand(FileDate);
        return;
    default:
        return; // commands of later parts
    }
}

void CMainLoop::DispatchMouse(const TMouseRecord& mouse) {
    for (int side = 0; side < 2; ++side) {
        CFilePanel& panel = Panel(side);
        if (!panel.Showing() || panel.Type() != kTypeFiles) continue;
        CPanelView& view = panel.View();
        if (view.EntryAt(mouse.column, mouse.line) < 0 &&
            !(mouse.line >= view.ListTop() && mouse.line < view.StatusLine()))
            continue;
        if (side != m_active &&
            (mouse.action == kMouseLeftPress || mouse.action == kMouseRightPress ||
             mouse.action == kMouseLeftDoubleClick))
            Activate(side);
        if (view.HandleMouse(mouse) == PanelKeyResult::Open && side == m_active) EnterCurrent();
        return;
    }
}
