// CViewer: the full-screen, read-only viewer of one file of any size. The
// screen is produced from byte positions only: the top position (the first
// byte of the first row shown) is a line start, or in wrapped text the start
// of a screen row inside a line, or any byte in hex mode. The text area
// covers the screen but its last two lines (the status line and the
// function-key bar). Lines, pieces of long lines and syntax states come from
// CLineStepper and CSyntaxStateStore, so no key costs time in proportion to
// the file size except Goto Line and a search.
#pragma once

#include "console/console.h"
#include "text/syntax_definition.h"
#include "text/text_decoder.h"
#include "viewer/byte_cache.h"
#include "viewer/line_stepper.h"
#include "viewer/syntax_state_store.h"
#include "viewer/view_file.h"
#include "viewer/view_line.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class CViewer {
public:
    explicit CViewer(CConsole& console);
    ~CViewer();
    CViewer(const CViewer&) = delete;
    CViewer& operator=(const CViewer&) = delete;

    // Opens the file and draws its first screen from startPosition (moved
    // to the start of its line). 0, or the errno value when it cannot be
    // opened (nothing is drawn then).
    [[nodiscard]] int Open(const Westring& fileName, int64_t startPosition = 0);
    // The key loop; returns the key that ended it: Esc, F3, F10, Alt+F4,
    // Alt+Up or Alt+Down (0 when no more input can come).
    TKeyCode Run();

    // Follow-mode wait between looks at the file, in milliseconds.
    static constexpr int kFollowInterval = 500;
    // How far above a far jump colouring starts when no state is cached
    // nearer (from the default state).
    static constexpr int64_t kSyntaxResync = 2 << 20;

    // What the screen shows, for callers and tests.
    int64_t Top() const { return m_top; }
    int64_t Bottom() const { return m_bottom; }
    int64_t FoundPosition() const { return m_found; }
    int64_t FileSize() const { return m_file.Size(); }
    bool HexMode() const { return m_hex; }
    bool Wrapping() const { return m_wrap; }
    int LeftColumn() const { return m_left; }
    bool Following() const { return m_follow; }
    const TTextEncoding& FileEncoding() const { return m_fileEncoding; }
    // The encoding text is shown in (a translation code page overrides the
    // file's own).
    TTextEncoding ShownEncoding() const;
    bool SyntaxActive() const { return m_syntax.Active(); }
    const Westring& FileName() const { return m_name; }

    // One key of the loop; false when it ends the viewer.
    bool HandleKey(TKeyCode key, const TMouseRecord& mouse);
    void Draw();

    // Commands behind the keys (the dialogs ask first).
    void LineDown(int count = 1);
    void LineUp(int count = 1);
    void PageDown();
    void PageUp();
    void GoHome();
    void GoEnd();
    void ToggleWrap();
    void ToggleHex();
    // False with the message shown when there are fewer lines / bytes.
    bool GotoLine(int64_t line);
    bool GotoOffset(int64_t offset);
    // Searches with the shared settings from the current hit (or the top).
    bool SearchAgain(bool reverseDirection);
    void SetEncoding(const TTextEncoding& encoding);
    void ReloadSyntax();
    // Looks at the file again: new size (and a reopened file when the name
    // now leads to a new one in follow mode); then End in follow mode.
    void Refresh(bool reopenReplaced);
    // One follow-mode tick: the same as a time-out with no key.
    void FollowTick();

private:
    int TextRows() const;
    // The configured tab width (at least 1).
    static int TabWidth();
    int Width() const;
    void Reset(int64_t startPosition);
    void SetUpEncoding(const TTextEncoding& wanted);
    void LayOutChanged();
    // Lines, by line start, decoded and laid out (a few kept).
    std::shared_ptr<const TViewLine> Line(int64_t start);
    std::shared_ptr<const TViewLine> LineContaining(int64_t pos);
    // The next line start and the end of the text of the line at start.
    void Bound(TViewLine& line, int64_t start);
    int64_t NextRow(int64_t row);
    int64_t PrevRow(int64_t row);
    int64_t RowStartOf(int64_t pos);
    int64_t EndTop();
    int64_t BottomFrom(int64_t top);
    // State of the highlighter at the start of the line at lineStart.
    TSyntaxState SyntaxStateAt(int64_t lineStart);
    void ShowHit(int64_t position, int64_t length);
    bool Search(bool reverse);
    void AskSearch(bool reverse);
    void AskGotoLine();
    void AskGotoOffset();
    void AskCodePage();
    void AskEncoding();
    void StartFollow();
    void DrawText();
    void DrawHex();
    void DrawStatus();
    void DrawKeyBar();
    void ApplyTranslation();
    bool CancelRequested();

    CConsole& m_console;
    Westring m_name;
    CViewFile m_file;
    CByteCache m_cache{m_file};
    std::unique_ptr<CLineStepper> m_stepper;
    TTextEncoding m_fileEncoding;
    int m_translation = 0; // code page of the translation, 0 when off
    std::unique_ptr<CTextDecoder> m_decoder;
    int64_t m_textStart = 0;
    int64_t m_top = 0;
    int64_t m_bottom = 0;
    int64_t m_found = -1;
    int64_t m_foundLength = 0;
    bool m_hex = false;
    bool m_wrap = true;
    int m_left = 0;
    bool m_follow = false;
    CSyntaxDefinition m_syntax;
    CSyntaxStateStore m_states;
    std::deque<std::shared_ptr<TViewLine>> m_lines; // most recent first
    std::u32string m_savedTitle;
    int m_savedCursor = 0;
    bool m_open = false;
};
