// The viewer's dialogs and the commands behind them: search, Goto Line,
// Goto Offset, the code page translation list, the file encoding, follow
// mode.
#include "viewer/viewer.h"

#include "console/colours.h"
#include "console/win.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "dialogs/wide_text.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "text/code_page.h"
#include "text/format_dialog.h"
#include "viewer/field_dialog.h"
#include "viewer/text_search.h"
#include "viewer/viewer_settings.h"

#include <algorithm>

namespace {

// Arms the break request while long work runs.
struct TBreakArm {
    // The constructor arms the break request, and the destructor sets it back to Idle on any way
    // out of the scope.
    TBreakArm() { BreakRequest() = BreakState::Armed; }
    ~TBreakArm() { BreakRequest() = BreakState::Idle; }
};

void Message(const std::string& text) {
    MessageBox(Westring(text.c_str()), Westring(), kMbOk | kMbMessageColours);
}

} // namespace

bool CViewer::CancelRequested() {
    // Cancellation comes either from a break request arriving while armed or from an Esc waiting
    // in the input.
    return BreakRequest() == BreakState::Requested || m_console.IsEscapePending();
}

void CViewer::AskSearch(bool reverse) {
    TSearchSettings& s = SharedSearch();
    Westring text = ToWestring(s.text);
    bool caseSensitive = s.options.caseSensitive;
    // The ? key forces the Reverse box on; otherwise the stored setting is shown.
    bool reversed = reverse || s.options.reverse;
    bool whole = s.options.wholeWord;
    // The Hex Bytes box starts checked exactly when the viewer is in hex mode, whatever was stored
    // last.
    bool hexBytes = m_hex;
    Dialog dialog(-1, -3, 65, 7);
    dialog.SetTitle(-1, " Search ");
    dialog.Add<StaticText>(1, 0, std::string_view("Search for:"));
    dialog.Add<StringField>(1, 1, Group::Start, &text, 40, 255, FieldHistory(kSearchHistory));
    dialog.Add<CheckBox>(44, 1, Group::Start, &caseSensitive, "_Case Sensitive");
    dialog.Add<CheckBox>(44, 2, Group::Join, &reversed, "_Reverse");
    dialog.Add<CheckBox>(44, 3, Group::Join, &whole, "_Whole Word");
    dialog.Add<CheckBox>(44, 4, Group::Join, &hexBytes, "_Hex Bytes");
    dialog.Add<PushButton>(10, 4, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(18, 4, Group::Join, 27, "Cancel");
    dialog.SetFocusTo(1);
    // 13 is the OK button's result; Cancel (27), or any other way out, leaves the settings
    // unchanged.
    if (dialog.Run() != 13) return;
    dialog.StoreAll();
    // An empty text leaves the shared settings as they were, even though the fields were stored.
    if (text.IsEmpty()) return;
    Histories().AddField(text, kSearchHistory, true);
    s.text = ToU32(text);
    s.options.caseSensitive = caseSensitive;
    s.options.reverse = reversed;
    s.options.wholeWord = whole;
    s.options.hexBytes = hexBytes;
    // A new text is searched from the screen, not from the last hit.
    m_found = -1;
    Search(reversed);
}

bool CViewer::SearchAgain(bool reverseDirection) {
    TSearchSettings& s = SharedSearch();
    // With no earlier text, the dialog is shown instead. The result tells whether that search left
    // a hit.
    if (s.text.empty()) {
        AskSearch(false);
        return m_found >= 0;
    }
    // Alt+F7 flips the stored direction, so later Shift+F7 searches keep going the new way.
    if (reverseDirection) s.options.reverse = !s.options.reverse;
    return Search(s.options.reverse);
}

bool CViewer::Search(bool reverse) {
    const TSearchSettings& s = SharedSearch();
    TSearchOptions options = s.options;
    options.reverse = reverse;
    // A text search does not go below the text start, while a hex-bytes search gets 0 as its
    // lowest position.
    const int64_t lowest = m_hex ? 0 : m_stepper->TextStart();
    CTextSearch search;
    TSearchHit hit;
    if (search.Prepare(s.text, ShownEncoding(), options, options.hexBytes ? 0 : lowest)) {
        int64_t from;
        // A forward search starts just past the last hit or at the top; a reverse search starts
        // one byte before it. For example, a hit at 100 of length 5 gives 105 forward and 99 in
        // reverse.
        if (!reverse)
            from = m_found >= 0 ? m_found + m_foundLength : m_top;
        else
            from = (m_found >= 0 ? m_found : m_top) - 1;
        // A reverse search from position 0 gives -1; nothing is searched, and it is reported as
        // not found.
        if (from >= 0) {
            Win box(-1, -3, 18, 3, ColourOf(ColourClass::Messages),
                    ColourOf(ColourClass::Messages));
            box.WriteText(2, 0, "Searching...", ColourOf(ColourClass::Messages));
            TBreakArm arm;
            hit = search.Find(m_file, from, [this] { return CancelRequested(); });
        }
        // A cancelled search returns with no message.
        if (search.Cancelled()) return false;
    }
    // A pattern that Prepare rejects also lands here as not found.
    if (!hit.Found()) {
        Message("String not found");
        return false;
    }
    ShowHit(hit.position, hit.length);
    return true;
}

void CViewer::AskGotoLine() {
    Westring text;
    if (!AskField(" Goto Line ", "Line to go to:", 8, 8, kGotoHistory, text)) return;
    int64_t line = 0;
    for (int i = 0; i < text.Length(); ++i) {
        const wchar_t c = text.At(i);
        if (c < L'0' || c > L'9') break;
        // Only leading digits count, capped at 999999999; for example, "12x3" gives 12. A result
        // of 0 does nothing.
        line = std::min<int64_t>(line * 10 + (c - L'0'), 999999999);
    }
    if (line > 0) GotoLine(line);
}

void CViewer::AskGotoOffset() {
    Westring text;
    if (!AskField(" Goto Offset ", "Offset to go to: 0x", 12, 12, kGotoHistory, text)) return;
    int64_t offset = 0;
    bool any = false;
    for (int i = 0; i < text.Length(); ++i) {
        const wchar_t c = text.At(i);
        int d;
        if (c >= L'0' && c <= L'9')
            d = c - L'0';
        else if (c >= L'a' && c <= L'f')
            d = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            d = c - L'A' + 10;
        else
            break;
        // Hex digits are read up to the first other character; for example, "1fz" gives 0x1F = 31.
        // With no digit at all nothing happens, but "0" goes to offset 0.
        offset = offset * 16 + d;
        any = true;
    }
    if (any) GotoOffset(offset);
}

void CViewer::AskCodePage() {
    Westring list(Options().TranslateCP.Text());
    if (!AskField(" Code Page Translation ", "Code Page List:", 12, 64, -1, list)) return;
    const std::string text = list.ToUtf8().Text();
    Options().TranslateCP = Estring(text.c_str());
    TViewerSettings& s = ViewerSettings();
    const std::vector<int> pages = ParseCodePageList(text);
    // The new index comes from the new list and the previous list and index. It is stored together
    // with the list so that ApplyTranslation accepts it.
    const int next = NextTranslationIndex(text, s.translationList, s.translation);
    s.translationList = text;
    s.translation = next;
    if (next >= 0) {
        // A code page that is not positive or has no table is reported and turns translation off.
        // One equal to the configured CodePage turns it off silently.
        const int page = pages[static_cast<size_t>(next)];
        if (page <= 0 || !CCodePageTable::Get(page)) {
            Message("Invalid code page");
            s.translation = -1;
        } else if (page == Options().CodePage) {
            s.translation = -1;
        }
    }
    // ApplyTranslation rebuilds the stepper, so the old top is moved to a line start under the new
    // layout.
    const int64_t top = m_top;
    ApplyTranslation();
    if (!m_hex) m_top = m_stepper->LineStartOf(top);
}

void CViewer::AskEncoding() {
    TTextEncoding encoding = m_fileEncoding;
    if (!SelectFormat("Select File Encoding", encoding)) return;
    SetEncoding(encoding);
}

void CViewer::SetEncoding(const TTextEncoding& encoding) {
    const int64_t top = m_top;
    // Choosing an encoding drops any translation, both the stored index and the viewer's, so the
    // chosen encoding is what is shown.
    ViewerSettings().translation = -1;
    m_translation = 0;
    SetUpEncoding(encoding);
    LayOutChanged();
    // The old hit is forgotten, so the next search starts from the screen.
    m_found = -1;
    m_top = m_hex ? top : m_stepper->LineStartOf(top);
}

void CViewer::StartFollow() {
    m_follow = true;
    // The first look at the file happens at once rather than after the first interval.
    FollowTick();
}
