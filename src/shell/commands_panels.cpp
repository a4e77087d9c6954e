// The panel commands: sorting, styles, panels on and off, full width, the
// info view, swap, filter, tree, entering directories, stored paths, the
// histories and group selection.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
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

#include <cstdio>

namespace {

// The filter dialog is four columns wider than this field, so it is 54 wide, and the typed text
// may run to 255 characters.
constexpr int kFilterFieldWidth = 50;
constexpr int kSortReverseKey = 5; // Ctrl+F8, "Reverse"

// sortKey: 0 name, 1 extension, 2 time, 3 size, 4 unsorted, 5 reverse order.
void SortPanel(CMainLoop& shell, int side, int sortKey) {
    // Any sort key but reverse replaces the mode outright, so picking a key drops a reversed
    // order. Reverse flips between a mode and its counterpart kSortReverseName further on, in
    // either direction, so pressing it twice gives back the first mode.
    CFilePanel& panel = shell.Panel(side);
    const int mode = panel.Model().SortMode();
    int next;
    if (sortKey == kSortReverseKey)
        next = mode >= kSortReverseName ? mode - kSortReverseName : mode + kSortReverseName;
    else
        next = sortKey;
    panel.Model().SetSortMode(next);
    // Hands the view its own listing again once the model's sort mode has changed, so it is given
    // the list under the new mode.
    panel.View().SetListing(panel.View().Listing());
}

// The tree style is not a panel style: it goes through the shell's tree display. StylePanel and
// SwapPanels both rely on this split.
void ApplyStyle(CMainLoop& shell, int side, int style) {
    if (style == kStyleTree)
        shell.ShowTreeIn(side);
    else
        shell.Panel(side).SetStyle(style);
}

void StylePanel(CMainLoop& shell, int side, int style) {
    CFilePanel& panel = shell.Panel(side);
    ApplyStyle(shell, side, style);
    // Choosing a style also turns an info view back into a file list, so the chosen style is what
    // shows.
    if (panel.Type() != kTypeFiles) panel.SetType(kTypeFiles);
    shell.RequestRedraw();
}

void ToggleTreeSizes(CMainLoop& shell) {
    CTreeLink& link = shell.TreeSetup().Link();
    link.ShowSizes(!link.SizesShown());
    // Switching on measures what the tree does not know yet in the active
    // file list, so every subdirectory there gets its size.
    CFilePanel& panel = shell.Active();
    // Sizes are measured only when the switch has just turned on and the active panel is a plain
    // local file list, not a tree.
    if (link.SizesShown() && panel.Type() == kTypeFiles && !panel.ShowsTree() &&
        IsLocal(panel.Model().Location()))
        CountDirectorySizes(UnknownSizeSubdirectories(panel.Model(), link), link);
    // Both panels are reread whichever way the switch went, so directory sizes appear or vanish on
    // both sides.
    shell.RereadBoth();
    shell.RequestRedraw();
}

void TogglePanel(CMainLoop& shell, int side) {
    CFilePanel& panel = shell.Panel(side);
    panel.SetShowing(!panel.Showing());
    // Undoes a Ctrl+O hide, so the toggle is visible at once.
    shell.SetPanelsHidden(false);
    // Hiding the side that has the focus moves the focus to the other side. Hiding the passive
    // side leaves the focus where it is.
    if (!panel.Showing() && side == shell.ActiveSide()) shell.Activate(1 - side);
    shell.RequestRedraw();
}

void ToggleFullWidth(CMainLoop& shell, int side) {
    CFilePanel& panel = shell.Panel(side);
    // Going to full width shows the panel and forces the other one to half. Going back to half
    // leaves the other panel's width alone.
    panel.SetWidthMode(panel.WidthMode() == kWidthFull ? kWidthHalf : kWidthFull);
    if (panel.WidthMode() == kWidthFull) {
        panel.SetShowing(true);
        shell.Panel(1 - side).SetWidthMode(kWidthHalf);
    }
    shell.SetPanelsHidden(false);
    // The toggled side always ends up active, whichever key reached it.
    shell.Activate(side);
    shell.RequestRedraw();
}

void ToggleInfo(CMainLoop& shell, int side) {
    CFilePanel& panel = shell.Panel(side);
    panel.SetType(panel.Type() == kTypeInfo ? kTypeFiles : kTypeInfo);
    // Showing is forced so that the info toggle on a hidden panel brings it up.
    panel.SetShowing(true);
    shell.RequestRedraw();
}

void SwapPanels(CMainLoop& shell) {
    CPanel& a = shell.Panel(0).Model();
    CPanel& b = shell.Panel(1).Model();
    // Every value of both sides is read before any is set, because each setter below changes the
    // state it would copy from.
    const TLocation whereA = a.Location(), whereB = b.Location();
    const int sortA = a.SortMode(), sortB = b.SortMode();
    const int styleA = a.Style(), styleB = b.Style();
    const Westring filterA = Options().LeftFilter, filterB = Options().RightFilter;
    ApplyStyle(shell, 0, styleB);
    ApplyStyle(shell, 1, styleA);
    a.SetSortMode(sortB);
    b.SetSortMode(sortA);
    // Filters are swapped both in the saved options and in the models, so a later save keeps each
    // filter with the contents it follows.
    Options().LeftFilter = filterB;
    Options().RightFilter = filterA;
    (void)a.SetFilter(filterB);
    (void)b.SetFilter(filterA);
    // Locations change last, after the style, sort and filter each side will list them with.
    shell.Panel(0).ChangeLocation(whereB);
    shell.Panel(1).ChangeLocation(whereA);
    // An info view goes along with its side's contents, so the list the
    // user works in stays the active panel.
    const int typeA = shell.Panel(0).Type();
    shell.Panel(0).SetType(shell.Panel(1).Type());
    shell.Panel(1).SetType(typeA);
    // The focus flips so it stays on the same contents, now on the other side.
    shell.Activate(1 - shell.ActiveSide());
    shell.RequestRedraw();
}

// "Filter for %s panel": an expression with an error is shown with the
// evaluator's message and the dialog comes back with the text, so nothing
// typed is lost; the panel keeps its filter until a valid one is given.
void AskFilter(CMainLoop& shell, int side) {
    // The stored setting is written only after a filter compiles. The loop works on the copy, so a
    // cancel leaves the setting as it was.
    Westring& setting = side == 0 ? Options().LeftFilter : Options().RightFilter;
    Westring text = setting;
    char title[40];
    std::snprintf(title, sizeof title, "Filter for %s panel", side == 0 ? "left" : "right");
    for (;;) {
        {
            Dialog dialog(-1, -2, kFilterFieldWidth + 4, 5);
            dialog.SetTitle(-1, title);
            dialog.Add<StringField>(1, 1, Group::Start, &text, kFilterFieldWidth, 255,
                                    FieldHistory(kFilterHistory));
            // Any close but Enter cancels the whole command, even after earlier failed tries.
            if (dialog.Run() != Key::Enter) return;
            dialog.StoreAll();
        }
        CFilter check;
        // A throwaway filter checks the text, so a bad expression never reaches the panel.
        if (check.Compile(text.Text())) break;
        MessageBox(L"Error in expression", check.Error());
    }
    Histories().AddField(text, kFilterHistory, true);
    (void)shell.Panel(side).Model().SetFilter(text);
    setting = text;
    // The panel is reread so the new filter takes effect on its listing.
    shell.Panel(side).Reread();
    shell.RequestRedraw();
}

void ShowTreeDialog(CMainLoop& shell) {
    CTree* tree = &shell.TreeSetup().ShownTree();
    const Westring here = shell.Active().LocalDirectory();
    // The picker starts at the active panel's local directory. With no choice the panel stays put,
    // but the screen is still redrawn.
    const auto chosen = PickDirectory(
        shell.Console(), *tree, std::wstring(here.Text(), static_cast<size_t>(here.Length())));
    if (chosen) shell.Active().ChangeDirectory(Westring(chosen->c_str()));
    shell.RequestRedraw();
}

} // namespace

