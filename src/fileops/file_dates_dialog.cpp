/*
 * Runs the "Change date of" dialog and applies its result to the panel's targets. FileDateCommand
 * collects the targets, seeds the fields from the single file's modification time or, for several,
 * from the current time, and then calls RunFileDateDialog. The dialog is rebuilt and shown again
 * until the fields name a real time or the user leaves without OK. Each target then gets the
 * chosen modification time through SetFileDate, and the panel is re-read afterwards.
 */
#include "fileops/file_dates_dialog.h"

#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "fileops/change_targets.h"
#include "foundation/options.h"
#include "panels/filter.h"

#include <string>

namespace {

constexpr int kNameWidth = 26;

// Expects at least one target; FileDateCommand returns before calling this when there are none.
// Several targets show a count, and one shows its name shortened to kNameWidth columns.
Westring Subject(const std::vector<entry*>& targets, bool several) {
    if (several) return FileCountText(static_cast<int>(targets.size()));
    const std::u32string name(targets[0]->name, targets[0]->name + targets[0]->nameLength);
    const std::u32string shortened = ShortenPath(name, kNameWidth);
    return std::wstring(shortened.begin(), shortened.end()).c_str();
}

} // namespace

bool RunFileDateDialog(const Westring& subject, int timeMode, int dateOrder, TDateFields& fields,
                       time_t& chosen) {
    const char separator = static_cast<char>(FilterDateFormat().separator);
    // A new dialog is built on each pass. StoreAll has already written the typed values into
    // fields, so after "Invalid date" the dialog reopens showing what was typed.
    for (;;) {
        // The radio buttons write an int, so pm is copied into one here and copied back after
        // StoreAll.
        int pm = fields.pm ? 1 : 0;
        Dialog dialog(-1, -3, 33, 12);
        dialog.SetTitle(-1, " Change date of ");
        dialog.SetTitleWide(0, std::u32string(subject.Text(), subject.Text() + subject.Length()));
        dialog.Add<StaticText>(1, 2, "Date");
        // Day, month and year where the date order puts them.
        struct TPart {
            int* value;
            int width;
        };
        TPart parts[3];
        // Order 1 is day-month-year and order 2 is year-month-day; any other value gives
        // month-day-year.
        if (dateOrder == 1)
            parts[0] = {&fields.day, 2}, parts[1] = {&fields.month, 2},
            parts[2] = {&fields.year, 4};
        else if (dateOrder == 2)
            parts[0] = {&fields.year, 4}, parts[1] = {&fields.month, 2},
            parts[2] = {&fields.day, 2};
        else
            parts[0] = {&fields.month, 2}, parts[1] = {&fields.day, 2},
            parts[2] = {&fields.year, 4};
        // Each field has a cell more than its digits, for the cursor.
        int x = 8;
        // Traced: the day field is at 8 and 3 cells wide, with the separator at 11; the month
        // field is at 12, with the separator at 15; the 5-cell year field is at 16.
        for (int i = 0; i < 3; ++i) {
            dialog.Add<IntegerField>(x, 2, Group::Start, parts[i].value, parts[i].width + 1);
            x += parts[i].width + 1;
            if (i < 2) dialog.Add<StaticText>(x, 2, std::string(1, separator));
            x += 1;
        }
        dialog.Add<StaticText>(1, 4, "Time");
        dialog.Add<IntegerField>(8, 4, Group::Start, &fields.hour, 3);
        dialog.Add<StaticText>(11, 4, ":");
        dialog.Add<IntegerField>(12, 4, Group::Start, &fields.minute, 3);
        dialog.Add<StaticText>(15, 4, ":");
        dialog.Add<IntegerField>(16, 4, Group::Start, &fields.second, 3);
        if (timeMode != 24) {
            dialog.Add<RadioButton>(21, 4, Group::Start, &pm, 0, "am");
            dialog.Add<RadioButton>(21, 5, Group::Join, &pm, 1, "pm");
        }
        dialog.Add<PushButton>(4, 7, Group::Start, Key::Enter, "_OK");
        dialog.Add<PushButton>(14, 7, Group::Join, Key::Esc, "Cancel");
        const int code = dialog.Run();
        // Anything but Enter returns before StoreAll, so fields keep the values they had on entry.
        if (code != Key::Enter) return false;
        dialog.StoreAll();
        fields.pm = pm != 0;
        // Only a time that DateFieldsToTime accepts ends the loop with true.
        if (DateFieldsToTime(fields, timeMode, chosen)) return true;
        (void)MessageBox(L"Invalid date");
    }
}

void FileDateCommand(CPanel& panel, IFileChanges& fs, IChangeUi& ui) {
    const std::vector<entry*> targets = ChangeTargets(panel);
    if (targets.empty()) return;
    // A single tagged file still counts as several, so the subject shows a count and the fields
    // start at the current time.
    const bool several = targets.size() > 1 || panel.TaggedCount() > 0;
    const int timeMode = Options().TimeMode;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    TDateFields fields =
        DateFieldsFor(several ? now.tv_sec : static_cast<time_t>(targets[0]->mtimeSec), timeMode);
    time_t chosen = 0;
    if (!RunFileDateDialog(Subject(targets, several), timeMode, FilterDateFormat().order, fields,
                           chosen))
        return;
    // The current time is read again so that the access time marks when the change is made, not
    // when the dialog opened.
    clock_gettime(CLOCK_REALTIME, &now);
    for (entry* e : targets)
        if (SetFileDate(fs, ui, EntryPath(panel, *e), chosen, now) < 0) break;
    panel.Reread();
}
