// A run request taken apart: a leading '#' keeps the command in the console,
// a trailing '&' (with the blanks before it) starts it detached; the program
// word runs to the first blank or '|' not escaped by a backslash, with the
// backslashes removed. The program is looked up like the shell would, and the
// request decides how the command runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct TRunRequest {
    bool keep = false;     // '#': never detached
    bool detached = false; // '&'
    std::string command;   // without the '#' or the '&'
    std::string program;   // the program word, backslashes removed
    std::string arguments; // the rest, trimmed
};

TRunRequest ParseRunRequest(std::string_view command);

// A word holding '/' is a path when that file exists (relative to cwd);
// otherwise each directory of path (empty counts as "."), then of
// pathAppend, is searched for an existing file. Empty when not found.
std::string FindProgram(const std::string& word, const std::string& path,
                        const std::string& pathAppend);

enum class RunKind { View, Edit, Detached, Terminal };

struct TRunPlan {
    RunKind kind = RunKind::Terminal;
    std::string command;  // what the shell runs
    std::string argument; // the file of View and Edit
};

// isX11 tells whether a found program uses the X11 client library.
TRunPlan PlanRun(std::string_view command, const std::string& path, const std::string& pathAppend,
                 const std::function<bool(const std::string& program)>& isX11);
