// What the attribute, case, date and link commands need from the user: the
// shared error box (Retry, Skip, Cancel), the cancel poll and plain
// messages, behind a small interface so the commands run against scripted
// answers in tests. Their file-system calls go through IFileSystem, the seam
// of every file operation. Per-item results follow the file operations'
// rule: 0 done, a positive value skipped (the command goes on), a negative
// value cancels the command.
#pragma once

#include "fileops/error_box.h"
#include "fileops/file_system.h"
#include "foundation/westring.h"

#include <functional>
#include <string>

class IChangeUi {
public:
    virtual ~IChangeUi() = default;
    // The error box for code naming source (and destination where the
    // message is about it).
    virtual ErrorChoice AskAboutError(int code, const std::string& source,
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

// Joins a directory and a name with one slash (an empty directory: the name).
std::string JoinName(const std::string& directory, const std::string& name);
