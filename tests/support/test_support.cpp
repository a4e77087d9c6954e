/*
 * Implements the test helpers. A temporary directory comes from mkdtemp and is destroyed by two
 * nftw walks: the first gives each directory owner access, the second removes depth-first. Writes
 * make any missing parent directories. TPrivateHome points HOME at its own temporary directory and
 * puts the old value back, or unsets it, when it goes. RunAsNobody runs a callback in a forked
 * child with dropped IDs and passes back its exit status.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Called children-first, so each directory is already empty when rmdir reaches it. Returning 0
// keeps the walk going even when a removal fails.
int RemoveOne(const char* path, const struct stat*, int type, FTW*) {
    if (type == FTW_DP || type == FTW_D)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// Directories a test made unreadable or unwritable are opened up first.
int OpenUp(const char* path, const struct stat* st, int type, FTW*) {
    // Adds owner read, write and search, so the removal walk can list and empty the directory.
    // FTW_DNR covers directories that nftw could not read.
    if (type == FTW_D || type == FTW_DNR) ::chmod(path, (st->st_mode & 07777) | 0700);
    return 0;
}

void MakeParents(const std::string& path) {
    // Makes every prefix that ends before a '/'. The search starts at 1 so a leading '/' gives no
    // empty name. For "/t/a/f" it makes "/t" and "/t/a"; errors such as "already exists" are
    // ignored.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0755);
}

} // namespace

TTempDir::TTempDir(const char* prefix) {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TTempDir::~TTempDir() {
    ::nftw(m_path.c_str(), OpenUp, 16, FTW_PHYS);
    ::nftw(m_path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TTempDir::operator/(std::string_view relative) const {
    return relative.empty() ? m_path : m_path + "/" + std::string(relative);
}

std::string TTempDir::Write(std::string_view relative, std::string_view content,
                            mode_t mode) const {
    const std::string path = *this / relative;
    MakeParents(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    size_t done = 0;
    while (done < content.size()) {
        // Write may store fewer bytes than asked, so the loop goes on from where the last call
        // stopped.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::fchmod(fd, mode);
    ::close(fd);
    return path;
}

std::string TTempDir::MakeDir(std::string_view relative, mode_t mode) const {
    const std::string path = *this / relative;
    // The trailing '/' makes MakeParents create the last component too. chmod then replaces the
    // 0755 that mkdir used.
    MakeParents(path + "/");
    ::chmod(path.c_str(), mode);
    return path;
}

void TTempDir::MakeTree(std::initializer_list<std::string_view> entries) const {
    for (std::string_view e : entries) {
        if (!e.empty() && e.back() == '/') {
            MakeDir(e.substr(0, e.size() - 1));
            continue;
        }
        const size_t eq = e.find('=');
        // Without '=' the whole entry is the name and the file is empty.
        Write(e.substr(0, eq), eq == std::string_view::npos ? "" : e.substr(eq + 1));
    }
}

std::string TTempDir::Read(std::string_view relative) const {
    return ReadWholeFile(*this / relative);
}

bool TTempDir::Exists(std::string_view relative) const {
    return PathExists(*this / relative);
}

std::vector<std::string> TTempDir::List(std::string_view relative) const {
    std::vector<std::string> names;
    DIR* dir = ::opendir((*this / relative).c_str());
    if (!dir) return names;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir order is unspecified, so the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

TPrivateHome::TPrivateHome() : m_dir("ox-home") {
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_saved = home;
    }
    ::setenv("HOME", m_dir.Path().c_str(), 1);
}

TPrivateHome::~TPrivateHome() {
    if (m_hadHome)
        ::setenv("HOME", m_saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

std::string TPrivateHome::Oxl() const {
    return m_dir.MakeDir(".oxl", 0700);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int RunAsNobody(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The group is dropped first, because once the user has changed the process can no longer
        // change its group. 126 reports that the switch failed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
        ::_exit(body() & 0xff);
    }
    int status = 0;
    // A child killed by a signal gives -1 as well.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
