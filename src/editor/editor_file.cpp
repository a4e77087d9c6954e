// Saving (F2), Save As (F3) with the encoding to save in, the questions
// saving asks, and changing the encoding the file is read in (Alt+E, the
// code page list of Alt+C), which reads the file again.
#include "console/colours.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/wide_text.h"
#include "editor/editor.h"
#include "editor/file_status.h"
#include "foundation/estring.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "text/code_page.h"
#include "text/format_dialog.h"
#include "viewer/field_dialog.h"
#include "viewer/viewer_settings.h"

namespace {

// History list used by the name field of Save As.
constexpr int kSaveAsHistory = 10;

// True only when the message box returns 'y'.
bool Yes(const char* question, const Westring& name) {
    return MessageBox(Westring(question), name, kMbOkCancel) == 'y';
}

// A name typed in Save As: relative to the directory of the file edited.
Westring AbsoluteName(const Westring& typed, const Westring& current) {
    // An absolute name is used as it is. Otherwise it is placed in the directory of the current
    // file: current "/src/a.txt" and typed "b.txt" give "/src/b.txt". A current name with no slash
    // leaves the typed name unchanged.
    if (typed.IsEmpty() || typed.At(0) == L'/') return typed;
    const std::string path = current.ToUtf8().Text();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return typed;
    std::string dir = path.substr(0, slash + 1);
    Westring out;
    out.FromUtf8(dir.c_str());
    out.Append(typed);
    return out;
}

} // namespace

// These three methods answer the questions of CEditorDocument::Save through message boxes.
bool OXEditor::OverrideReadOnly() {
    return Yes("File is Read Only, override?", m_doc.Name());
}

bool OXEditor::OverwriteChanged() {
    return Yes("File has been modified since it was loaded. Overwrite anyway?", m_doc.Name());
}

bool OXEditor::OverwriteOther(const Westring& name) {
    return Yes("File already exists. Overwrite?", name);
}

void OXEditor::BeforeWrite() {
    const uint8_t attr = ColourOf(ColourClass::Messages);
    // The box stays on screen until Save or SaveAs resets m_savingBox after m_doc.Save returns.
    m_savingBox = std::make_unique<Win>(m_console, -1, -3, 17, 3, attr, attr);
    m_savingBox->WriteText(2, 0, "Saving File", attr);
}

// A declined question returns false with no message; failures show the errno of the step that
// failed.
bool OXEditor::Save() {
    const TSaveResult r = m_doc.Save(*this);
    m_savingBox.reset();
    if (r.saved) return true;
    if (r.failedAt == SaveStep::ClearReadOnly) Error("Error clearing Read Only flag: ", r.error);
    if (r.failedAt == SaveStep::Write) Error("Error writing text file: ", r.error);
    return false;
}

// The dialog is rebuilt on every pass so the encoding line shows the latest choice. StoreAll runs
// before the Encoding button is handled, so the typed name survives the rebuild. Answer 27 or 0
// gives up, 13 saves, and any other answer shows the dialog again.
bool OXEditor::SaveAs() {
    Westring name = m_doc.Name();
    TTextEncoding encoding = Buffer().Encoding();
    constexpr int kEncodingButton = 0x100;
    for (;;) {
        Dialog dialog(-1, -3, 70, 8);
        dialog.SetTitle(-1, " Save As ");
        dialog.Add<StaticText>(2, 0, std::string_view("Save file as:"));
        dialog.Add<StringField>(2, 1, Group::Start, &name, 64, 4096, FieldHistory(kSaveAsHistory));
        const std::string shown =
            "Encoding: " + EncodingName(encoding) + (encoding.bom ? " (Byte Order Mark)" : "");
        dialog.Add<StaticText>(2, 3, std::string_view(shown));
        dialog.Add<PushButton>(17, 5, Group::Start, 13, "_OK");
        dialog.Add<PushButton>(25, 5, Group::Join, 27, "Cancel");
        dialog.Add<PushButton>(37, 5, Group::Join, kEncodingButton, "_Encoding");
        dialog.SetFocusTo(1);
        const int answer = dialog.Run();
        if (answer == 27 || answer == 0) return false;
        dialog.StoreAll();
        if (answer == kEncodingButton) {
            (void)SelectFormat("Select File Encoding", encoding);
            continue;
        }
        if (answer == 13) break;
    }
    if (name.IsEmpty()) return false;
    Histories().AddField(name, kSaveAsHistory, true);
    const Westring target = AbsoluteName(name, m_doc.Name());
    // The old encoding is kept so that a failed save puts it back on the buffer.
    const TTextEncoding before = Buffer().Encoding();
    m_doc.SetSaveEncoding(encoding);
    const TSaveResult r = m_doc.Save(*this, &target);
    m_savingBox.reset();
    if (!r.saved) {
        if (!(before == encoding)) Buffer().SetEncoding(before);
        if (r.failedAt == SaveStep::ClearReadOnly)
            Error("Error clearing Read Only flag: ", r.error);
        if (r.failedAt == SaveStep::Write) Error("Error writing text file: ", r.error);
        return false;
    }
    // The title and the syntax colouring follow the new name.
    m_console.SetTitle(U"OX/L: " + ToU32(m_doc.Name()));
    ReloadSyntax();
    return true;
}

