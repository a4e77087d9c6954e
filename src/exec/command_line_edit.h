// CCommandLineEdit: the text typed on the command line under the panels and
// its editing keys. While the line holds text, Left, Right, Home, End,
// Ctrl+Left, Ctrl+Right, Backspace, Ctrl+Backspace, Del and Esc edit it;
// on an empty line they are left to the panels. Ctrl+E and Ctrl+X step
// back and forth through the command history (newest first), keeping what
// was typed before the first step.
#pragma once

#include "console/key_codes.h"

#include <string>
#include <vector>

class CCommandLineEdit {
public:
    const std::wstring& Text() const { return m_text; }
    int Cursor() const { return m_cursor; }
    bool Empty() const { return m_text.empty(); }
    void SetText(std::wstring text);
    void Clear() { SetText({}); }
    void Insert(std::wstring_view text);

    // An editing key; false when the key is not the line's (or the line is
    // empty and the key belongs to the panels).
    bool HandleKey(TKeyCode code);
    // Ctrl+E (step -1, older) and Ctrl+X (step +1, newer); history is oldest
    // first. False when there is nowhere to go.
    bool StepHistory(const std::vector<std::wstring>& history, int step);

    // What shows in a field of `width` cells after the prompt: the first
    // character shown and the cursor's cell.
    void View(int width, int& first, int& cursorCell) const;

private:
    int WordLeft() const;
    int WordRight() const;

    std::wstring m_text;
    int m_cursor = 0;
    int m_scroll = 0;
    int m_historyIndex = -1; // -1: not browsing
    std::wstring m_typed;    // the text before browsing began
};
