/*
 * Runs the file find dialog and its search. CFindSession holds the dialog's fields, the worker and
 * a reference to the shared TFindState, whose results and current index outlive the session. Run
 * loops over RunDialog, which builds a new CFindDlg on each pass and polls the worker through
 * Pull. Pull moves newly found results into the list and shows or hides the searching mark.
 * Leaving for the viewer or the editor comes back to a rebuilt dialog with the focus on the list.
 * Close and GoTo go through Finish, which stops the worker, saves the texts and reports changed
 * files to the host once.
 */
#include "find/find_dialog.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/field_label.h"
#include "dialogs/help_viewer.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "dialogs/wide_text.h"
#include "find/entry_list_box.h"
#include "find/find_state.h"
#include "find/find_worker.h"
#include "find/found_delete.h"
#include "find/multi_replace.h"
#include "foundation/options.h"
#include "panels/filter.h"
#include "panels/history.h"
#include "text/code_page.h"
#include "viewer/view_files.h"
#include "viewer/viewer_settings.h"

#include <algorithm>

namespace {

// How often the list takes new results while a search runs.
constexpr int kTickMs = 100;
constexpr TKeyCode kGoTo = 'g';
constexpr TKeyCode kFind = 'f';
// These keys have no buttons; the ExitKey elements added in the constructor let them end the
// dialog's Run.
constexpr TKeyCode kDeleteAll = Key::ShiftFKey(8);
constexpr TKeyCode kReplace = Key::CtrlLetter('r');
constexpr TKeyCode kReplaceAlso = Key::FKey(6);

// The dialog's variables (the elements edit copies and store them back).
struct TFindFields {
    Westring expression;
    Westring text;
    Westring codePage;
    // These defaults are replaced in CFindSession's constructor by the saved options.
    bool root = true;
    bool recurse = true;
    bool follow = false;
    bool caseSensitive = false;
    bool wholeWord = false;
};

struct TGeometry {
    int width;
    int top;
    int bottom;
    // Interior leaves out the two frame columns; InteriorHeight counts the rows between top and
    // bottom.
    int Interior() const { return width - 2; }
    int InteriorHeight() const { return bottom - top - 1; }
};

TGeometry GeometryFor(const CConsole& console) {
    TGeometry g;
    // Width is 4 less than the screen, between 76 and 120: 100 columns give 96, 200 give 120, and
    // 70 give 76.
    g.width = std::max(76, std::min(console.Columns() - 4, 120));
    g.top = 1;
    // The bottom is at least 17 rows below the top; a 40-line console puts it at 37.
    g.bottom = std::max(g.top + 17, console.Lines() - 3);
    return g;
}

class CFindDlg : public Dialog {
public:
    CFindDlg(const TGeometry& g, TFindFields& f, FFEntryStore& store, int* current)
        : Dialog(-1, g.top, g.width, g.bottom) {
        SetTitle(-1, " File Find ");
        const int inner = g.Interior();
        // With an interior of 74 the right column starts at 39, and the text field below it is 74
        // - 39 - 1 = 34 wide.
        const int right = inner / 2 + 2;
        const int rows = g.InteriorHeight();
        Add<FieldLabel>(1, 0, "F_ile(s) to find:");
        m_mask = Add<StringField>(1, 1, Group::Start, &f.expression, 34, 512,
                                  FieldHistory(kFindMaskHistory))
                     ->Id();
        Add<CheckBox>(1, 2, Group::Start, &f.root, "Start at _Root");
        Add<CheckBox>(1, 3, Group::Join, &f.recurse, "_Scan subdirectories");
        Add<CheckBox>(1, 4, Group::Join, &f.follow, "Follow _Directory Symlinks");
        Add<FieldLabel>(right, 0, "Con_taining:");
        Add<StringField>(right, 1, Group::Start, &f.text, inner - right - 1, 255,
                         FieldHistory(kFindTextHistory));
        Add<FieldLabel>(right, 2, "Code _page:");
        m_codePage = Add<StringField>(right + 12, 2, Group::Start, &f.codePage, 5, 32)->Id();
        Add<CheckBox>(right, 3, Group::Start, &f.caseSensitive, "_Case sensitive");
        Add<CheckBox>(right, 4, Group::Join, &f.wholeWord, "_Whole Word");
        const std::u32string rule(static_cast<size_t>(inner), U'\u2500');
        Add<StaticText>(0, 5, rule);
        // Six rows sit above the list, and the rule and the buttons take the two below it; bottom
        // 18 with top 1 leaves 16 rows and an 8-row list.
        const int listRows = rows - 8;
        m_list = Add<EntryListBox>(1, 6, Group::Start, inner - 3, listRows, store, current,
                                   static_cast<int>(kGoTo));
        // The buttons span 60 columns in 10-column steps and are centred: an interior of 74 starts
        // them at 7.
        const int buttons = (inner - 60) / 2;
        const int y = rows - 1;
        Add<PushButton>(buttons, y, Group::Start, static_cast<int>(kFind), "_Find");
        Add<PushButton>(buttons + 10, y, Group::Join, 27, "Cancel");
        Add<PushButton>(buttons + 22, y, Group::Join, static_cast<int>(Key::F1), "Help");
        Add<PushButton>(buttons + 32, y, Group::Join, static_cast<int>(kGoTo), "GoTo");
        Add<PushButton>(buttons + 42, y, Group::Join, static_cast<int>(Key::F3), "View");
        Add<PushButton>(buttons + 52, y, Group::Join, static_cast<int>(Key::F4), "Edit");
        for (TKeyCode k : {Key::FKey(8), Key::Del, kDeleteAll, kReplace, kReplaceAlso})
            Add<ExitKey>(k);
        // The rule under the list, drawn after the list (whose scroll
        // marks stop above it).
        Add<StaticText>(0, 6 + listRows, rule);
        // The searching mark is written over the lower rule, starting at column 2.
        m_statusOver = Add<StaticText>(2, 6 + listRows, std::u32string());
        SetFocusTo(m_mask);
    }