bool OpenPanelEntry(CMainLoop& shell) {
    // False tells the caller the key was not taken here.
    if (!shell.ActiveTakesKeys()) return false;
    CFilePanel& active = shell.Active();
    CFilePanel& passive = shell.Passive();
    // Enter in the tree shows that directory in the other panel.
    if (active.ShowsTree()) {
        const Westring target = active.TreeDirectory();
        // An empty tree directory or a passive tree makes the key do nothing. It is still reported
        // as handled.
        if (!target.IsEmpty() && !passive.ShowsTree()) {
            // A failed change is reported, but the passive panel is shown as a file list anyway.
            if (!passive.ChangeDirectory(target)) MessageBox(L"Invalid Directory");
            passive.SetShowing(true);
            passive.SetType(kTypeFiles);
        }
        shell.RequestRedraw();
        return true;
    }
    // Archive entry is tried only when OpenCurrent declines.
    if (active.OpenCurrent() || active.EnterArchive()) {
        shell.RequestRedraw();
        return true;
    }
    return false;
}

namespace {

void GoToParent(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys()) return;
    // Nothing happens when the active panel takes no keys, so the key does not act on a panel in
    // another mode.
    shell.Active().GoToParent();
    shell.RequestRedraw();
}

// Both hooks capture the shell by reference and read Active() at call time, so they act on
// whichever panel is active when they run.
TStoredPathHooks ActivePanelHooks(CMainLoop& shell) {
    return TStoredPathHooks{
        [&shell] { return shell.Active().LocalDirectory(); },
        [&shell](const Westring& path) { return shell.Active().ChangeDirectory(path); }};
}

