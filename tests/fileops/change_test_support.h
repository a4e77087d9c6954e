// Test support for the attribute, case, date and link commands: a temporary
// directory removed at the end, small file helpers and a user interface that
// answers the error box from a script and records what it was asked. Faults
// are injected with the file operations' CFaultFs (fileops_test_support.h).
#pragma once

#include "fileops/file_changes.h"
#include "fileops_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class CTempDir {
public:
    CTempDir() {
        char pattern[] = "/tmp/ox_fileattrs_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        m_path = pattern;
    }
    ~CTempDir() { (void)std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
inline bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}
inline mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Answers the error box from a list (Skip once the list is used up) and
// records every question; cancels after a number of polls when asked to.
class CScriptedChangeUi : public IChangeUi {
public:
    std::deque<ErrorChoice> answers;
    struct TAsked {
        int code;
        std::string source;
        std::string destination;
    };
    std::vector<TAsked> asked;
    std::vector<std::wstring> told;
    int cancelAfterPolls = -1; // < 0: never
    int polls = 0;

    ErrorChoice AskAboutError(int code, const std::string& source,
                              const std::string& destination) override {
        asked.push_back({code, source, destination});
        if (answers.empty()) return ErrorChoice::Skip;
        const ErrorChoice c = answers.front();
        answers.pop_front();
        return c;
    }
    bool CancelPending() override {
        ++polls;
        return cancelAfterPolls >= 0 && polls > cancelAfterPolls;
    }
    void Tell(const Westring& text, const Westring&) override { told.emplace_back(text.Text()); }
};

// Runs fn in a child process as the user nobody; returns its exit status.
inline int RunAsNobody(const std::function<int()>& fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}