    EntryListBox& List() { return *m_list; }
    void FocusList() { SetFocusTo(m_list->Id()); }
    void FocusMask() { SetFocusTo(m_mask); }
    void FocusCodePage() { SetFocusTo(m_codePage); }
    bool ListFocused() const { return FocusId() == m_list->Id(); }
    void SetSearching(bool searching) {
        m_statusOver->SetText(searching ? U" Searching... " : U"");
        // Only clearing the mark redraws the whole dialog.
        if (!searching) DrawAll();
    }

private:
    int m_mask = 0;
    int m_codePage = 0;
    EntryListBox* m_list = nullptr;
    StaticText* m_statusOver = nullptr;
};

// Alt+Up / Alt+Down in the viewer go through the results that are files.
class CResultFiles : public IViewerFileList {
public:
    CResultFiles(const FFEntryStore& store, int& current) : m_store(store), m_current(current) {}
    bool Step(int direction, Westring& path) override {
        // Starting next to the current result, walks in the given direction and skips directories:
        // from 2 going forward, with 3 a directory and 4 a file, it picks 4.
        for (int i = m_current + direction; i >= 0 && i < static_cast<int>(m_store.Count());
             i += direction) {
            const entry& e = *m_store.At(static_cast<size_t>(i)).entry;
            if (e.IsDirectory()) continue;
            // Updating the shared index means the list shows the last viewed file when it comes
            // back.
            m_current = i;
            path = Westring(e.name);
            return true;
        }
        return false;
    }

private:
    const FFEntryStore& m_store;
    int& m_current;
};

enum class Leave { Close, GoTo, View, Edit };

class CFindSession {
public:
    // The expression and text come from the shared state; the other fields come from the options.
    explicit CFindSession(IFindHost& host) : m_host(host), m_state(FindState()) {
        const TOptions& o = Options();
        m_fields.expression = m_state.expression;
        m_fields.text = m_state.text;
        m_fields.codePage = Westring(o.TranslateCP.Text());
        m_fields.root = o.FFRootSearch;
        m_fields.recurse = o.FFRecurse;
        m_fields.follow = o.FFFollowLinks;
        m_fields.caseSensitive = o.FFCase;
        m_fields.wholeWord = o.FFWholeWord;
    }

