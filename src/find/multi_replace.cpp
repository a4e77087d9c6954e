/*
 * Drives the multi-file replace command. RunMultiReplace asks for the replacement, confirms it,
 * opens the progress box and hands the work to ReplaceInResults. That loop runs ReplaceInFile on
 * each result's disk path in list order, with one content search built from the find request.
 * Progress and cancellation reach the loop only through its two callbacks, so it also runs without
 * a console. The totals carry the first failure back to RunMultiReplace, which reports it before
 * the final count.
 */
#include "find/multi_replace.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/win.h"
#include "dialogs/dialog.h"
#include "dialogs/field_label.h"
#include "dialogs/message_box.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/wide_text.h"
#include "find/find_state.h"
#include "find/replace_in_file.h"
#include "foundation/estring.h"
#include "panels/history.h"

#include <cstring>

namespace {

// Columns of the progress box; the path shown inside it gets four fewer, 56.
constexpr int kProgressWidth = 60;

bool AskReplacement(Westring& replacement) {
    Dialog dialog(-1, -3, 74, 6);
    dialog.SetTitle(-1, " Multi-file search & replace ");
    dialog.Add<FieldLabel>(1, 1, "_Replace with:");
    dialog.Add<StringField>(15, 1, Group::Start, &replacement, 56, 255,
                            FieldHistory(kReplaceHistory));
    dialog.Add<PushButton>(24, 3, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(32, 3, Group::Join, 27, "Cancel");
    dialog.SetFocusTo(1);
    // 13 is the OK button's result. Cancel (27), or leaving the dialog any other way, ends the
    // command without storing the field.
    if (dialog.Run() != 13) return false;
    dialog.StoreAll();
    // An empty replacement is allowed, and the text is then replaced by nothing, but it is not
    // added to the history.
    if (!replacement.IsEmpty()) Histories().AddField(replacement, kReplaceHistory, true);
    return true;
}

bool Confirm(const std::u32string& text, const Westring& replacement, int files) {
    std::u32string question = U"Are you sure you want to replace\n";
    question += text;
    question += U"\nwith\n";
    question += ToU32(replacement);
    question += U"\n";
    // The count is the number of results, not the number of files that hold the text: 1 gives "in
    // 1 file", 3 gives "in 3 files".
    const Estring count = Estring::Format("in %d file%s", files, files == 1 ? "" : "s");
    question += Utf8ToU32(count.Text());
    // The command goes on only when the box answers 'y'.
    return MessageBox(ToWestring(question), Westring(), kMbOkCancel | kMbMessageColours) == 'y';
}

// " Search & Replace ": "Processing" and the file being done.
class CReplaceProgress {
public:
    CReplaceProgress()
        : m_box(-1, -3, kProgressWidth, 4, ColourOf(ColourClass::Messages),
                ColourOf(ColourClass::Messages)) {
        m_box.SetTitle(-1, " Search & Replace ");
        m_box.WriteText(1, 0, "Processing", m_box.Colour());
    }
    void Show(const Westring& name) {
        std::u32string line = ShortenPath(ToU32(name), kProgressWidth - 4);
        // Padded with spaces to the full 56 columns, so a short name wipes out the tail of a
        // longer one shown before it.
        line.resize(kProgressWidth - 4, U' ');
        m_box.WriteWide(1, 1, line, m_box.Colour());
    }

private:
    Win m_box;
};

} // namespace

TMultiReplaceTotals ReplaceInResults(const FFEntryStore& results, const TFindRequest& search,
                                     std::u32string_view replacement,
                                     const std::function<void(const Westring& name)>& processing,
                                     const std::function<bool()>& cancelled, IFileCalls* calls) {
    TMultiReplaceTotals totals;
    const CContentSearch content(search.text, search.codePage, search.SearchOptions());
    // Cancellation is checked before each file, never inside one, so a file that was started
    // either finishes or fails as a whole.
    for (size_t i = 0; i < results.Count(); ++i) {
        if (cancelled && cancelled()) break;
        const TFoundItem& item = results.At(i);
        const Westring name(item.entry->name);
        if (processing) processing(name);
        const TReplaceResult r = ReplaceInFile(item.DiskPath(), content, replacement, calls);
        if (r.error) {
            totals.error = r.error;
            totals.failedName = name;
            totals.keptCopy = r.keptCopy;
            // Stops at the first failure. Counts from the files already done stay in the totals,
            // and the failed file adds nothing.
            break;
        }
        totals.occurrences += r.replaced;
        // A file without the text adds 0 occurrences and is not counted in files.
        if (r.replaced > 0) ++totals.files;
    }
    return totals;
}

bool RunMultiReplace(const FFEntryStore& results, const TFindRequest& search) {
    if (results.Count() == 0) return false;
    if (search.text.empty()) {
        MessageBox(Westring("Search for a text first: the results have none to replace"),
                   Westring(), kMbOk | kMbMessageColours);
        return false;
    }
    Westring replacement;
    if (!AskReplacement(replacement)) return false;
    if (!Confirm(search.text, replacement, static_cast<int>(results.Count()))) return false;
    TMultiReplaceTotals totals;
    {
        CReplaceProgress progress;
        CConsole& console = Console();
        totals = ReplaceInResults(
            results, search, ToU32(replacement),
            [&progress](const Westring& name) { progress.Show(name); },
            [&console] {
                // Escape or a break request stops the loop before the next file.
                return console.IsEscapePending() || BreakRequest() == BreakState::Requested;
            });
    }
    // The error is reported with the file's name, and the counts of what was done before it still
    // follow.
    if (totals.error) {
        MessageBox(Westring(RewriteErrorText(totals.error).c_str()), totals.failedName);
        if (!totals.keptCopy.empty())
            MessageBox(Westring("The original contents were saved in"),
                       Westring(totals.keptCopy.c_str()));
    }
    const Estring done = Estring::Format("Replaced %lld occurances in %d files",
                                         static_cast<long long>(totals.occurrences), totals.files);
    MessageBox(Westring(done.Text()), Westring(), kMbOk | kMbMessageColours);
    // True when at least one occurrence was replaced, so the caller knows files may have changed.
    return totals.occurrences > 0;
}
