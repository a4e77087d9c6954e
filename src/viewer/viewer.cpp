/*
 * Implements the viewer's core. Open resets the view state, detects the encoding from a sample of
 * the file's start, builds the decoder and line stepper, loads syntax colouring and draws. Run
 * passes each key to HandleKey and redraws after it. Line and LineContaining decode and lay out
 * lines on demand and keep a small most-recent-first deque. SyntaxStateAt colours forward from the
 * nearest stored state. ApplyTranslation and SetEncoding both end in LayOutChanged, which replaces
 * the decoder and stepper and drops cached lines and syntax states.
 */
#include "viewer/viewer.h"

#include "console/colours.h"
#include "dialogs/help_viewer.h"
#include "dialogs/wide_text.h"
#include "foundation/options.h"
#include "text/format_detect.h"
#include "viewer/viewer_settings.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kHelpTopic = 7;
// Decoded lines kept: enough for a screen and its neighbours, but only a few
// of the 1 MiB pieces of long lines.
constexpr size_t kCachedLines = 64;
constexpr size_t kCachedChars = 3u << 20;
} // namespace

CViewer::CViewer(CConsole& console) : m_console(console) {}

CViewer::~CViewer() {
    // The title is restored only after a successful Open, which is the only time it was saved.
    if (m_open) m_console.SetTitle(m_savedTitle);
}

int CViewer::TextRows() const {
    // The two bottom lines are reserved; at least one text row remains even on a console of two
    // lines or fewer.
    return std::max(1, m_console.Lines() - 2);
}

int CViewer::TabWidth() {
    return std::max(1, Options().TabWidth);
}

int CViewer::Width() const {
    return m_console.Columns();
}

TTextEncoding CViewer::ShownEncoding() const {
    // While a translation is on, text is shown through that single-byte code page whatever the
    // file's own detected format.
    if (m_translation > 0) return TTextEncoding{TextFormat::CodePage, m_translation, false};
    return m_fileEncoding;
}

int CViewer::Open(const Westring& fileName, int64_t startPosition) {
    const int err = m_file.Open(fileName);
    if (err != 0) return err;
    m_name = fileName;
    // The title is saved only on the first successful Open. Stepping through files therefore
    // restores the original title, not an earlier file's.
    if (!m_open) m_savedTitle = m_console.Title();
    m_open = true;
    m_console.SetTitle(U"OX/L: " + ToU32(fileName));
    m_wrap = Options().ViewerWrap;
    m_hex = false;
    m_left = 0;
    m_found = -1;
    m_foundLength = 0;
    m_follow = false;
    // The cache still holds the previous file's bytes and must be emptied before the stepper and
    // decoder read through it.
    m_cache.Invalidate();
    // Detection runs afresh on each Open, so an encoding chosen for the previous file does not
    // carry over.
    SetUpEncoding(TTextEncoding{});
    // ApplyTranslation ends in LayOutChanged, which builds the stepper that Reset needs.
    ApplyTranslation();
    m_syntax.SetBaseColour(ColourOf(ColourClass::FileViewer));
    m_syntax.Load(fileName, SyntaxFilePath());
    Reset(startPosition);
    Draw();
    return 0;
}

void CViewer::SetUpEncoding(const TTextEncoding& wanted) {
    std::vector<uint8_t> sample(kDetectSampleSize);
    // The sample is cut to the bytes actually read, so a short or empty file gives a short sample.
    sample.resize(m_file.ReadAt(0, sample.data(), sample.size()));
    size_t start = 0;
    // start receives the offset ResolveEncoding reports as the beginning of the text.
    m_fileEncoding = ResolveEncoding(sample.data(), sample.size(), wanted, &start);
    m_textStart = static_cast<int64_t>(start);
}

void CViewer::ApplyTranslation() {
    TViewerSettings& s = ViewerSettings();
    m_translation = 0;
    // The stored index counts only while its list equals the configured TranslateCP text, so an
    // index into a changed list is dropped. An index past the list's end also leaves translation
    // off.
    if (s.translation >= 0 && s.translationList == Options().TranslateCP.Text()) {
        const std::vector<int> pages = ParseCodePageList(s.translationList);
        if (s.translation < static_cast<int>(pages.size()))
            m_translation = pages[static_cast<size_t>(s.translation)];
    }
    LayOutChanged();
}

