/*
 * Implements the editor's life cycle on one file. The constructor takes its settings from Options
 * and the shared globals. Open loads or creates the document and sets the title and syntax
 * colouring. Run feeds keys to HandleKey until it returns false, then stores the view and the file
 * status. HandleKey tries the special keys first, then the bookmark, movement, command and editing
 * handlers in that order. Edit runs the whole sequence and puts back the screen the editor
 * covered.
 */
#include "editor/editor.h"

#include "console/colours.h"
#include "console/win.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/wide_text.h"
#include "editor/file_status.h"
#include "foundation/estring.h"
#include "foundation/options.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

// A function-local static, so every editor of the run shares one instance, built on first use.
TEditorGlobals& EditorGlobals() {
    static TEditorGlobals globals;
    return globals;
}

OXEditor::OXEditor(CConsole& console) : m_console(console) {
    TEditorGlobals& g = EditorGlobals();
    // Only the first editor reads OverStrike from the configuration; later editors take the value
    // Ins last left in the globals.
    if (!g.initialised) {
        g.overstrike = Options().OverStrike;
        g.initialised = true;
    }
    m_settings.overstrike = g.overstrike;
    m_settings.autoIndent = Options().AutoIndent;
    // Tab width kept in 1..8 (12 gives 8, 0 gives 1); indent width is at least 1.
    m_settings.tabWidth = std::clamp(Options().TabWidth, 1, 8);
    m_settings.indentWidth = std::max(1, Options().IndentWidth);
}

OXEditor::~OXEditor() {
    // m_open and m_savedTitle are set only when Open succeeds, so a failed Open leaves the console
    // title alone.
    if (m_open) m_console.SetTitle(m_savedTitle);
}

TEditSettings& OXEditor::Settings() {
    return m_settings;
}

int OXEditor::TextRows() const {
    // Two lines are kept for the status line and key bar, but at least one text row remains, e.g.
    // 2 console lines give 1.
    return std::max(1, m_console.Lines() - 2);
}

int OXEditor::Width() const {
    return std::max(1, m_console.Columns());
}

int OXEditor::TabWidth() const {
    return m_settings.tabWidth;
}

void OXEditor::Message(const std::string& text, uint8_t flags) {
    MessageBox(Westring(text.c_str()), Westring(), flags);
}

void OXEditor::Error(const std::string& text, int err) {
    MessageBox(Westring((text + Estring::ErrorText(err).Text()).c_str()), m_doc.Name(), kMbOk);
}

bool OXEditor::Open(const Westring& fileName, const TTextEncoding& encoding, int startLine) {
    const std::string path = fileName.ToUtf8().Text();
    struct stat st {};
    // Only ENOENT counts as a missing file; any other stat failure goes on to Load, which reports
    // it.
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        if (MessageBox(Westring("File does not exist, Create?"), fileName, kMbOkCancel) != 'y')
            return false;
        m_doc.StartNew(fileName, encoding);
    } else {
        int err;
        {
            const uint8_t attr = ColourOf(ColourClass::Messages);
            // The box lives in this scope, so "Reading File" is gone before any error box appears.
            Win box(m_console, -1, -3, 17, 3, attr, attr);
            box.WriteText(2, 0, "Reading File", attr);
            err = m_doc.Load(fileName, encoding);
        }
        if (err == ENOMEM) {
            MessageBox(Westring("out of memory"), fileName, kMbOk);
            return false;
        }
        if (err != 0) {
            MessageBox(Westring((std::string("Unable to open: ") + path).c_str()),
                       Westring(Estring::ErrorText(err).Text()), kMbOk);
            return false;
        }
    }
    // Title and m_open are set only once opening can no longer fail.
    m_savedTitle = m_console.Title();
    m_open = true;
    m_console.SetTitle(U"OX/L: " + ToU32(fileName));
    m_syntax.SetBaseColour(ColourOf(ColourClass::FileViewer));
    m_syntax.Load(fileName, SyntaxFilePath());
    // -1 marks the cached top syntax state as unknown, so the next draw recomputes it.
    m_topStateLine = -1;
    if (startLine > 0) {
        Buffer().SetCursor(TTextPos{startLine - 1, 0});
        Buffer().View().topLine = std::max(0, Buffer().Cursor().line - TextRows() / 2);
    }
    EnsureCursorVisible();
    Draw();
    // The encoding warning comes after the first draw, so it appears over the text.
    ShowWarnings();
    return true;
}

