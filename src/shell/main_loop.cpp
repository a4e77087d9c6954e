// The loop itself, the translation of mouse events and Alt characters, and
// the order in which a code is offered: the quick search, the tree, the
// command table, typing, and last the panel's own keys.
#include "shell/main_loop.h"

#include "foundation/options.h"
#include "foundation/westring.h"
#include "panels/selection_dialog.h"

#include <cwctype>

namespace {

constexpr int kCursorShown = 15;
constexpr char32_t kTitlePrefix[] = U"OX/L: ";

bool IsCharacter(TKeyCode code) {
    return code >= 1 && code <= 0xFFFE;
}

// Menu command codes and the shell's own codes: never typing.
bool IsCommandCode(TKeyCode code) {
    return code >= 0x100000 && code < Key::Mouse;
}

} // namespace

CMainLoop::CMainLoop(CConsole& console, Estring configFile)
    : m_console(console), m_configFile(std::move(configFile)), m_treeSetup(console),
      m_output(console), m_keyBar(console), m_clock(console), m_menu(console) {
    m_panels[0] = std::make_unique<CFilePanel>(console, PanelSide::Left);
    m_panels[1] = std::make_unique<CFilePanel>(console, PanelSide::Right);
    for (auto& panel : m_panels)
        panel->Model().SetTreeLink(&m_treeSetup.Link());
    for (auto& panel : m_panels)
        panel->View().SetGroupPrompt([](TagMode mode, bool& includeDirs, CFilter& filter) {
            return RunSelectGroupDialog(mode, includeDirs, filter);
        });
    RegisterCommandGroups(m_commands);
    m_menu.SetCheckedHook(OptionItemChecked);
    m_console.Scrollback().SetRecording(Options().ConsoleScrollback);
    m_console.SetIdleHook([this] { m_clock.Tick(); });
    SetUpCommandHooks(this);
}

CMainLoop::~CMainLoop() {
    SetUpCommandHooks(nullptr);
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
    return m_panels[static_cast<size_t>(m_active)]->LocalDirectory();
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
        if (PanelVisible(side) && Panel(side).Type() == kTypeFiles) Panel(side).View().Update();
    DrawCommandLine();
    m_clock.Tick();
    m_console.EndUpdate();
    UpdateTitle();
}

// The text cursor: after the quick-search text while a search runs in the
// active panel, else at the end of the command line.
void CMainLoop::PlaceCursor() {
    int column = 0, line = 0;
    if (ActiveTakesKeys() && Active().View().CursorPosition(column, line))
        m_console.SetCursorPos(column, line);
}

// The window names the active panel's directory.
void CMainLoop::UpdateTitle() {
    const CPanel& model = Active().Model();
    const Westring dir = model.Source().Title(model.Directory());
    std::u32string title = kTitlePrefix;
    for (int i = 0; i < dir.Length(); ++i)
        title += static_cast<char32_t>(dir.At(i));
    if (title == m_title) return;
    m_title = title;
    m_console.SetTitle(m_title);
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
    // A running quick search sees every key first.
    if (ActiveTakesKeys() && Active().View().QuickSearchActive()) {
        const PanelKeyResult r = Active().View().HandleKey(code, mouse.modifiers);
        if (r == PanelKeyResult::Open) Dispatch(ShellCode::OpenEntry, TMouseRecord{});
        if (r != PanelKeyResult::NotHandled) return;
    }
    if (DispatchTreeKey(code, mouse)) return;
    // A command line with text takes its editing keys first.
    if (!m_commandLine.Empty() && m_commandLine.HandleKey(code)) return;
    if (const TCommand* command = m_commands.Find(code)) {
        (*command)(TCommandCall{*this, code, mouse});
        return;
    }
    if (IsCommandCode(code)) return;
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
    PanelKey(code, mouse);
}

void CMainLoop::PanelKey(TKeyCode code, const TMouseRecord& mouse) {
    if (ActiveTakesKeys() && Active().HandleKey(code, mouse.modifiers) == PanelKeyResult::Open)
        Dispatch(ShellCode::OpenEntry, TMouseRecord{});
}

bool CMainLoop::DispatchTreeKey(TKeyCode code, const TMouseRecord& mouse) {
    CFilePanel& panel = Active();
    if (!panel.ShowsTree() || !ActiveTakesKeys()) return false;
    // Alt characters keep their bindings; plain typing searches the tree.
    const bool typing = code >= 0x20 && IsCharacter(code) && code != 0x7F &&
                        !(mouse.modifiers & (Mod::Alt | Mod::Ctrl));
    if (!typing && code != Key::Enter && code != Key::CtrlEnter && code != Key::Backspace &&
        code != Key::GreyPlus && code != Key::GreyMinus)
        return false;
    if (panel.HandleKey(code, mouse.modifiers) == PanelKeyResult::Open)
        Dispatch(ShellCode::OpenEntry, TMouseRecord{});
    return true;
}

void CMainLoop::TypeCharacter(TKeyCode code, const TMouseRecord& mouse) {
    // The command line takes plain typing; the panel's quick search takes
    // Alt letters (and every letter while it runs).
    if (code >= 0x20 && code != 0x7F && !(mouse.modifiers & Mod::Alt)) {
        const wchar_t ch = static_cast<wchar_t>(code);
        m_commandLine.Insert(std::wstring_view(&ch, 1));
        return;
    }
    if (!ActiveTakesKeys()) return;
    (void)Active().HandleKey(code, mouse.modifiers);
}

void CMainLoop::DispatchMouse(const TMouseRecord& mouse) {
    for (int side = 0; side < 2; ++side) {
        if (!PanelVisible(side) || Panel(side).Type() != kTypeFiles) continue;
        CPanelView& view = Panel(side).View();
        if (view.EntryAt(mouse.column, mouse.line) < 0 &&
            !(mouse.line >= view.ListTop() && mouse.line < view.StatusLine()))
            continue;
        if (side != m_active &&
            (mouse.action == kMouseLeftPress || mouse.action == kMouseRightPress ||
             mouse.action == kMouseLeftDoubleClick))
            Activate(side);
        if (view.HandleMouse(mouse) == PanelKeyResult::Open && side == m_active)
            Dispatch(ShellCode::OpenEntry, TMouseRecord{});
        return;
    }
}