void CViewer::LayOutChanged() {
    const TTextEncoding shown = ShownEncoding();
    m_decoder = std::make_unique<CTextDecoder>(shown);
    TLineFormat format;
    format.unit = UnitWidth(shown.format);
    format.bigEndian = IsBigEndian(shown.format);
    // With a translation, the text start found for the file's own encoding is not skipped, and
    // lines begin from byte 0.
    format.textStart = m_translation > 0 ? 0 : m_textStart;
    m_stepper = std::make_unique<CLineStepper>(m_cache, format);
    m_lines.clear();
    // Cached lines and syntax states were made with the old decoder and layout.
    m_states.Reset(format.textStart);
}

void CViewer::Reset(int64_t startPosition) {
    // In hex mode any byte may be the top, clamped to the file size. In text mode the top moves
    // back to the start of its line.
    m_top = m_hex ? std::clamp<int64_t>(startPosition, 0, m_file.Size())
                  : m_stepper->LineStartOf(startPosition);
}

TKeyCode CViewer::Run() {
    m_savedCursor = m_console.CursorSize();
    m_console.SetCursorSize(0);
    Draw();
    TKeyCode result = 0;
    for (;;) {
        TMouseRecord mouse;
        // In follow mode the wait ends after kFollowInterval milliseconds so the file can be
        // looked at again; otherwise it waits without a limit. Key 0 is the time-out.
        TKeyCode key = m_console.GetKey(&mouse, m_follow ? kFollowInterval : -1);
        if (key == 0) {
            if (m_follow) {
                FollowTick();
                Draw();
            }
            // Without a window nothing more can come: do not wait for ever.
            if (!m_console.Frontend().CanDeliverEvents() && !m_console.IsKeyPending()) {
                key = m_console.GetKey(&mouse, -1);
                if (key == 0) break;
            } else {
                continue;
            }
        }
        // A false return means the key closes the viewer; it is returned without a redraw.
        if (!HandleKey(key, mouse)) {
            result = key;
            break;
        }
        Draw();
    }
    m_console.SetCursorSize(m_savedCursor);
    return result;
}

bool CViewer::HandleKey(TKeyCode key, const TMouseRecord& mouse) {
    switch (key) {
    case Key::Up:
        LineUp();
        return true;
    case Key::Down:
        LineDown();
        return true;
    case Key::PgUp:
        PageUp();
        return true;
    case Key::PgDn:
    case Key::Space:
        PageDown();
        return true;
    case Key::Left:
    case Key::CtrlLeft:
        // Sideways scrolling works only in unwrapped text; Right has no upper bound here.
        if (!m_hex && !m_wrap && m_left > 0) --m_left;
        return true;
    case Key::Right:
    case Key::CtrlRight:
        if (!m_hex && !m_wrap) ++m_left;
        return true;
    case Key::Home:
    case Key::F8:
    case Key::CtrlPgUp:
        GoHome();
        return true;
    case Key::End:
    case Key::F9:
    case Key::CtrlPgDn:
        GoEnd();
        return true;
    case Key::F1:
        ShowHelp(kHelpTopic);
        return true;
    case Key::F2:
        ToggleWrap();
        return true;
    case Key::F4:
        ToggleHex();
        return true;
    case Key::Esc:
        // The first Esc only leaves follow mode, and a second one closes the viewer.
        if (m_follow) {
            m_follow = false;
            return true;
        }
        return false;
    case Key::F3:
    case Key::F10:
    case Key::AltFKey(4):
    case Key::AltUp:
    case Key::AltDown:
        return false;
    case Key::F7:
    case U'/':
        AskSearch(false);
        return true;
    case U'?':
        AskSearch(true);
        return true;
    case Key::ShiftFKey(7):
        SearchAgain(false);
        return true;
    case Key::AltFKey(7):
        SearchAgain(true);
        return true;
    case 0x0C: // Ctrl+L
        Refresh(false);
        return true;
    case Key::Notify:
        Refresh(false);
        return true;
    case Key::Mouse:
        if (mouse.action == kMouseWheel) {
            if (mouse.wheel > 0)
                LineUp(3);
            else
                LineDown(3);
        } else if (mouse.action == kMouseLeftRelease && mouse.line == m_console.Lines() - 1) {
            // A click on the key bar splits the columns into ten equal slots. For example, 80
            // columns give 8 per slot, so column 25 is slot 3, which is F4. min(9) folds leftover
            // right-hand columns into F10, and max(1) avoids dividing by zero on narrow consoles.
            // The result may end the viewer, as F3 or F10 do.
            const int slot = std::min(9, mouse.column / std::max(1, m_console.Columns() / 10));
            return HandleKey(Key::FKey(slot + 1), TMouseRecord{});
        }
        return true;
    default:
        break;
    }
    // The remaining Alt letters run dialogs or commands. Any other key is ignored but keeps the
    // viewer open.
    if (key == Key::AltLetter('l')) {
        AskGotoLine();
    } else if (key == Key::AltLetter('o')) {
        AskGotoOffset();
    } else if (key == Key::AltLetter('c')) {
        AskCodePage();
    } else if (key == Key::AltLetter('e')) {
        AskEncoding();
    } else if (key == Key::AltLetter('f')) {
        StartFollow();
    } else if (key == Key::AltLetter('h')) {
        ReloadSyntax();
    }
    return true;
}