    void Run() {
        for (;;) {
            const Leave leave = RunDialog();
            // The item is read after the dialog has stored its fields and closed, so it reflects
            // the final highlight.
            const TFoundItem* item = CurrentItem();
            const Westring path = item ? Westring(item->entry->name) : Westring();
            switch (leave) {
            case Leave::Close:
                Finish();
                return;
            case Leave::GoTo:
                Finish();
                if (item) m_host.GoTo(path);
                return;
            case Leave::View: {
                CResultFiles files(m_state.results, m_state.current);
                ViewFiles(path, &files);
                m_host.Redraw();
                m_backToList = true;
                break;
            }
            case Leave::Edit:
                m_host.Edit(path);
                // Any visit to the editor counts as a change; whether the file was saved is not
                // checked.
                m_changed = true;
                m_host.Redraw();
                m_backToList = true;
                break;
            }
        }
    }

private:
    const TFoundItem* CurrentItem() const {
        const int i = m_state.current;
        if (i < 0 || i >= static_cast<int>(m_state.results.Count())) return nullptr;
        return &m_state.results.At(static_cast<size_t>(i));
    }
    bool CurrentIsFile() const {
        const TFoundItem* item = CurrentItem();
        return item && !item->entry->IsDirectory();
    }

    void Finish() {
        // Stopping before TakeNew means every result the walk produced is in the list when the
        // session ends.
        m_worker.Stop();
        m_state.results.TakeNew();
        m_state.expression = m_fields.expression;
        m_state.text = m_fields.text;
        if (m_changed) m_host.FilesChanged();
    }

    // Takes the results that arrived; true while the search runs.
    bool Pull(CFindDlg& dlg) {
        // Running first: once the walk is seen done, all it found is in
        // the store.
        const bool running = m_worker.Running();
        // Refresh(true) keeps the highlight on the last line while new results keep arriving.
        if (m_state.results.TakeNew() > 0) dlg.List().Refresh(true);
        if (m_shownSearching != running) {
            dlg.SetSearching(running);
            m_shownSearching = running;
        }
        return running;
    }

    void StopSearch(CFindDlg& dlg) {
        m_worker.Stop();
        Pull(dlg);
    }

    Leave RunDialog() {
        CFindDlg dlg(GeometryFor(Console()), m_fields, m_state.results, &m_state.current);
        // Each new dialog starts with no mark shown, so the first Pull shows it if the search is
        // still running.
        m_shownSearching = false;
        // Back from the viewer or the editor: on the list, where it was.
        if (m_backToList) dlg.FocusList();
        m_backToList = false;
        for (;;) {
            const bool running = Pull(dlg);
            // A break request stops the search, and the loop goes round again to show the final
            // results.
            if (running && BreakRequest() == BreakState::Requested) {
                StopSearch(dlg);
                continue;
            }
            // While the search runs, Run returns code 0 after kTickMs so the loop can pull again;
            // when idle, -1 is passed in its place.
            const int code = dlg.Run(running ? kTickMs : -1);
            if (code == 0) {
                // Code 0 while running is just the timer; when idle it closes the dialog.
                if (running) continue;
                dlg.StoreAll();
                return Leave::Close; // no more input can come
            }
            const TKeyCode key = static_cast<TKeyCode>(code);
            switch (key) {
            case kFind:
                dlg.StoreAll();
                StartSearch(dlg);
                continue;
            // Esc first stops a running search, and only a second Esc closes the dialog.
            case 27:
                if (m_worker.Running()) {
                    StopSearch(dlg);
                    continue;
                }
                dlg.StoreAll();
                return Leave::Close;
            case Key::F1:
                ShowHelp(kFindHelpTopic);
                continue;
            case kGoTo:
                // GoTo needs a highlighted result; View and Edit below also need that result to be
                // a file.
                if (!CurrentItem()) continue;
                dlg.StoreAll();
                return Leave::GoTo;
            case Key::F3:
                if (!CurrentIsFile()) continue;
                dlg.StoreAll();
                return Leave::View;
            case Key::F4:
                if (!CurrentIsFile()) continue;
                dlg.StoreAll();
                return Leave::Edit;
            case Key::Del:
                // Del works only in the list; elsewhere the key is ignored here.
                if (!dlg.ListFocused()) continue;
                [[fallthrough]];
            case Key::F8:
                if (DeleteFoundOne(m_state.results, static_cast<size_t>(m_state.current)))
                    m_changed = true;
                // Refresh(false), so a removal does not move the highlight to the end.
                dlg.List().Refresh(false);
                continue;
            case kDeleteAll:
                if (DeleteFoundAll(m_state.results)) m_changed = true;
                dlg.List().Refresh(false);
                continue;
            case kReplace:
            case kReplaceAlso:
                // The replace works on the results of lastSearch, once any running walk has been
                // stopped and its results pulled.
                if (m_worker.Running()) StopSearch(dlg);
                if (RunMultiReplace(m_state.results, m_state.lastSearch)) m_changed = true;
                continue;
            default:
                continue;
            }
        }
    }

