// Search (F7, Shift+F7, Alt+F7) and replace (F8) with their dialogs, the
// " String Found " question and the count of replacements; Goto Line;
// bracket matching.
#include "console/colours.h"
#include "console/win.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "dialogs/wide_text.h"
#include "editor/bracket_match.h"
#include "editor/buffer_search.h"
#include "editor/columns.h"
#include "editor/editor.h"
#include "panels/history.h"
#include "text/search_settings.h"
#include "viewer/field_dialog.h"
#include "viewer/viewer_settings.h"

#include <algorithm>

namespace {

// History slot of the replacement field, kept apart from the search field's history.
constexpr int kReplaceHistory = 9;

// Arms the break request while a search runs.
struct TBreakArm {
    // Sets Armed for the lifetime of the object and Idle at its end, so the break request returns
    // to idle however the search ends.
    TBreakArm() { BreakRequest() = BreakState::Armed; }
    ~TBreakArm() { BreakRequest() = BreakState::Idle; }
};

} // namespace

// Polled during a search: true when a break was requested or any key is waiting. The key is read
// and dropped so it does not also act on the text after the search stops.
bool OXEditor::CancelRequested() {
    if (BreakRequest() == BreakState::Requested) return true;
    if (!m_console.IsKeyPending()) return false;
    // A key pressed while searching stops it (and is used up).
    TMouseRecord mouse;
    (void)m_console.GetKey(&mouse, 0);
    return true;
}

