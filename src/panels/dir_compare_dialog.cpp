/*
 * Runs the directory compare command. RunCompareDialog gathers the rules and mask and stores them
 * in the options. CompareDirectoriesCommand reads them back, arms the Break key and calls
 * CompareDirectoryPanels. That function hands both panels' entries to CompareDirectories, with a
 * content comparer that reads the files from the panels' directories. The panels' tag totals are
 * passed in and written back around the comparison.
 */
#include "panels/dir_compare_dialog.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/help_viewer.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "foundation/options.h"
#include "panels/content_compare.h"

#include <cstring>
#include <string>

namespace {

constexpr int kCompareHelpTopic = 25;
constexpr int kMaskLength = 100;

// Joins the panel directory and the entry name as UTF-8 with one slash between them: "/tmp" and
// "a" give "/tmp/a", and "/" gives "/a".
std::string PathOf(const CPanel& panel, const entry& e) {
    std::string dir = panel.Directory().ToUtf8().Text();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + Westring(e.name).ToUtf8().Text();
}

// Stored rules outside 0..3 become 0, the Ignore value of both enums, so 7 gives 0.
int ClampRule(int value) {
    return value < 0 || value > 3 ? 0 : value;
}

} // namespace

bool RunCompareDialog(bool contentsOffered, CFilter& mask) {
    TOptions& o = Options();
    int time = ClampRule(o.CMPTime);
    int size = ClampRule(o.CMPSize);
    bool unmatched = o.CMPUnmatched;
    // Contents stays off whenever the caller does not offer it, whatever was stored.
    bool contents = contentsOffered && o.CMPContents;
    Westring maskText = o.CMPMask;
    for (;;) {
        // The dialog is rebuilt on every pass, and the edited values survive in the locals that
        // StoreAll wrote.
        Dialog dialog(-1, -3, 46, 13);
        dialog.SetTitle(-1, " Directory Compare ");
        dialog.Add<StaticText>(2, 0, "Date/Time");
        dialog.Add<RadioButton>(1, 1, Group::Start, &time, 0, "Ignore Date");
        dialog.Add<RadioButton>(1, 2, Group::Join, &time, 1, "Tag Newer");
        dialog.Add<RadioButton>(1, 3, Group::Join, &time, 2, "Tag Older");
        dialog.Add<RadioButton>(1, 4, Group::Join, &time, 3, "Tag Different");
        dialog.Add<StaticText>(24, 0, "Size");
        dialog.Add<RadioButton>(23, 1, Group::Start, &size, 0, "Ignore Size");
        dialog.Add<RadioButton>(23, 2, Group::Join, &size, 1, "Tag Larger");
        dialog.Add<RadioButton>(23, 3, Group::Join, &size, 2, "Tag Smaller");
        dialog.Add<RadioButton>(23, 4, Group::Join, &size, 3, "Tag Different");
        dialog.Add<CheckBox>(1, 6, Group::Start, &unmatched, "Tag Unmatched");
        CheckBox* contentsBox =
            dialog.Add<CheckBox>(1, 7, Group::Join, &contents, "Compare Contents");
        contentsBox->SetEnabled(contentsOffered);
        dialog.Add<StaticText>(23, 6, "Mask");
        dialog.Add<StringField>(28, 6, Group::Start, &maskText, 14, kMaskLength);
        dialog.Add<PushButton>(6, 9, Group::Start, Key::Enter, "_OK");
        dialog.Add<PushButton>(16, 9, Group::Join, Key::Esc, "Cancel");
        dialog.Add<PushButton>(28, 9, Group::Join, Key::F1, "Help");
        const int code = dialog.Run();
        // 0 or Esc leaves without storing anything, so the options keep their old values.
        if (code == 0 || code == Key::Esc) return false;
        dialog.StoreAll();
        if (static_cast<TKeyCode>(code) == Key::F1) {
            ShowHelp(kCompareHelpTopic);
            continue;
        }
        // A mask that does not compile shows its error and reopens the dialog with the text kept.
        if (!mask.Compile(maskText.Text())) {
            (void)MessageBox(L"Error in Mask expression", mask.Error());
            continue;
        }
        o.CMPTime = time;
        o.CMPSize = size;
        o.CMPUnmatched = unmatched;
        // A disabled contents box does not clear the stored choice.
        if (contentsOffered) o.CMPContents = contents;
        o.CMPMask = maskText;
        return true;
    }
}

CompareOutcome CompareDirectoryPanels(CPanel& active, CPanel& other, const TCompareRules& rules,
                                      const CFilter& mask) {
    // The totals start from each panel's current tags. TagEntry adjusts them during the compare,
    // and they are written back afterwards whether or not the compare was aborted.
    TTagTotals ta{active.TaggedCount(), active.TaggedSize()};
    TTagTotals tb{other.TaggedCount(), other.TaggedSize()};
    auto contents = [&](const entry& a, const entry& b) {
        // Each compared pair gets its own progress window, sized by a's size, which is stopped
        // when the lambda returns.
        CCompareProgress progress(std::u32string(a.name, a.name + a.nameLength), a.size);
        TContentCompareHooks hooks;
        hooks.done = &progress.Done();
        hooks.cancelled = [] {
            // A Break request or a pending Escape cancels the comparison.
            return BreakRequest().load() == BreakState::Requested || Console().IsEscapePending();
        };
        hooks.error = [](int err, const std::string& path) {
            Westring shown;
            (void)shown.FromUtf8(path.c_str(), static_cast<int>(path.size()));
            (void)MessageBox(Westring(std::strerror(err)), shown);
        };
        return CompareFileContents(PathOf(active, a), PathOf(other, b), hooks);
    };
    const CompareOutcome outcome =
        CompareDirectories({active.Entries(), active.Count(), ta},
                           {other.Entries(), other.Count(), tb}, rules, mask, contents);
    active.SetTagTotals(ta.count, ta.size);
    other.SetTagTotals(tb.count, tb.size);
    return outcome;
}

void CompareDirectoriesCommand(CPanel& active, CPanel& other, bool contentsOffered) {
    CFilter mask;
    if (!RunCompareDialog(contentsOffered, mask)) return;
    const TOptions& o = Options();
    TCompareRules rules;
    // The rules come from the options that RunCompareDialog just stored, clamped again.
    rules.time = static_cast<CompareTime>(ClampRule(o.CMPTime));
    rules.size = static_cast<CompareSize>(ClampRule(o.CMPSize));
    rules.unmatched = o.CMPUnmatched;
    rules.contents = contentsOffered && o.CMPContents;
    // The Break key may stop a long content comparison too.
    BreakState idle = BreakState::Idle;
    // Break is armed only when it was idle, and only then is it reset afterwards, so a state set
    // elsewhere is left alone.
    const bool armed = BreakRequest().compare_exchange_strong(idle, BreakState::Armed);
    const CompareOutcome outcome = CompareDirectoryPanels(active, other, rules, mask);
    if (armed) BreakRequest().store(BreakState::Idle);
    if (outcome == CompareOutcome::Aborted) return;
    // The message appears only for a completed compare that left nothing tagged on either side.
    if (active.TaggedCount() == 0 && other.TaggedCount() == 0)
        (void)MessageBox(L"No files meet the specified conditions", Westring(), kMbMessageColours);
}