std::shared_ptr<const TViewLine> CViewer::Line(int64_t start) {
    // A hit is moved to the front, keeping the deque in most-recent-first order.
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it)
        if ((*it)->start == start) {
            auto line = *it;
            if (it != m_lines.begin()) {
                m_lines.erase(it);
                m_lines.push_front(line);
            }
            return line;
        }
    auto line = std::make_shared<TViewLine>();
    Bound(*line, start);
    DecodeViewLine(m_cache, *m_decoder, *line);
    LayOutRows(*line, Width(), TabWidth(), m_wrap);
    m_lines.push_front(line);
    size_t chars = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        chars += m_lines[i]->chars.size();
        // The new line at index 0 is always kept, even if it alone exceeds kCachedChars. Lines
        // beyond 64, or past the character total, are dropped. For example, if the two newest
        // lines hold 2 Mi characters each, the total after i=1 passes 3 Mi and only the newest
        // stays.
        if (i > 0 && (i >= kCachedLines || chars > kCachedChars)) {
            m_lines.resize(i);
            break;
        }
    }
    // Callers hold a shared_ptr, so a line trimmed from the deque stays valid while they use it.
    return line;
}

void CViewer::Bound(TViewLine& line, int64_t start) {
    line.start = start;
    line.next = m_stepper->NextLineStart(start);
    int64_t terminator = 0;
    // textEnd is the terminator only when one lies inside this line. A last line without one, or a
    // stepper that did not advance (next <= start), gives textEnd = next.
    line.textEnd = line.next > start && m_stepper->TerminatorBefore(line.next, &terminator) &&
                           terminator >= start
                       ? terminator
                       : line.next;
}

std::shared_ptr<const TViewLine> CViewer::LineContaining(int64_t pos) {
    for (const auto& line : m_lines)
        if (line->start == pos || (line->start < pos && pos < line->next)) return line;
    return Line(m_stepper->LineStartOf(pos));
}

void CViewer::ReloadSyntax() {
    m_syntax.SetBaseColour(ColourOf(ColourClass::FileViewer));
    m_syntax.Load(m_name, SyntaxFilePath());
    // States recorded under the old definition no longer apply.
    m_states.Reset(m_stepper->TextStart());
}

TSyntaxState CViewer::SyntaxStateAt(int64_t lineStart) {
    const TPositionSyntaxState& record = m_states.AtOrBefore(lineStart);
    int64_t pos = record.position;
    bool exact = record.exact;
    TSyntaxState state = record.state;
    // For example, with only a record at 0 and lineStart at 10 MiB, colouring starts with an empty
    // state at the line start just before 8 MiB, and exact becomes false.
    if (lineStart - pos > kSyntaxResync) {
        // Far from anything known: start from the default state a bounded
        // way above, so a far jump costs the same in any file.
        pos = m_stepper->LineStartOf(lineStart - kSyntaxResync);
        state.clear();
        exact = false;
    }
    int64_t lastRecord = pos;
    TViewLine scratch;
    std::vector<uint8_t> attrs;
    while (pos < lineStart) {
        Bound(scratch, pos);
        // The loop stops if the stepper does not advance, so it cannot loop at the end of the
        // file.
        if (scratch.next <= pos) break;
        DecodeViewLine(m_cache, *m_decoder, scratch);
        attrs.resize(scratch.chars.size());
        m_syntax.SetState(state);
        m_syntax.ColourChars(scratch.chars.data(), scratch.chars.size(), attrs.data());
        state = m_syntax.GetState();
        pos = scratch.next;
        // A state is recorded about every 4096 bytes of lines passed, so a later call nearby
        // resumes close by. exact is carried from where this walk began.
        if (pos - lastRecord >= 4096) {
            m_states.Add(pos, state, exact);
            lastRecord = pos;
        }
    }
    return state;
}
