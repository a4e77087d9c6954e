// The help text: numbered topics read from a help file (ox.oxh). The file is
// UTF-8 text; a line "@topic N Title" starts topic N, the lines up to the
// next such line are its text, and lines starting with '#' before the first
// topic are comments. Topic numbers are unique (a repeated number keeps the
// first topic). Trailing blank lines of a topic are dropped.
#pragma once

#include <map>
#include <string>
#include <vector>

struct THelpTopic {
    int number = 0;
    std::u32string title;
    std::vector<std::u32string> lines;
};

class CHelpText {
public:
    // False when the file cannot be read or holds no topic.
    [[nodiscard]] bool Load(const std::string& path);
    // Parse text already in memory; false when it holds no topic.
    [[nodiscard]] bool Parse(const std::string& utf8);
    // The topic, or null.
    const THelpTopic* Topic(int number) const;
    // The lowest-numbered topic (the contents), or null when empty.
    const THelpTopic* FirstTopic() const;
    // The topic after number in number order, wrapping to the first.
    const THelpTopic* NextTopic(int number) const;
    bool Empty() const { return m_topics.empty(); }
    int TopicCount() const { return static_cast<int>(m_topics.size()); }

private:
    std::map<int, THelpTopic> m_topics;
};

// Where the help file is: an explicit choice (SetHelpFilePath) wins; then
// "<stem>.oxh" beside the program, then in /usr/local/share/oxnav/.
// Empty when none exists.
std::string FindHelpFile(const std::string& stem = "ox");
void SetHelpFilePath(const std::string& path);
