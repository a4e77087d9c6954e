// OXEditor: the full-screen editor over one CEditorDocument. The text area
// covers the screen but its last two lines: the status line ("Edit: ",
// the name, line-end letter, auto indent, modified and literal marks, line,
// column, the character under the cursor, the encoding) and the
// function-key bar. Keys move the cursor, mark blocks (Shift with the
// cursor keys for a stream, Alt with them for a column block), edit, and
// run the commands: save, save as, cut/copy/paste with the desktop
// clipboard, search and replace, bracket matching, goto line, bookmarks,
// undo and redo, the encoding, the editor menu (F9).
#pragma once

#include "console/console.h"
#include "console/win.h"
#include "editor/edit_commands.h"
#include "editor/editor_document.h"
#include "editor/syntax_lines.h"
#include "text/syntax_definition.h"

#include <memory>
#include <optional>
#include <string>

// What all editors of a run share: overstrike mode (toggled by Ins) and
// auto indent (the AutoIndent setting, toggled from the menu), taken from
// the configuration when the first editor opens.
struct TEditorGlobals {
    bool initialised = false;
    bool overstrike = false;
};
TEditorGlobals& EditorGlobals();

class OXEditor : private IEditorQuestions {
public:
    explicit OXEditor(CConsole& console);
    ~OXEditor() override;
    OXEditor(const OXEditor&) = delete;
    OXEditor& operator=(const OXEditor&) = delete;

    // Opens the file (asking "File does not exist, Create?" for a missing
    // one, reporting what cannot be read) and draws it; startLine (from 1)
    // puts the cursor on that line. False when the editor is not entered.
    bool Open(const Westring& fileName, const TTextEncoding& encoding = {}, int startLine = 0);
    // The key loop, until the user leaves; the file's status is stored.
    void Run();

    // One key; false when it leaves the editor.
    bool HandleKey(TKeyCode key, const TMouseRecord& mouse);
    void Draw();

    CEditorDocument& Document() { return m_doc; }
    OXEditorBuffer& Buffer() { return m_doc.Buffer(); }
    bool Overstrike() const { return m_settings.overstrike; }

    // Commands (dialogs first where they have one).
    bool Save();
    bool SaveAs();
    // F10: asks about unsaved changes; true when the editor may close.
    bool Leave();
    void Copy();
    void Cut();
    void Paste();
    void Search(bool ask, bool reverseDirection);
    void Replace();
    void GotoLine(int line); // from 1
    void MatchBracket();
    void ChangeEncoding(const TTextEncoding& encoding);

private:
    // IEditorQuestions
    bool OverrideReadOnly() override;
    bool OverwriteChanged() override;
    bool OverwriteOther(const Westring& name) override;
    void BeforeWrite() override;

    int TextRows() const;
    int Width() const;
    int TabWidth() const;
    TEditSettings& Settings();

    // Moving and marking.
    enum class Marking { None, Stream, Column };
    void MoveTo(TTextPos pos, Marking marking, bool keepColumn = false);
    bool HandleMove(TKeyCode key);
    void MoveVertically(int lines, Marking marking);
    void ColumnMark(int dLine, int dColumn);
    void SmartHome(Marking marking);
    void ScrollView(int lines);
    void EnsureCursorVisible();
    void Unmark();
    void SelectWordAt(TTextPos pos);
    void HandleMouse(const TMouseRecord& mouse);
    TTextPos PositionAt(int column, int row) const;

    // Editing.
    bool HandleEditKey(TKeyCode key, const TMouseRecord& mouse);
    void TypeCharacter(char32_t c);
    void Edited();
    void Bookmark(int slot, bool set);
    bool HandleBookmarkKey(TKeyCode key, const TMouseRecord& mouse);

    // Dialogs.
    bool HandleCommandKey(TKeyCode key);
    void AskGotoLine();
    void AskEncoding();
    void AskCodePageList();
    void ReloadSyntax();
    // The editor menu; the key of the chosen item, 0 for none.
    TKeyCode ShowMenu();
    bool AskSearch(bool replace);
    // One search from the cursor in the shared direction; shows the hit.
    std::optional<TRegion> FindNext(bool reverse, bool fromHit);
    void ShowHit(const TRegion& hit);
    int AskFoundAction();
    void ShowWarnings();
    void Message(const std::string& text, uint8_t flags);
    void Error(const std::string& text, int err);
    bool CancelRequested();

    // Drawing.
    // Caches of syntax states learn which lines changed.
    void SyncChanges();
    void DrawText();
    void DrawStatus();
    void DrawKeyBar();
    void PlaceCursor();
    std::u32string StatusText() const;

    CConsole& m_console;
    CEditorDocument m_doc;
    TEditSettings m_settings;
    CEditCommands m_edits{m_doc.Buffer(), m_settings};
    CSyntaxDefinition m_syntax;
    CSyntaxLines m_syntaxLines{m_syntax, m_doc.Buffer()};
    TSyntaxState m_topState;
    int m_topStateLine = -1;
    TTextPos m_anchor;          // where marking started
    int m_markColumn = 0;       // display column of a column block's moving corner
    bool m_literalNext = false; // the next key goes in as a character
    bool m_lastWasHit = false;  // the block is the last search hit
    bool m_dragging = false;
    std::u32string m_clipText;        // what this editor put on the clipboard
    bool m_clipColumn = false;        // ... as a column block
    std::unique_ptr<Win> m_savingBox; // "Saving File" while the file is written
    int m_translation = -1;           // entry of the code page list in use
    std::string m_translationList;
    std::u32string m_savedTitle;
    int m_savedCursor = 15;
    bool m_open = false;
};

// Edit (the file, the encoding chosen or Detect, the line to start on):
// opens the editor, runs it and returns when the user leaves. False when
// the file could not be opened.
bool Edit(const Westring& fileName, const TTextEncoding& encoding = {}, int startLine = 0);
