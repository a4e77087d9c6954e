// Helpers of the editor tests: a temporary directory with files written by
// the test (removed afterwards), reading a file back whole, and running a
// piece of code as the unprivileged user "nobody" in a child process (the
// tests run as root, who may write anywhere).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class TEditorTempDir {
public:
    TEditorTempDir() {
        char name[] = "/tmp/ox-editor-XXXXXX";
        const char* made = mkdtemp(name);
        m_path = made ? made : "/tmp";
        chmod(m_path.c_str(), 0755);
    }
    ~TEditorTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TEditorTempDir(const TEditorTempDir&) = delete;
    TEditorTempDir& operator=(const TEditorTempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        const std::string path = m_path + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        if (fd >= 0) {
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        }
        chmod(path.c_str(), mode);
        return path;
    }

private:
    std::string m_path;
};

inline std::string ReadWhole(const std::string& path) {
    std::string out;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
}

// The names in a directory, sorted, blank-separated.
inline std::string DirectoryListing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

// Runs body as nobody (uid and gid 65534) in a child; its return value is
// the child's exit status (-1 when the child could not run or died).
inline int RunAsNobody(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(250);
        _exit(body() & 0xFF);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