// Nothing happens for the same encoding. When only the byte order mark differs, or no file exists
// on disk, the encoding is only set for saving, and Detect is ignored there. Otherwise the file is
// read again, and discarding unsaved changes must be confirmed first.
void OXEditor::ChangeEncoding(const TTextEncoding& encoding) {
    const TTextEncoding current = Buffer().Encoding();
    if (encoding == current) return;
    // Only the mark differs, or there is no file yet: nothing to read again,
    // the text is saved in the new way.
    const bool sameText =
        encoding.format == current.format && encoding.codePage == current.codePage;
    if (!m_doc.Stamp().exists || sameText) {
        if (encoding.format == TextFormat::Detect) return;
        m_doc.SetSaveEncoding(encoding);
        return;
    }
    if (m_doc.Modified()) {
        Dialog dialog(-1, -3, 48, 5, ColourOf(ColourClass::Errors));
        dialog.SetTitle(-1, " Code Page Change ");
        dialog.Add<StaticText>(3, 0, std::string_view("File must be re-loaded, discard changes?"));
        dialog.Add<PushButton>(14, 2, Group::Start, 13, "_OK");
        dialog.Add<PushButton>(22, 2, Group::Join, 27, "Cancel");
        // Any answer other than 27 goes on and discards the changes.
        if (dialog.Run() == 27) return;
    }
    int err;
    {
        const uint8_t attr = ColourOf(ColourClass::Messages);
        Win box(m_console, -1, -3, 17, 3, attr, attr);
        box.WriteText(2, 0, "Reading File", attr);
        err = m_doc.Reload(encoding);
    }
    if (err != 0) {
        Error("Unable to open: ", err);
        return;
    }
    m_topStateLine = -1;
    m_syntaxLines.Changed(0);
    Unmark();
    EnsureCursorVisible();
    Draw();
    ShowWarnings();
}

void OXEditor::AskEncoding() {
    TTextEncoding encoding = Buffer().Encoding();
    if (!SelectFormat("Select File Encoding", encoding)) return;
    ChangeEncoding(encoding);
}

void OXEditor::AskCodePageList() {
    Westring list(Options().TranslateCP.Text());
    if (!AskField(" Code Page Translation ", "Code Page List:", 12, 64, kGotoHistory, list)) return;
    const std::string text = list.ToUtf8().Text();
    Options().TranslateCP = Estring(text.c_str());
    // The same list again moves on to its next entry; after the last one
    // the file is read as it was detected.
    m_translation = NextTranslationIndex(text, m_translationList, m_translation);
    m_translationList = text;
    if (m_translation < 0) {
        ChangeEncoding(TTextEncoding{});
        return;
    }
    // The index picks a code page from the list as it was just entered.
    const int page = ParseCodePageList(text)[static_cast<size_t>(m_translation)];
    if (page <= 0 || !CCodePageTable::Get(page)) {
        Message("Invalid code page", kMbOk);
        // An invalid entry leaves the index at -1, as after the last entry.
        m_translation = -1;
        return;
    }
    ChangeEncoding(TTextEncoding{TextFormat::CodePage, page, false});
}

void OXEditor::ReloadSyntax() {
    m_syntax.SetBaseColour(ColourOf(ColourClass::FileViewer));
    m_syntax.Load(m_doc.Name(), SyntaxFilePath());
    m_topStateLine = -1;
    m_syntaxLines.Changed(0);
}
