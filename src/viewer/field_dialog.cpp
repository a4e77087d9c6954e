/*
 * Builds and runs the small input dialogs: a prompt, a string field with an optional history, and
 * OK and Cancel buttons. The text is stored and added to the history only when OK closes the
 * dialog.
 */
#include "viewer/field_dialog.h"

#include "dialogs/dialog.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "panels/history.h"

#include <algorithm>
#include <string_view>

bool AskField(const char* title, const char* prompt, int fieldWidth, int maxLength, int history,
              Westring& value, const std::string& note) {
    const int promptWidth = static_cast<int>(std::char_traits<char>::length(prompt));
    // At least 30 columns wide. Example: a 12-character prompt and a field of 20 give 38.
    const int width = std::max(30, promptWidth + fieldWidth + 6);
    const int extra = note.empty() ? 0 : 1;
    Dialog dialog(-1, -3, width, 6 + extra);
    dialog.SetTitle(-1, title);
    dialog.Add<StaticText>(2, 1, std::string_view(prompt));
    dialog.Add<StringField>(2 + promptWidth, 1, Group::Start, &value, fieldWidth, maxLength,
                            history >= 0 ? FieldHistory(history) : nullptr);
    if (extra) dialog.Add<StaticText>(2 + promptWidth, 2, std::string_view(note));
    // Centres the two buttons, with 18 taken as their combined width. For a width of 38 this gives
    // (38 - 2 - 18) / 2 = 9.
    const int buttons = (width - 2 - 18) / 2;
    dialog.Add<PushButton>(buttons, 3 + extra, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(buttons + 8, 3 + extra, Group::Join, 27, "Cancel");
    dialog.SetFocusTo(1);
    // Run returns the code of the button pressed, 13 for OK. Any other result returns before
    // StoreAll, so the field's text is not stored.
    if (dialog.Run() != 13) return false;
    dialog.StoreAll();
    // Empty text never joins the history.
    if (!value.IsEmpty() && history >= 0) Histories().AddField(value, history, true);
    return true;
}

bool AskFileName(const char* prompt, int history, Westring& name) {
    Dialog dialog(-1, -3, 60, 6);
    dialog.Add<StaticText>(2, 0, std::string_view(prompt));
    dialog.Add<StringField>(2, 1, Group::Start, &name, 54, 4096, FieldHistory(history));
    dialog.Add<PushButton>(19, 3, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(27, 3, Group::Join, 27, "Cancel");
    dialog.SetFocusTo(1);
    if (dialog.Run() != 13) return false;
    dialog.StoreAll();
    // An empty name counts as a refusal and never joins the history.
    if (name.IsEmpty()) return false;
    Histories().AddField(name, history, true);
    return true;
}
