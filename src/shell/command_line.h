// The program's command line: `ox [ini_file] [-v|-e file_name] [-l|-r directory]
// [-h remote_host] [-x script]`. Parsing is pure apart from looking at the file
// system to tell a configuration file from a directory argument; printing and
// exiting are left to the caller. Every path in a parsed result is either empty
// (not given) or as the user typed it, except the configuration file, which is
// always absolute.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ox {

// The text printed for an unknown option (followed by a newline, as puts does).
extern const char kUsageText[];
// The text printed when an option lacks its value.
extern const char kNoFileSpecified[];

struct TCommandLine {
    std::string configFile;                // absolute; empty = the default file
    std::optional<std::string> viewFile;   // -v
    std::optional<std::string> editFile;   // -e
    std::optional<std::string> leftDir;    // -l
    std::optional<std::string> rightDir;   // -r
    std::optional<std::string> remoteHost; // -h
    std::optional<std::string> cdScript;   // -x
};

enum class ParseOutcome {
    Run,            // go on with start-up
    Usage,          // print kUsageText, exit 1
    NoFileSpecified // print kNoFileSpecified, exit 1
};

struct TParseResult {
    ParseOutcome outcome = ParseOutcome::Run;
    TCommandLine options;
};

// Parses the arguments after the program name. `cwd` is the directory that
// relative configuration file names are resolved against.
[[nodiscard]] TParseResult ParseCommandLine(const std::vector<std::string>& args,
                                            const std::string& cwd);

// `path` made absolute against `cwd` and lexically normalised ("a/./b/../c"
// becomes "a/c"); an absolute path is only normalised.
[[nodiscard]] std::string MakeAbsolute(const std::string& path, const std::string& cwd);

// The process's current directory, or "/" when it cannot be determined.
[[nodiscard]] std::string CurrentDirectory();

// The absolute path of the running program: the kernel's link to the executable
// when it exists, else argv[0] made absolute against the current directory.
[[nodiscard]] std::string ProgramPath(const char* argv0);

} // namespace ox
