// Test support for the file commands: a temporary directory removed at the
// end, small file helpers, a file system that passes every call to the real
// one except the faults a test injects, and a user interface that answers
// the error box from a script and records what it was asked.
#pragma once

#include "fileops/file_changes.h"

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

enum class FsCall { Lstat, Stat, SetOwner, SetPathMode, SetPathTimes, Rename, Symlink, List };

// The real file system with injected faults: a fault for a call (and,
// optionally, a path) returns its error `times` times (forever when < 0).
class CFaultyFs : public IFileChanges {
public:
    void Inject(FsCall call, int error, int times = -1, std::string path = {}) {
        m_faults.push_back({call, error, times, std::move(path)});
    }
    // Runs before the call goes to the real file system (to change the disk
    // under the engine's feet).
    std::function<void(FsCall, const std::string&)> before;

    int Lstat(const std::string& p, struct stat& st) override {
        if (int e = Fault(FsCall::Lstat, p)) return e;
        return RealFileChanges().Lstat(p, st);
    }
    int Stat(const std::string& p, struct stat& st) override {
        if (int e = Fault(FsCall::Stat, p)) return e;
        return RealFileChanges().Stat(p, st);
    }
    int SetOwner(const std::string& p, uid_t u, gid_t g) override {
        if (int e = Fault(FsCall::SetOwner, p)) return e;
        return RealFileChanges().SetOwner(p, u, g);
    }
    int SetPathMode(const std::string& p, mode_t m) override {
        if (int e = Fault(FsCall::SetPathMode, p)) return e;
        return RealFileChanges().SetPathMode(p, m);
    }
    int SetPathTimes(const std::string& p, const struct timespec t[2]) override {
        if (int e = Fault(FsCall::SetPathTimes, p)) return e;
        return RealFileChanges().SetPathTimes(p, t);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        if (int e = Fault(FsCall::Rename, to)) return e;
        return RealFileChanges().RenameNoReplace(from, to);
    }
    int Symlink(const std::string& target, const std::string& p) override {
        if (int e = Fault(FsCall::Symlink, p)) return e;
        return RealFileChanges().Symlink(target, p);
    }
    int ListDirectory(const std::string& p, std::vector<std::string>& names) override {
        if (int e = Fault(FsCall::List, p)) return e;
        return RealFileChanges().ListDirectory(p, names);
    }

protected:
    struct TFault {
        FsCall call;
        int error;
        int times;
        std::string path;
    };
    int Fault(FsCall call, const std::string& path) {
        if (before) before(call, path);
        for (TFault& f : m_faults) {
            if (f.call != call || f.times == 0) continue;
            if (!f.path.empty() && f.path != path) continue;
            if (f.times > 0) --f.times;
            return f.error;
        }
        return 0;
    }
    std::vector<TFault> m_faults;
};

// Answers the error box from a list (Skip once the list is used up) and
// records every question; cancels after a number of polls when asked to.
class CScriptedUi : public IChangeUi {
public:
    std::deque<ChangeChoice> answers;
    struct TAsked {
        int code;
        std::string source;
        std::string destination;
    };
    std::vector<TAsked> asked;
    std::vector<std::wstring> told;
    int cancelAfterPolls = -1; // < 0: never
    int polls = 0;

    ChangeChoice AskAboutError(int code, const std::string& source,
                               const std::string& destination) override {
        asked.push_back({code, source, destination});
        if (answers.empty()) return ChangeChoice::Skip;
        const ChangeChoice c = answers.front();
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
