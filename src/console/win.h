// Win: a rectangle of the console that saves the cells it covers (shadow
// included) when shown and writes them back when destroyed, with an optional
// double-line frame and shadow. Output uses coordinates relative to the
// interior. Windows must be destroyed in the reverse order of creation.
#pragma once

#include "console/cell.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CConsole;

enum class WinShadow { Allow, None };

class Win {
public:
    // x >= 0: rightOrWidth is the right column; x < 0: it is the width and the
    // window is centred. y >= 0: bottomOrHeight is the bottom line; y < 0: it
    // is the height and top = (lines - height) / -y. fillColour < 0: interior
    // left as is; frameColour < 0: no frame.
    Win(int x, int y, int rightOrWidth, int bottomOrHeight, int fillColour, int frameColour,
        WinShadow shadow = WinShadow::Allow);
    Win(CConsole& console, int x, int y, int rightOrWidth, int bottomOrHeight, int fillColour,
        int frameColour, WinShadow shadow = WinShadow::Allow);
    virtual ~Win();
    Win(const Win&) = delete;
    Win& operator=(const Win&) = delete;

    void WriteText(int x, int y, std::string_view text, uint8_t attr);
    void WriteWide(int x, int y, std::u32string_view text, uint8_t attr);
    void WriteCells(int x, int y, const TCell* cells);
    void WriteNext(std::string_view text, uint8_t attr);
    void WriteNextWide(std::u32string_view text, uint8_t attr);
    void ClearToEnd(uint8_t attr);
    void Clear();
    // count > 0 moves up, count <= 0 moves down by -count.
    void Scroll(int x, int y, int width, int height, int count);
    // Centred on interior line `line` (-1 = top frame line) in the window colour.
    void SetTitle(int line, std::string_view text);
    void SetTitleWide(int line, std::u32string_view text);
    void Hide(bool hide);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    int OriginX() const { return m_originX; }
    int OriginY() const { return m_originY; }
    int InteriorWidth() const;
    int InteriorHeight() const;
    int WriteX() const { return m_writeX; }
    int WriteY() const { return m_writeY; }
    uint8_t Colour() const { return m_colour; }
    bool HasShadow() const { return m_shadow; }
    bool Framed() const { return m_framed; }
    bool Hidden() const { return m_hidden; }
    CConsole& Console() const { return m_console; }

private:
    void Build(int x, int y, int rightOrWidth, int bottomOrHeight, int fillColour, int frameColour,
               WinShadow shadow);
    void DrawShadow();
    void DrawFrame(uint8_t attr);
    TCellRect SavedRect() const;

    CConsole& m_console;
    std::vector<TCell> m_saved;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int m_originX = 0, m_originY = 0;
    int m_writeX = 0, m_writeY = 0;
    uint8_t m_colour = 7;
    bool m_shadow = false;
    bool m_framed = false;
    bool m_hidden = false;
};

// Attribute of a cell under a shadow: black background, dark foreground.
uint8_t ShadowAttr(uint8_t attr);
