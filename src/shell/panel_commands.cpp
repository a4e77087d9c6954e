// The panel commands of the binding table: sorting, styles, panels on and
// off, full width, info view, swap, filter, tree, entering directories,
// stored paths, directory history and group selection.
#include "shell/main_loop.h"

#include "dialogs/dialog.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "foundation/options.h"
#include "panels/dir_sizes.h"
#include "panels/history.h"
#include "panels/history_popup.h"
#include "panels/stored_paths.h"
#include "panels/tree.h"
#include "panels/tree_dialog.h"
#include "shell/size_count.h"

namespace {

// The filter dialog is built 4 columns wider than this field, which sits at column 1.
constexpr int kFilterFieldWidth = 50;

} // namespace

void CMainLoop::SortActive(int sortKey) {
    SortPanel(m_active, sortKey);
}

// sortKey: 0 name, 1 extension, 2 time, 3 size, 4 unsorted, 5 reverse order.
void CMainLoop::SortPanel(int side, int sortKey) {
    CFilePanel& panel = Panel(side);
    const int mode = panel.Model().SortMode();
    int next;
    // Key 5 flips the current mode between a forward order and its reverse counterpart, offset by
    // kSortReverseName: reverse time (kSortReverseName + 2) becomes time (2), and time becomes
    // reverse time. Keys 0 to 4 set the mode directly, so choosing one of them always gives
    // forward order.
    if (sortKey == 5)
        next = mode >= kSortReverseName ? mode - kSortReverseName : mode + kSortReverseName;
    else
        next = sortKey;
    panel.Model().SetSortMode(next);
    panel.View().SetListing(panel.View().Listing());
}

// Choosing a style also turns an info panel back into a file list, and a full redraw is requested.
void CMainLoop::StylePanel(int side, int style) {
    CFilePanel& panel = Panel(side);
    ApplyStyle(side, style);
    if (panel.Type() != kTypeFiles) panel.SetType(kTypeFiles);
    m_redrawAll = true;
}

void CMainLoop::ApplyStyle(int side, int style) {
    // The tree style is not a plain panel style: it goes through ShowTreeIn, which attaches the
    // shared tree and shows the panel.
    if (style == kStyleTree)
        ShowTreeIn(side);
    else
        Panel(side).SetStyle(style);
}

void CMainLoop::ShowTreeIn(int side) {
    CFilePanel& panel = Panel(side);
    // The shared tree is attached only once, so a panel that already shows a tree keeps it.
    if (!panel.ShowsTree()) panel.ShowTree(m_treeSetup.ShownTree());
    if (panel.Type() != kTypeFiles) panel.SetType(kTypeFiles);
    panel.SetShowing(true);
    // After showing the tree, each panel follows the other's directory, so the tree moves to where
    // the opposite list stands.
    FollowTrees();
    m_redrawAll = true;
}

void CMainLoop::FollowTrees() {
    // Both directions are run, so it does not matter which side holds the tree.
    for (int side = 0; side < 2; ++side)
        Panel(side).FollowDirectory(Panel(1 - side).Model().Directory());
}

void CMainLoop::ToggleTreeSizes() {
    CTreeLink& link = m_treeSetup.Link();
    link.ShowSizes(!link.SizesShown());
    // Switching on measures what the tree does not know yet in the active
    // file list, so every subdirectory there gets its size.
    CFilePanel& panel = Active();
    if (link.SizesShown() && panel.Type() == kTypeFiles && !panel.ShowsTree())
        CountDirectorySizes(UnknownSizeSubdirectories(panel.Model(), link), link);
    RereadBoth();
    m_redrawAll = true;
}

void CMainLoop::TogglePanel(int side) {
    CFilePanel& panel = Panel(side);
    panel.SetShowing(!panel.Showing());
    // Hiding the active panel moves focus to the other side only if that side is shown; with both
    // hidden, m_active stays as it was.
    if (!panel.Showing() && side == m_active && Panel(1 - side).Showing()) m_active = 1 - side;
    m_redrawAll = true;
}

void CMainLoop::ToggleFullWidth(int side) {
    CFilePanel& panel = Panel(side);
    panel.SetWidthMode(panel.WidthMode() == kWidthFull ? kWidthHalf : kWidthFull);
    // A full-width panel is forced visible, and the other side goes back to half width so only one
    // panel is full. This side also becomes active.
    if (panel.WidthMode() == kWidthFull) {
        panel.SetShowing(true);
        Panel(1 - side).SetWidthMode(kWidthHalf);
        m_active = side;
    }
    m_redrawAll = true;
}

void CMainLoop::ToggleInfo(int side) {
    CFilePanel& panel = Panel(side);
    // Either way the panel is shown, so the info view never toggles on a hidden side.
    panel.SetType(panel.Type() == kTypeInfo ? kTypeFiles : kTypeInfo);
    panel.SetShowing(true);
    m_redrawAll = true;
}

