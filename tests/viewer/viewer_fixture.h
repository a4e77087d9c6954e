// Helpers of the viewer tests: a temporary directory with files written by
// the test, removed afterwards.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A directory for one test's files, removed with everything in it when the object goes; it cannot
// be copied.
class TTempDir {
public:
    TTempDir() {
        // mkdtemp fills in the six X's in place, so the template must be a writable array.
        char name[] = "/tmp/ox-viewer-XXXXXX";
        const char* made = mkdtemp(name);
        m_path = made ? made : "/tmp";
    }
    ~TTempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Creates or empties the file with mode 0644, writes in a loop until all bytes are written or
    // a write fails, and returns the path whether or not that worked.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = m_path + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        }
        return path;
    }
    // Adds to an existing file only: no O_CREAT, a single write, and its result is ignored.
    void Append(const std::string& path, const std::string& bytes) const {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = write(fd, bytes.data(), bytes.size());
            close(fd);
        }
    }

private:
    std::string m_path;
};
