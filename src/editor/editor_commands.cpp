// The command keys of the editor: function keys, the clipboard keys, undo
// and redo, and the Alt letters of the dialogs.
#include "dialogs/help_viewer.h"
#include "editor/editor.h"
#include "foundation/options.h"

namespace {
// The help topic that F1 opens.
constexpr int kHelpTopic = 8;
} // namespace

// Returns true when the key was one of the command keys and has been handled, and false so that
// the caller can try other handlers. Control keys arrive as raw control codes, so each action also
// matches its Ctrl letter. The Alt letters are tested after the switch.
bool OXEditor::HandleCommandKey(TKeyCode key) {
    OXEditorBuffer& b = Buffer();
    switch (key) {
    case Key::F1:
        ShowHelp(kHelpTopic);
        return true;
    case Key::F2:
    case 0x13: // Ctrl+S
        (void)Save();
        return true;
    case Key::F3:
        (void)SaveAs();
        return true;
    case Key::F4:
    case Key::ShiftDel:
    case 0x18: // Ctrl+X
        Cut();
        return true;
    case Key::F5:
    case Key::CtrlIns:
    case 0x03: // Ctrl+C
        Copy();
        return true;
    case Key::F6:
    case Key::ShiftIns:
    case 0x16: // Ctrl+V
        Paste();
        return true;
    case Key::F7:
    case 0x06: // Ctrl+F
        Search(true, false);
        return true;
    case Key::ShiftFKey(7):
        Search(false, false);
        return true;
    case Key::AltFKey(7):
        Search(false, true);
        return true;
    case Key::F8:
    case 0x12: // Ctrl+R
        Replace();
        return true;
    case Key::Ins:
        m_settings.overstrike = !m_settings.overstrike;
        // The global copy keeps the overstrike mode in step with this editor's setting.
        EditorGlobals().overstrike = m_settings.overstrike;
        return true;
    case 0x01: // Ctrl+A
        // Ctrl+A marks everything from the first position to EndOfText as a stream block.
        b.Block() = TBlock{TTextPos{0, 0}, b.EndOfText(), true, false};
        m_lastWasHit = false;
        return true;
    case Key::AltBackspace:
    case 0x1A: // Ctrl+Z
        // The block is dropped before undo or redo changes the text it refers to; Edited then
        // moves the wanted column and the view to the new cursor.
        Unmark();
        (void)b.Undo();
        Edited();
        return true;
    case Key::AltShiftBackspace:
        Unmark();
        (void)b.Redo();
        Edited();
        return true;
    case 0x11: // Ctrl+Q
        // The next key is typed as it is; the status line shows a quote mark while this flag is
        // set.
        m_literalNext = true;
        return true;
    case 0x0C: // Ctrl+L
        // Setting -1 makes DrawText fetch the syntax state of the top line again on the next draw.
        m_topStateLine = -1;
        return true;
    case 0x07: // Ctrl+G
        AskGotoLine();
        return true;
    case Key::CtrlRightBracket:
        MatchBracket();
        return true;
    default:
        break;
    }
    if (key == Key::AltLetter('l') || key == Key::AltLetter('g')) {
        AskGotoLine();
    } else if (key == Key::AltLetter('e')) {
        AskEncoding();
    } else if (key == Key::AltLetter('c')) {
        AskCodePageList();
    } else if (key == Key::AltLetter('h')) {
        ReloadSyntax();
    } else if (key == Key::AltLetter('i')) {
        m_settings.autoIndent = !m_settings.autoIndent;
        // The new auto-indent setting is also written to the options.
        Options().AutoIndent = m_settings.autoIndent;
    } else if (key == Key::AltLetter('b')) {
        MatchBracket();
    } else {
        return false;
    }
    return true;
}