    // The code page field: none, or one code page the text is translated
    // into (the first of a list). False (reported) when it names none.
    bool ReadCodePage(int& codePage) {
        // 0 means no translation; it is also the result when the field is empty.
        codePage = 0;
        const std::vector<int> pages = ParseCodePageList(m_fields.codePage.ToUtf8().Text());
        if (pages.empty()) return true;
        // Only the first code page of a list is used.
        const int page = pages.front();
        if (page <= 0 || !CCodePageTable::Get(page)) {
            MessageBox(Westring("Invalid code page"));
            return false;
        }
        // The system's own code page needs no translation.
        if (page != Options().CodePage) codePage = page;
        return true;
    }

    void StartSearch(CFindDlg& dlg) {
        CFilter filter;
        if (!filter.Compile(m_fields.expression.Text())) {
            // A bad expression reports the filter's error and returns to the mask field before
            // anything is saved.
            MessageBox(Westring("Error in search expression"), filter.Error());
            dlg.FocusMask();
            return;
        }
        int codePage = 0;
        if (!ReadCodePage(codePage)) {
            dlg.FocusCodePage();
            return;
        }
        // Options and histories are saved only after the expression and the code page have both
        // been accepted.
        TOptions& o = Options();
        o.FFRootSearch = m_fields.root;
        o.FFRecurse = m_fields.recurse;
        o.FFFollowLinks = m_fields.follow;
        o.FFCase = m_fields.caseSensitive;
        o.FFWholeWord = m_fields.wholeWord;
        o.TranslateCP = m_fields.codePage.ToUtf8();
        Histories().AddField(m_fields.expression, kFindMaskHistory, true);
        if (!m_fields.text.IsEmpty()) Histories().AddField(m_fields.text, kFindTextHistory, true);

        TFindRequest request;
        // Start at Root searches from "/"; otherwise the host supplies the start directory.
        request.start = m_fields.root ? Westring(L"/") : m_host.StartDirectory();
        request.expression = m_fields.expression;
        request.text = ToU32(m_fields.text);
        request.codePage = codePage;
        request.recurse = m_fields.recurse;
        request.followLinks = m_fields.follow;
        request.hidden = o.Hidden;
        request.caseSensitive = m_fields.caseSensitive;
        request.wholeWord = m_fields.wholeWord;

        // The old worker is stopped before the store it writes to is cleared.
        m_worker.Stop();
        m_state.results.Clear();
        m_state.current = 0;
        m_state.lastSearch = request;
        m_state.expression = m_fields.expression;
        m_state.text = m_fields.text;
        // The list shows the now empty store before the new walk begins adding to it.
        dlg.List().Refresh(false);
        m_worker.Start(request, filter, m_state.results);
        dlg.FocusList();
    }

    IFindHost& m_host;
    TFindState& m_state;
    TFindFields m_fields;
    CFindWorker m_worker;
    bool m_changed = false;
    bool m_shownSearching = false;
    bool m_backToList = false;
};

} // namespace

void RunFileFind(IFindHost& host) {
    // Returns once the session closes the dialog or goes to a result.
    CFindSession session(host);
    session.Run();
}
