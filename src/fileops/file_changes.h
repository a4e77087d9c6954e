// What the attribute, case, date and link commands need from the file
// system and from the user, behind two small interfaces so the engines run
// against injected faults and scripted answers in tests.
// IFileChanges: every call returns 0 or an errno value; paths are byte
// strings as the system stores them. IChangeUi: the file-operation error
// box (Retry, Skip, Cancel), the cancel poll and plain messages.
// Per-item results follow the file operations' rule: 0 done, a positive
// value skipped (the command goes on), a negative value cancels the command.
#pragma once

#include "foundation/westring.h"

#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class IFileChanges {
public:
    virtual ~IFileChanges() = default;
    [[nodiscard]] virtual int Lstat(const std::string& path, struct stat& st) = 0;
    [[nodiscard]] virtual int Stat(const std::string& path, struct stat& st) = 0;
    // chown: a link's target changes, as with the mode.
    [[nodiscard]] virtual int SetOwner(const std::string& path, uid_t owner, gid_t group) = 0;
    [[nodiscard]] virtual int SetPathMode(const std::string& path, mode_t mode) = 0;
    // Access and modification time of what path names (links followed).
    [[nodiscard]] virtual int SetPathTimes(const std::string& path,
                                           const struct timespec times[2]) = 0;
    // Fails with EEXIST when `to` exists, whatever it is.
    [[nodiscard]] virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
    [[nodiscard]] virtual int Symlink(const std::string& target, const std::string& path) = 0;
    // The names of a directory except "." and "..", in the order read.
    [[nodiscard]] virtual int ListDirectory(const std::string& path,
                                            std::vector<std::string>& names) = 0;
};

// The system itself.
IFileChanges& RealFileChanges();

enum class ChangeChoice { Retry, Skip, Cancel };

class IChangeUi {
public:
    virtual ~IChangeUi() = default;
    // The error box for code naming source (and destination where the
    // message is about it).
    virtual ChangeChoice AskAboutError(int code, const std::string& source,
                                       const std::string& destination) = 0;
    // Esc waiting in the input, or the break request: stop the command.
    virtual bool CancelPending() = 0;
    // A message with OK.
    virtual void Tell(const Westring& text, const Westring& detail) = 0;
};

// Runs op until it succeeds or the user gives up: 0 done, the error code
// when skipped, -1 when cancelled.
[[nodiscard]] int RetryLoop(IChangeUi& ui, const std::function<int()>& op,
                            const std::string& source, const std::string& destination = {});

// Joins a directory and a name with one slash.
std::string JoinName(const std::string& directory, const std::string& name);
// The user's view of a byte path.
Westring ShownName(const std::string& path);