void OXEditor::ShowWarnings() {
    const int bad = m_doc.UndecodableLines();
    if (bad <= 0) return;
    const std::string text = "Warning: Invalid encoding found on " + std::to_string(bad) +
                             " lines. Saving this file will cause corruption";
    Message(text, kMbOk);
}

void OXEditor::Run() {
    m_savedCursor = m_console.CursorSize();
    Draw();
    for (;;) {
        TMouseRecord mouse;
        const TKeyCode key = m_console.GetKey(&mouse, -1);
        if (key == 0) {
            // Without a window nothing more can come: do not wait for ever.
            if (!m_console.Frontend().CanDeliverEvents() && !m_console.IsKeyPending()) break;
            continue;
        }
        if (!HandleKey(key, mouse)) break;
        Draw();
    }
    // cursorRow is stored relative to the top line so Remember keeps the cursor's screen row.
    m_doc.Buffer().View().cursorRow = m_doc.Buffer().Cursor().line - m_doc.Buffer().View().topLine;
    m_doc.Remember();
    (void)FileStatuses().Save();
    m_console.SetCursorSize(m_savedCursor);
}

bool OXEditor::HandleKey(TKeyCode key, const TMouseRecord& mouse) {
    if (key == Key::ModifierChange) return true;
    if (key == Key::Notify) {
        m_topStateLine = -1;
        return true;
    }
    // The literal flag is used up by whatever key comes next; only plain keys below Key::Extended
    // are inserted, other keys get their normal meaning.
    if (m_literalNext) {
        m_literalNext = false;
        if (key > 0 && key < Key::Extended) {
            TypeCharacter(static_cast<char32_t>(key));
            return true;
        }
    }
    if (key == Key::Mouse) {
        HandleMouse(mouse);
        return true;
    }
    // Leave returns true when the editor may close, so its negation ends the key loop.
    if (key == Key::F10) return !Leave();
    if (key == Key::F9) {
        const TKeyCode chosen = ShowMenu();
        // The menu's chosen key is handled as if typed; 0 means nothing was chosen and editing
        // goes on.
        return chosen == 0 || HandleKey(chosen, TMouseRecord{});
    }
    if (key == Key::Esc) {
        // Esc first drops a marked block; only with no block does it leave like F10.
        if (Buffer().Block().marked) {
            Unmark();
            return true;
        }
        return !Leave();
    }
    // Each handler claims its keys in this order; whatever none claims goes to the editing
    // handler, and the editor stays open.
    if (HandleBookmarkKey(key, mouse)) return true;
    if (HandleMove(key)) return true;
    if (HandleCommandKey(key)) return true;
    HandleEditKey(key, mouse);
    return true;
}

bool OXEditor::Leave() {
    if (!Buffer().Modified()) return true;
    Dialog dialog(-1, -3, 40, 5, ColourOf(ColourClass::Errors));
    dialog.Add<StaticText>(6, 0, std::string_view("There are unsaved changes"));
    dialog.Add<PushButton>(3, 2, Group::Start, 's', "_Save");
    dialog.Add<PushButton>(13, 2, Group::Join, 'd', "_Discard");
    dialog.Add<PushButton>(26, 2, Group::Join, 'e', "_Edit");
    const int answer = dialog.Run();
    // Saving decides: a failed save keeps the editor open; Edit, Esc or any other answer returns
    // to editing.
    if (answer == 's') return Save();
    if (answer == 'd') return true;
    return false;
}

bool Edit(const Westring& fileName, const TTextEncoding& encoding, int startLine) {
    CConsole& console = Console();
    // What the editor covers comes back when it closes.
    Win saved(console, 0, 0, console.Columns() - 1, console.Lines() - 1, -1, -1, WinShadow::None);
    OXEditor editor(console);
    // On either return the saved window is destroyed, restoring what was under the editor.
    if (!editor.Open(fileName, encoding, startLine)) return false;
    editor.Run();
    return true;
}
