// CTerminal: the terminal state of the emulation, fed by CTermParser and
// drawing into an ITermGrid. It keeps the cursor (with xterm's deferred wrap
// at the right margin), the pen (colours, bold, underline, reverse), the
// scroll region, the saved cursor, the modes (insert, application cursor keys
// and keypad, cursor visible, auto-wrap, origin, bracketed paste, mouse
// reporting, which is consumed), the G0/G1 character sets with the line
// drawing set, and the alternate screen with the saved main screen.
// Lines that scroll off the top of a whole-screen region on the main screen
// go to the scroll-back sink when one is set. Answers to status requests go
// to the reply sink (the child's input).
#pragma once

#include "console/cell.h"
#include "exec/term_grid.h"
#include "exec/term_parser.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CTerminal : private ITermParserSink {
public:
    using TScrollbackSink = std::function<void(const TCell* line, int columns)>;
    using TReplySink = std::function<void(std::string_view bytes)>;

    // defaultAttr is the console's command-line colour: SGR 0 returns to it.
    CTerminal(ITermGrid& grid, uint8_t defaultAttr);

    // Null: nothing is recorded (ConsoleScrollback off).
    void SetScrollbackSink(TScrollbackSink sink) { m_scrollback = std::move(sink); }
    void SetReplySink(TReplySink sink) { m_reply = std::move(sink); }
    // Where output starts (the console cursor when the child starts).
    void SetCursorPosition(int column, int line);

    // Interprets a chunk of output, then flushes the grid.
    void Feed(std::string_view bytes);
    // The child has ended: a full-screen program that left the alternate
    // screen switched on gets the main screen back.
    void Finish();

    int CursorColumn() const { return m_col; }
    int CursorLine() const { return m_row; }
    uint8_t Attribute() const { return m_attr; }
    bool ApplicationCursorKeys() const { return m_appCursor; }
    bool ApplicationKeypad() const { return m_appKeypad; }
    bool BracketedPaste() const { return m_bracketedPaste; }
    bool InsertMode() const { return m_insert; }
    bool CursorVisible() const { return m_cursorVisible; }
    bool AlternateScreen() const { return m_alternate; }
    int ScrollTop() const { return m_top; }
    int ScrollBottom() const { return m_bottom; }

private:
    struct TSavedCursor {
        int col = 0, row = 0;
        int fg = 7, bg = 0;
        bool bold = false, underline = false, reverse = false;
        bool origin = false;
        char g[2] = {'B', 'B'};
        int gl = 0;
    };

    // ITermParserSink
    void Print(const char32_t* text, int count) override;
    void Control(char32_t c) override;
    void Escape(char intermediate, char final) override;
    void ControlSequence(const TCsi& csi) override;

    // terminal.cpp: text, controls, cursor, scrolling
    void PutRun(const TCell* cells, int count);
    void PutWide(char32_t ch);
    void InsertBlanks(int count);
    void DeleteChars(int count);
    void LineFeed();
    void ReverseIndex();
    void ScrollRegionUp(int count);
    void MoveTo(int col, int row); // clamps, clears the pending wrap
    void SaveCursor(TSavedCursor& to) const;
    void RestoreCursor(const TSavedCursor& from);
    TCell Blank() const { return TCell{U' ', m_attr}; }
    void UpdateCursor();
    void Reply(std::string_view bytes);
    // terminal_csi.cpp
    void EraseInDisplay(int mode);
    void EraseInLine(int mode);
    void CursorSequence(const TCsi& csi);
    void EditSequence(const TCsi& csi);
    void StatusRequest(const TCsi& csi);
    void SetScrollRegion(const TCsi& csi);
    // terminal_modes.cpp
    void SetModes(const TCsi& csi, bool on);
    void SetPrivateMode(int mode, bool on);
    void EnterAlternate(bool clear);
    void LeaveAlternate();
    void SoftReset();
    void FullReset();
    // terminal_sgr.cpp
    void SelectGraphicRendition(const TCsi& csi);
    void UpdateAttr();

    ITermGrid& m_grid;
    CTermParser m_parser;
    TScrollbackSink m_scrollback;
    TReplySink m_reply;
    int m_cols;
    int m_lines;

    int m_col = 0;
    int m_row = 0;
    bool m_wrapPending = false;
    uint8_t m_defaultAttr;
    int m_fg, m_bg;
    bool m_bold = false, m_underline = false, m_reverse = false;
    uint8_t m_attr;
    int m_top = 0;
    int m_bottom;
    TSavedCursor m_saved;
    TSavedCursor m_savedAlternate; // mode 1049
    bool m_appCursor = false;
    bool m_appKeypad = false;
    bool m_insert = false;
    bool m_cursorVisible = true;
    bool m_autowrap = true;
    bool m_origin = false;
    bool m_bracketedPaste = false;
    char m_g[2] = {'B', 'B'};
    int m_gl = 0;
    char32_t m_lastPrinted = 0;
    bool m_alternate = false;
    std::vector<TCell> m_mainScreen;
};
