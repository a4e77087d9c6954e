// The help viewer: a framed window titled "Help" with the program's name and
// version on its bottom frame, one topic's text, the footer
// "F7=Search  SF7=Search Again  Esc=Exit", scrolling keys and a
// case-insensitive search. Without help text it shows "Help not loaded".
#pragma once

#include "dialogs/help_text.h"

#include <string>
#include <vector>

class Win;

class CHelpViewer {
public:
    // text may be null (nothing loaded); a missing topic shows the first one.
    CHelpViewer(const CHelpText* text, int topic);
    // Runs until Esc or F10 (or until no more input can come).
    void Run();

    // For tests and callers that drive the search themselves.
    int TopLine() const { return m_top; }
    int FoundLine() const { return m_foundLine; }
    // Search for the next match after the last one (or from the top line).
    bool SearchNext(const std::u32string& needle);

private:
    void Draw(Win& win);
    void Scroll(int delta);
    bool PromptSearch();
    int PageRows() const { return m_rows; }

    std::vector<std::u32string> m_lines; // title, blank, the topic text
    bool m_loaded;
    int m_top = 0;
    int m_rows = 1;
    int m_foundLine = -1;
    int m_foundColumn = -1;
    std::u32string m_needle;
};

// Load the help file and show one topic (F1 everywhere).
void ShowHelp(int topic);