void CMainLoop::SwapPanels() {
    CPanel& a = Panel(0).Model();
    CPanel& b = Panel(1).Model();
    // Every value from both sides is read before anything changes, because each setter below would
    // overwrite what the other side still needs.
    const Westring dirA = a.Directory(), dirB = b.Directory();
    const int sortA = a.SortMode(), sortB = b.SortMode();
    const int styleA = a.Style(), styleB = b.Style();
    // The filters live in the options per side, so they are swapped both there and in the two
    // models.
    const Westring filterA = Options().LeftFilter, filterB = Options().RightFilter;
    ApplyStyle(0, styleB);
    ApplyStyle(1, styleA);
    a.SetSortMode(sortB);
    b.SetSortMode(sortA);
    Options().LeftFilter = filterB;
    Options().RightFilter = filterA;
    (void)a.SetFilter(filterB);
    (void)b.SetFilter(filterA);
    Panel(0).ChangeDirectory(dirB);
    Panel(1).ChangeDirectory(dirA);
    // An info view goes along with its side's contents, so the list the
    // user works in stays the active panel.
    const int typeA = Panel(0).Type();
    Panel(0).SetType(Panel(1).Type());
    Panel(1).SetType(typeA);
    m_active = 1 - m_active;
    m_redrawAll = true;
}

void CMainLoop::RereadBoth() {
    for (int side = 0; side < 2; ++side) {
        Panel(side).Reread();
        Panel(side).View().Invalidate();
    }
}

void CMainLoop::AskFilter(int side) {
    // This is a reference to the side's option; it is written only after the panel has accepted
    // the expression.
    Westring& setting = side == 0 ? Options().LeftFilter : Options().RightFilter;
    Westring text = setting;
    char title[40];
    std::snprintf(title, sizeof title, "Filter for %s panel", side == 0 ? "left" : "right");
    {
        Dialog dialog(-1, -2, kFilterFieldWidth + 4, 5);
        dialog.SetTitle(-1, title);
        dialog.Add<StringField>(1, 1, Group::Start, &text, kFilterFieldWidth, 255,
                                FieldHistory(kFilterHistory));
        // Any result other than 13 (Enter) cancels and leaves filter, option and history
        // untouched.
        if (dialog.Run() != 13) return;
        dialog.StoreAll();
    }
    // Empty input means all files.
    if (text.IsEmpty()) text = L"*";
    // The text joins the history before it is checked, so a rejected expression is still kept
    // there.
    Histories().AddField(text, kFilterHistory, true);
    // On rejection the option keeps its old value and the panel is not reread.
    if (!Panel(side).Model().SetFilter(text)) {
        MessageBox(L"Error in expression", text);
        return;
    }
    setting = text;
    Panel(side).Reread();
    m_redrawAll = true;
}

void CMainLoop::ShowTree() {
    // The picker opens at the active directory. A cancel changes nothing, but the screen is still
    // redrawn.
    CTree* tree = &m_treeSetup.ShownTree();
    const Westring here = Active().Model().Directory();
    const auto chosen = PickDirectory(
        m_console, *tree, std::wstring(here.Text(), static_cast<size_t>(here.Length())));
    if (chosen) Active().ChangeDirectory(Westring(chosen->c_str()));
    m_redrawAll = true;
}

void CMainLoop::EnterCurrent() {
    // Only a visible file list on the active side reacts.
    if (Active().Type() != kTypeFiles || !Active().Showing()) return;
    // Enter in the tree shows that directory in the other panel.
    if (Active().ShowsTree()) {
        const Westring target = Active().TreeDirectory();
        // This is skipped when the target is empty or the other panel shows a tree too. A failed
        // change is reported, but the passive panel is still shown as a file list.
        if (!target.IsEmpty() && !Passive().ShowsTree()) {
            if (!Passive().ChangeDirectory(target)) MessageBox(L"Invalid Directory");
            Passive().SetShowing(true);
            Passive().SetType(kTypeFiles);
        }
        m_redrawAll = true;
        return;
    }
    // A redraw is requested only when OpenCurrent reports true.
    if (Active().OpenCurrent()) m_redrawAll = true;
}

// The hooks give the stored-path code the active directory and a way to change it, returning
// ChangeDirectory's success.
void CMainLoop::GoToStoredPath(int slot) {
    ::GoToStoredPath(slot, TStoredPathHooks{[this] { return Active().Model().Directory(); },
                                            [this](const Westring& path) {
                                                return Active().ChangeDirectory(path);
                                            }});
    m_redrawAll = true;
}

void CMainLoop::StoredPaths() {
    StoredPathsDialog(
        TStoredPathHooks{[this] { return Active().Model().Directory(); },
                         [this](const Westring& path) { return Active().ChangeDirectory(path); }});
    m_redrawAll = true;
}

void CMainLoop::DirectoryHistory() {
    // Choosing nothing leaves the screen as it is.
    if (const auto chosen = DirectoryHistoryPopup()) {
        if (!Active().ChangeDirectory(*chosen)) MessageBox(L"Invalid Directory");
        m_redrawAll = true;
    }
}

void CMainLoop::GroupSelect(TKeyCode code) {
    // This uses the same guard as EnterCurrent: a hidden or info panel ignores the key.
    if (Active().Type() != kTypeFiles || !Active().Showing()) return;
    // The view owns the tagging rules and asks for the expression itself.
    (void)Active().View().HandleKey(code, 0);
}
