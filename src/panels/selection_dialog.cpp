/*
 * Builds and runs the select or unselect group dialog. Each pass of the loop builds a new dialog
 * so the title shows the current directories choice, while the typed text carries over from one
 * pass to the next. Alt+D flips the choice and reopens the dialog; an expression that fails to
 * compile is shown in a message box and the dialog reopens with it. Only an accepted expression is
 * saved as the last one and added to the field history.
 */
#include "panels/selection_dialog.h"

#include "console/key_codes.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "panels/history.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

Westring SelectGroupTitle(TagMode mode, bool includeDirs) {
    char title[64];
    // %-12s pads the directories part to 12 characters, the length of "/directories", so the
    // titles with and without directories are the same width.
    std::snprintf(title, sizeof title, "%s the files%-12s",
                  mode == TagMode::Untag ? "Unselect" : "Select",
                  includeDirs ? "/directories" : "");
    return Westring(title);
}

Westring& LastGroupExpression() {
    // Built on the first call and kept for the life of the process.
    static Westring last = L"*";
    return last;
}

bool RunSelectGroupDialog(TagMode mode, bool& includeDirs, CFilter& filter) {
    Westring text = LastGroupExpression();
    for (;;) {
        Dialog dialog(-1, -3, 36, 5);
        const Westring title = SelectGroupTitle(mode, includeDirs);
        dialog.SetTitle(-1, title.ToUtf8().Text());
        dialog.SetTitle(dialog.InteriorHeight(), " Alt-D=Dirs ");
        dialog.Add<StringField>(1, 1, Group::Start, &text, 32, 255,
                                FieldHistory(kSelectGroupHistory));
        dialog.Add<ExitKey>(Key::AltLetter('d'));
        const int code = dialog.Run();
        // On Esc or 0 the filter and the last expression are left as they were.
        if (code == 0 || code == Key::Esc) return false;
        // The typed text is stored before the Alt+D check, so it survives the dialog being
        // rebuilt.
        dialog.StoreAll();
        if (static_cast<TKeyCode>(code) == Key::AltLetter('d')) {
            includeDirs = !includeDirs;
            continue;
        }
        if (!filter.Compile(text.Text())) {
            MessageBox(L"Error in search expression", filter.Error());
            continue;
        }
        LastGroupExpression() = text;
        Histories().AddField(text, kSelectGroupHistory, true);
        return true;
    }
}
