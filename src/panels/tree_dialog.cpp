/*
 * Runs a modal directory picker over the screen. A CTreeBrowser positioned on the start directory
 * supplies the listing, which a CPanelView draws in tree style inside a centred window. Each pass
 * redraws the view and the hint, places the cursor and reads one key; mouse events go to the view
 * and keys to HandleTreeKey. An Open result returns the browser's current path, and Esc or a zero
 * key returns nothing.
 */
#include "panels/tree_dialog.h"

#include "console/colours.h"
#include "console/win.h"
#include "panels/view_tree.h"

#include <algorithm>

std::optional<std::wstring> PickDirectory(CConsole& console, CTree& tree,
                                          const std::wstring& startDirectory) {
    CTreeBrowser browser(tree);
    browser.SelectPath(startDirectory);
    const int width = std::min(console.Columns() - 4, 60);
    const int height = std::max(8, console.Lines() - 4);
    const int column = (console.Columns() - width) / 2;
    const int line = (console.Lines() - height) / 2;
    // The window keeps the screen under the dialog; the view draws inside.
    Win saved(console, column, line, column + width - 1, line + height - 1, -1, -1);
    CPanelView view(console, browser.Listing());
    view.SetStyle(kStyleTree);
    view.SetPlace(column, line, width, height);
    view.SetActive(true);
    view.SetExternalSearch(&browser.SearchText());
    for (;;) {
        view.Update();
        // Written after Update, so the hint sits over the view's bottom row.
        const std::wstring hint = L" Ctrl-Enter for next match ";
        console.WriteString(column + (width - static_cast<int>(hint.size())) / 2, line + height - 1,
                            hint, ColourOf(ColourClass::Panel));
        int cx = 0, cy = 0;
        if (view.CursorPosition(cx, cy)) console.SetCursorPos(cx, cy);
        TMouseRecord mouse;
        const TKeyCode code = console.GetKey(&mouse);
        if (code == 0 || code == Key::Esc) return std::nullopt;
        if (code == Key::Mouse) {
            if (view.HandleMouse(mouse) == PanelKeyResult::Open) return browser.CurrentPath();
            continue;
        }
        // Modifiers are read right after GetKey, so they belong to this key.
        const uint32_t modifiers = console.LastSeenModifiers();
        if (HandleTreeKey(browser, view, code, modifiers) == PanelKeyResult::Open)
            return browser.CurrentPath();
    }
}