void DirectoryHistory(CMainLoop& shell) {
    if (const auto chosen = DirectoryHistoryPopup()) {
        // A chosen entry that no longer exists is reported, and the redraw still follows.
        if (!shell.Active().ChangeDirectory(*chosen)) MessageBox(L"Invalid Directory");
        shell.RequestRedraw();
    }
}

// The view owns the tagging rules and asks for the expression itself.
void GroupSelect(CMainLoop& shell, TKeyCode key) {
    // The menu entries pass the key code too, so the view sees one key however the command was
    // reached.
    if (shell.ActiveTakesKeys()) (void)shell.Active().View().HandleKey(key, 0);
}

void Reread(CFilePanel& panel) {
    panel.Reread();
    // Invalidate follows the reread so the view is drawn from the new contents.
    panel.View().Invalidate();
}

// A command for one side: the menus name the side, the keys mean the active one.
template <class F> TCommand ForSide(int side, F f) {
    // The side is fixed when the command is bound. The handler gets that side, never the active
    // one.
    return [side, f](const TCommandCall& c) { f(c.shell, side); };
}

} // namespace

void RegisterPanelCommands(CCommandTable& t) {
    using namespace MenuCode;
    // Sorting: Ctrl+F3..F8 for the active panel, the menus for either.
    t.BindRange(Key::CtrlFKey(3), Key::CtrlFKey(8), [](const TCommandCall& c) {
        // Ctrl+F3 gives key 0 (name) and Ctrl+F8 gives 5 (reverse). For example, Ctrl+F6 gives 3,
        // size.
        SortPanel(c.shell, c.shell.ActiveSide(), static_cast<int>(c.code - Key::CtrlFKey(3)));
    });
    t.BindRange(SortLeftFirst, SortLeftFirst + 5, [](const TCommandCall& c) {
        SortPanel(c.shell, 0, static_cast<int>(c.code - SortLeftFirst));
    });
    t.BindRange(SortRightFirst, SortRightFirst + 5, [](const TCommandCall& c) {
        SortPanel(c.shell, 1, static_cast<int>(c.code - SortRightFirst));
    });

    // Styles: Shift+Alt+F1..F5 for the active panel, the menus for either.
    t.BindRange(Key::AltShiftFKey(1), Key::AltShiftFKey(5), [](const TCommandCall& c) {
        // Shift+Alt+F1 to F5 give offsets 0 to 4, passed straight on as the style number.
        StylePanel(c.shell, c.shell.ActiveSide(), static_cast<int>(c.code - Key::AltShiftFKey(1)));
    });
    const struct {
        TKeyCode left, right;
        int style;
    } styles[] = {{BriefLeft, BriefRight, kStyleBrief},
                  {FullLeft, FullRight, kStyleFull},
                  {WideLeft, WideRight, kStyleWide},
                  {BriefWideLeft, BriefWideRight, kStyleBriefWide},
                  {UnixLeft, UnixRight, kStyleUnix}};
    // Each style gets one binding for the left menu entry and one for the right.
    for (const auto& s : styles)
        for (int side = 0; side < 2; ++side)
            t.Bind(side == 0 ? s.left : s.right,
                   ForSide(side, [style = s.style](CMainLoop& shell, int which) {
                       StylePanel(shell, which, style);
                   }));

    for (int side = 0; side < 2; ++side) {
        // Ctrl+F1 and Ctrl+Shift+F1 act on the left panel, and the F2 keys act on the right,
        // whichever panel is active.
        t.Bind(Key::CtrlFKey(1 + side), ForSide(side, TogglePanel));
        t.Bind(Key::CtrlShiftFKey(1 + side), ForSide(side, ToggleFullWidth));
        t.Bind(side == 0 ? Info : InfoRight, ForSide(side, ToggleInfo));
        t.Bind(side == 0 ? TreeLeft : TreeRight,
               ForSide(side, [](CMainLoop& shell, int which) { shell.ShowTreeIn(which); }));
        t.Bind(side == 0 ? RereadLeft : RereadRight,
               ForSide(side, [](CMainLoop& shell, int which) { Reread(shell.Panel(which)); }));
        t.Bind(side == 0 ? FilterLeft : FilterRight, ForSide(side, AskFilter));
    }
    // Ctrl+L toggles the info view in the passive panel, the one beside the list in use.
    t.Bind(Key::CtrlLetter('l'),
           [](const TCommandCall& c) { ToggleInfo(c.shell, 1 - c.shell.ActiveSide()); });
    t.Bind(Key::CtrlLetter('u'), [](const TCommandCall& c) { SwapPanels(c.shell); });
    t.Bind(Key::CtrlLetter('r'), [](const TCommandCall& c) { Reread(c.shell.Active()); });
    t.Bind(Key::CtrlLetter('q'), [](const TCommandCall& c) { ToggleTreeSizes(c.shell); });
    t.Bind(Key::Tab, [](const TCommandCall& c) { c.shell.Activate(1 - c.shell.ActiveSide()); });

    // Entering and leaving directories.
    t.Bind(Key::Backspace, [](const TCommandCall& c) { GoToParent(c.shell); });
    t.Bind(Key::CtrlPgUp, [](const TCommandCall& c) { GoToParent(c.shell); });
    t.Bind(Key::AltFKey(10), [](const TCommandCall& c) { ShowTreeDialog(c.shell); });

    // Stored paths and histories.
    t.BindRange(Key::CtrlKeypadDigit, Key::CtrlKeypadDigit + 9, [](const TCommandCall& c) {
        ::GoToStoredPath(static_cast<int>(c.code - Key::CtrlKeypadDigit),
                         ActivePanelHooks(c.shell));
        // Stored slots 0 to 9 come from the key's offset from CtrlKeypadDigit.
        c.shell.RequestRedraw();
    });
    t.BindRange(Key::CtrlShiftKeypadDigit, Key::CtrlShiftKeypadDigit + 9,
                [](const TCommandCall& c) {
                    // Stores the active panel's local directory in the slot named by the digit,
                    // with no redraw.
                    StorePath(static_cast<int>(c.code - Key::CtrlShiftKeypadDigit),
                              c.shell.Active().LocalDirectory());
                });
    t.Bind(Key::AltFKey(5), [](const TCommandCall& c) {
        StoredPathsDialog(ActivePanelHooks(c.shell));
        c.shell.RequestRedraw();
    });
    t.Bind(Key::AltBackslash, [](const TCommandCall& c) { DirectoryHistory(c.shell); });
    t.Bind(Key::AltShiftFKey(8), [](const TCommandCall& c) { DirectoryHistory(c.shell); });

    // Selection: the keys and the Files menu.
    const struct {
        TKeyCode key, menu;
    } selection[] = {{Key::GreyPlus, SelectGroup},
                     {Key::GreyMinus, UnselectGroup},
                     {Key::GreyStar, InvertSel},
                     {Key::AltGreyPlus, RestoreSel}};
    for (const auto& s : selection) {
        // One command serves both the key and its menu code. It always passes the key.
        const TCommand select = [key = s.key](const TCommandCall& c) { GroupSelect(c.shell, key); };
        t.Bind(s.key, select);
        t.Bind(s.menu, select);
    }
}