// The dialog edits copies. The shared settings change only when OK (code 13) was pressed and the
// search text is not empty, so Cancel keeps the previous search. An empty replacement is allowed
// but is not added to its history. The buttons sit two rows lower when the replacement field is
// shown.
bool OXEditor::AskSearch(bool replace) {
    TSearchSettings& s = SharedSearch();
    Westring text = ToWestring(s.text);
    Westring with = ToWestring(s.replacement);
    bool caseSensitive = s.options.caseSensitive;
    bool reverse = s.options.reverse;
    bool whole = s.options.wholeWord;
    const int buttons = replace ? 6 : 4;
    Dialog dialog(-1, -3, 65, replace ? 9 : 7);
    dialog.SetTitle(-1, replace ? " Replace " : " Search ");
    dialog.Add<StaticText>(1, 0, std::string_view("Search for:"));
    dialog.Add<StringField>(1, 1, Group::Start, &text, 40, 255, FieldHistory(kSearchHistory));
    if (replace) {
        dialog.Add<StaticText>(1, 2, std::string_view("Replace with:"));
        dialog.Add<StringField>(1, 3, Group::Start, &with, 40, 255, FieldHistory(kReplaceHistory));
    }
    dialog.Add<CheckBox>(44, 1, Group::Start, &caseSensitive, "_Case Sensitive");
    dialog.Add<CheckBox>(44, 2, Group::Join, &reverse, "_Reverse");
    dialog.Add<CheckBox>(44, 3, Group::Join, &whole, "_Whole Word");
    dialog.Add<PushButton>(10, buttons, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(18, buttons, Group::Join, 27, "Cancel");
    // Element 1 is the search field; element 0 is its label.
    dialog.SetFocusTo(1);
    if (dialog.Run() != 13) return false;
    dialog.StoreAll();
    if (text.IsEmpty()) return false;
    Histories().AddField(text, kSearchHistory, true);
    if (replace && !with.IsEmpty()) Histories().AddField(with, kReplaceHistory, true);
    s.text = ToU32(text);
    s.options.caseSensitive = caseSensitive;
    s.options.reverse = reverse;
    s.options.wholeWord = whole;
    if (replace) s.replacement = ToU32(with);
    return true;
}

std::optional<TRegion> OXEditor::FindNext(bool reverse, bool fromHit) {
    const TSearchSettings& s = SharedSearch();
    OXEditorBuffer& b = Buffer();
    // The line being edited is committed first so the search sees its current text.
    b.CommitCurrentLine();
    bool none = false;
    // fromHit comes from callers whose cursor stands on the last hit. When SearchStart reports
    // there is nowhere to start, no search runs and nothing is found.
    const TTextPos from = SearchStart(b, b.Cursor(), fromHit, reverse, &none);
    if (none) return std::nullopt;
    const TBufferSearch search{s.text, s.options.caseSensitive, s.options.wholeWord};
    const uint8_t attr = ColourOf(ColourClass::Messages);
    Win box(m_console, -1, -3, 18, 3, attr, attr);
    box.WriteText(2, 0, "Searching...", attr);
    // Armed only while FindInBuffer runs, with the Searching box on screen, so a key or a break
    // can stop it through CancelRequested.
    TBreakArm arm;
    return FindInBuffer(b, search, from, reverse, [this] { return CancelRequested(); });
}

// The hit becomes a marked block with the cursor at its start. m_lastWasHit tells the next search
// and the next Shift move that the block is a hit.
void OXEditor::ShowHit(const TRegion& hit) {
    MoveTo(hit.start, Marking::None);
    Buffer().Block() = TBlock{hit.start, hit.end, true, false};
    m_lastWasHit = true;
    // Keep the hit away from the edges where the question box may cover it.
    TEditorView& view = Buffer().View();
    const int row = hit.start.line - view.topLine;
    const int rows = TextRows();
    // A hit within two rows of the top or bottom is centred: with 20 rows and the hit 18 rows
    // down, topLine becomes the hit's line minus 10.
    if (row < 2 || row > rows - 3) view.topLine = std::max(0, hit.start.line - rows / 2);
    EnsureCursorVisible();
    // The end of the hit is scrolled into view as well. The second EnsureCursorVisible brings the
    // start back when the hit is wider than the screen, so the start wins.
    const int column = ColumnOf(Buffer().CurrentLine(), hit.end.index, TabWidth());
    if (column >= view.leftColumn + Width()) view.leftColumn = column - Width() + 1;
    EnsureCursorVisible();
}

void OXEditor::Search(bool ask, bool reverseDirection) {
    TSearchSettings& s = SharedSearch();
    if (ask || s.text.empty()) {
        if (!AskSearch(false)) return;
        m_lastWasHit = false;
    } else if (reverseDirection) {
        // Shift+F7 flips the stored direction, so later searches keep going the new way.
        s.options.reverse = !s.options.reverse;
    }
    // onHit holds only while the cursor still stands where ShowHit left it; a cursor move since
    // then unmarks and clears m_lastWasHit.
    const bool onHit =
        m_lastWasHit && Buffer().Block().marked && Buffer().Block().start == Buffer().Cursor();
    const std::optional<TRegion> hit = FindNext(s.options.reverse, onHit);
    if (!hit) {
        Message("String not found", kMbOk | kMbMessageColours);
        return;
    }
    ShowHit(*hit);
}

// The box goes near the top when the cursor is in the lower half of the text rows, else near the
// bottom. Enter, reported as 13, means Replace.
int OXEditor::AskFoundAction() {
    // Over the text, but not over the hit: at the top when the hit is low.
    const int row = Buffer().Cursor().line - Buffer().View().topLine;
    const int y = row > TextRows() / 2 ? 1 : TextRows() - 6;
    Dialog dialog(-1, y, 48, y + 4);
    dialog.SetTitle(-1, " String Found ");
    dialog.Add<PushButton>(2, 1, Group::Start, 'r', "_Replace");
    dialog.Add<PushButton>(15, 1, Group::Join, 's', "_Skip");
    dialog.Add<PushButton>(25, 1, Group::Join, 27, "Cancel");
    dialog.Add<PushButton>(37, 1, Group::Join, 'a', "_All");
    const int answer = dialog.Run();
    return answer == 13 ? 'r' : answer;
}

void OXEditor::Replace() {
    if (!AskSearch(true)) return;
    const TSearchSettings& s = SharedSearch();
    const std::u32string with = s.replacement;
    const bool reverse = s.options.reverse;
    bool all = false;
    bool found = false;
    bool onHit = false;
    int count = 0;
    // Each pass finds, shows and asks. After All, no more questions are asked and every further
    // hit is replaced.
    for (;;) {
        const std::optional<TRegion> hit = FindNext(reverse, onHit);
        if (!hit) break;
        found = true;
        ShowHit(*hit);
        int action = 'r';
        if (!all) {
            Draw();
            action = AskFoundAction();
            if (action == 'a') all = true;
        }
        // Cancel (27) or a closed box (0) stops the loop.
        if (action == 27 || action == 0) break;
        if (action == 's') {
            // Skip leaves the text as it is and searches on past the hit under the cursor.
            onHit = true;
            continue;
        }
        Buffer().BreakUndoGroup();
        Unmark();
        (void)m_edits.ReplaceText(*hit, with);
        ++count;
        // On from the end of the new text (or, backwards, from its start).
        if (reverse) Buffer().SetCursor(hit->start);
        onHit = false;
    }
    Unmark();
    Edited();
    // Finding nothing is told apart from skipping every hit, which reports 0 replacements.
    if (!found) {
        Message("String not found", kMbOk | kMbMessageColours);
        return;
    }
    Message(std::to_string(count) + " replacements", kMbOk | kMbMessageColours);
}

void OXEditor::GotoLine(int line) {
    OXEditorBuffer& b = Buffer();
    const int target = std::clamp(line, 1, b.LineCount()) - 1;
    MoveTo(TTextPos{target, 0}, Marking::None);
    TEditorView& view = b.View();
    if (target < view.topLine || target >= view.topLine + TextRows())
        view.topLine = std::max(0, target - TextRows() / 2);
    EnsureCursorVisible();
}

void OXEditor::AskGotoLine() {
    Westring text;
    const std::string range = "1-" + std::to_string(Buffer().LineCount());
    if (!AskField(" Goto Line ", "Line to go to:", 8, 8, kGotoHistory, text, range)) return;
    long line = 0;
    for (int i = 0; i < text.Length(); ++i) {
        const wchar_t c = text.At(i);
        if (c < L'0' || c > L'9') break;
        line = std::min(line * 10 + (c - L'0'), 999999999L);
    }
    if (line > 0) GotoLine(static_cast<int>(line));
}

void OXEditor::MatchBracket() {
    OXEditorBuffer& b = Buffer();
    const TTextPos at = b.Cursor();
    TBracketFilter counts;
    // Brings the highlighting up to date with the edits before its colours are read.
    SyncChanges();
    // With highlighting on, only brackets drawn in the colour of the character at the cursor
    // count, so a bracket in a comment or a string does not match one in code. A cursor past the
    // colours of its line takes the base colour.
    if (m_syntax.Active()) {
        const std::vector<uint8_t>& colours = m_syntaxLines.Colours(at.line);
        const uint8_t own = static_cast<size_t>(at.index) < colours.size()
                                ? colours[static_cast<size_t>(at.index)]
                                : m_syntax.BaseColour();
        // A bracket in a string or a comment has another colour than code.
        counts = [this, own](int line, int index) {
            const std::vector<uint8_t>& c = m_syntaxLines.Colours(line);
            return static_cast<size_t>(index) < c.size() && c[static_cast<size_t>(index)] == own;
        };
    }
    // Committed so the match search reads the line as edited.
    b.CommitCurrentLine();
    const std::optional<TTextPos> partner = ::MatchBracket(b, at, counts);
    if (partner) MoveTo(*partner, Marking::None);
}
