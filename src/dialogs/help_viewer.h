// The help viewer: a framed window titled "Help" with the program's name and
// version on its bottom frame, one topic's text, the footer
// "F7=Search  SF7=Search Again  Esc=Exit", scrolling keys and a
// case-insensitive search that goes on through the following topics. Lines
// that begin (after blanks) with the number of an existing topic are links:
// Tab and Shift+Tab pick one, Enter opens it, Backspace goes back. Without
// help text it shows "Help not loaded".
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
    int CurrentTopic() const { return m_topic; }
    // Search for the next match after the last one (or from the top line).
    bool SearchNext(const std::u32string& needle);

private:
    void ShowTopic(const THelpTopic* topic);
    bool FindFrom(int line, int column);
    void OpenTopic(int number);
    void GoBack();
    void MoveLink(int direction);
    int LinkTarget(int line) const;
    void Draw(Win& win);
    void Scroll(int delta);
    bool PromptSearch();
    int PageRows() const { return m_rows; }

    std::vector<std::u32string> m_lines; // title, blank, the topic text
    const CHelpText* m_text = nullptr;
    int m_topic = -1;
    std::vector<int> m_back; // topics left through a link or a search
    int m_link = -1;         // line of the chosen link, -1 for none
    bool m_loaded;
    int m_top = 0;
    int m_rows = 1;
    int m_foundLine = -1;
    int m_foundColumn = -1;
    std::u32string m_needle;
};

// Load the help file and show one topic (F1 everywhere).
void ShowHelp(int topic);
