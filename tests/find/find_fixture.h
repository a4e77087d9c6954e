// A small tree for the find tests, built in a temporary directory and
// removed afterwards, and running part of a test as the unprivileged user
// nobody (the tests run as root, who may read and write anything).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace find_test {

class TTree {
public:
    TTree() {
        char pattern[] = "/tmp/ox_find_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        m_root = pattern;
        chmod(m_root.c_str(), 0755); // nobody must reach it too
    }
    ~TTree() {
        // Unreadable directories go too.
        std::system(
            ("chmod -R u+rwx '" + m_root + "' 2>/dev/null; rm -rf '" + m_root + "'").c_str());
    }
    TTree(const TTree&) = delete;
    TTree& operator=(const TTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string operator/(const std::string& relative) const { return m_root + "/" + relative; }
    void Dir(const std::string& relative, mode_t mode = 0755) const {
        ASSERT_EQ(mkdir((*this / relative).c_str(), mode), 0) << relative;
    }
    void File(const std::string& relative, const std::string& content, mode_t mode = 0644) const {
        std::ofstream(*this / relative, std::ios::binary) << content;
        ASSERT_EQ(chmod((*this / relative).c_str(), mode), 0) << relative;
    }
    void Link(const std::string& relative, const std::string& target) const {
        ASSERT_EQ(symlink(target.c_str(), (*this / relative).c_str()), 0) << relative;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(*this / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_root;
};

inline constexpr uid_t kNobody = 65534;

// Runs body in a child as nobody; returns what it returned, -1 when the
// child could not run or died.
inline int RunAsNobody(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace find_test
