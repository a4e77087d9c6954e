/*
 * Reads help text made of "@topic N title" lines, each followed by that topic's lines, and keeps
 * the topics in a map ordered by number. Text before the first topic line, and under a repeated
 * number, is dropped. FindHelpFile locates the file: a path set with SetHelpFilePath, otherwise
 * one next to the running executable, otherwise one in a shared directory.
 */
#include "dialogs/help_text.h"

#include "console/text_convert.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
std::string& ChosenHelpFile() {
    static std::string path;
    return path;
}

bool Readable(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

std::string ProgramDirectory() {
    char buffer[4096];
    // readlink does not add a terminator, so the length is taken from n. A failed call gives an
    // empty directory.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}
} // namespace

bool CHelpText::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

bool CHelpText::Parse(const std::string& utf8) {
    m_topics.clear();
    THelpTopic* current = nullptr;
    std::istringstream in(utf8);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind at position 0 tests whether the line starts with the prefix.
        if (line.rfind("@topic ", 0) == 0) {
            char* end = nullptr;
            const long number = std::strtol(line.c_str() + 7, &end, 10);
            // Such a line is skipped entirely rather than added to the current topic's text.
            if (end == line.c_str() + 7) continue; // no number: not a topic line
            std::string title(end);
            title.erase(0, title.find_first_not_of(' '));
            auto [it, inserted] = m_topics.try_emplace(static_cast<int>(number));
            // A repeated number keeps its first topic. current becomes null, so the lines that
            // follow are discarded until the next topic line.
            current = inserted ? &it->second : nullptr;
            if (current) {
                current->number = static_cast<int>(number);
                current->title = Utf8ToU32(title);
            }
            continue;
        }
        if (current) current->lines.push_back(Utf8ToU32(line));
    }
    // Trailing lines that are empty or hold only spaces are removed from each topic.
    for (auto& [number, topic] : m_topics)
        while (!topic.lines.empty() &&
               topic.lines.back().find_first_not_of(U' ') == std::u32string::npos)
            topic.lines.pop_back();
    // m_topics was cleared at the start, so a failed parse leaves no topics.
    return !m_topics.empty();
}

const THelpTopic* CHelpText::Topic(int number) const {
    auto it = m_topics.find(number);
    return it == m_topics.end() ? nullptr : &it->second;
}

const THelpTopic* CHelpText::NextTopic(int number) const {
    const auto it = m_topics.upper_bound(number);
    // After the last topic the search wraps to the first.
    return it != m_topics.end() ? &it->second : FirstTopic();
}

const THelpTopic* CHelpText::FirstTopic() const {
    return m_topics.empty() ? nullptr : &m_topics.begin()->second;
}

void SetHelpFilePath(const std::string& path) {
    ChosenHelpFile() = path;
}

std::string FindHelpFile(const std::string& stem) {
    // An explicitly set path is the only one tried. If it cannot be read, the result is empty and
    // no other location is searched.
    if (!ChosenHelpFile().empty()) return Readable(ChosenHelpFile()) ? ChosenHelpFile() : "";
    const std::string name = stem + ".oxh";
    const std::string beside = ProgramDirectory();
    if (!beside.empty() && Readable(beside + "/" + name)) return beside + "/" + name;
    if (Readable("/usr/local/share/oxnav/" + name)) return "/usr/local/share/oxnav/" + name;
    return {};
}
