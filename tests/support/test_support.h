// What many tests need and used to write again each time: a temporary
// directory tree removed at the end (even with unwritable directories in it),
// a private HOME so per-user files never touch the real one, a guard that
// puts the settings back, whole-file reads, and running a piece of a test as
// an unprivileged user (tests run as root, who passes every permission check).
// Linked into every test program as `ox_test_support`.
#pragma once

#include "foundation/options.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds.
class TTempDir {
public:
    explicit TTempDir(const char* prefix = "ox-test");
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string operator/(std::string_view relative) const;
    // Writes a file (parents made as needed); returns its full path.
    std::string Write(std::string_view relative, std::string_view content,
                      mode_t mode = 0644) const;
    std::string MakeDir(std::string_view relative, mode_t mode = 0755) const;
    // "dir/" makes a directory, "dir/file" an empty file, "dir/file=text" a
    // file holding text.
    void MakeTree(std::initializer_list<std::string_view> entries) const;
    std::string Read(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    // Names in a directory, sorted, without "." and "..".
    std::vector<std::string> List(std::string_view relative = {}) const;

private:
    std::string m_path;
};

// HOME points to a temporary directory for the guard's lifetime.
class TPrivateHome {
public:
    TPrivateHome();
    ~TPrivateHome();
    TPrivateHome(const TPrivateHome&) = delete;
    TPrivateHome& operator=(const TPrivateHome&) = delete;

    const std::string& Path() const { return m_dir.Path(); }
    // $HOME/.oxl, made on request.
    std::string Oxl() const;

private:
    TTempDir m_dir;
    std::string m_saved;
    bool m_hadHome = false;
};

// Puts Options() back as it was when the guard was made.
class TOptionsGuard {
public:
    TOptionsGuard() : m_saved(Options()) {}
    ~TOptionsGuard() { Options() = m_saved; }
    TOptionsGuard(const TOptionsGuard&) = delete;
    TOptionsGuard& operator=(const TOptionsGuard&) = delete;

private:
    TOptions m_saved;
};

// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool PathExists(const std::string& path);

// Runs `body` in a child process as user and group `nobody` (65534) and
// returns what it returned (or -1 when the child could not be made or died).
// The parent's memory is copied, not shared: report through the return value.
int RunAsNobody(const std::function<int()>& body);
