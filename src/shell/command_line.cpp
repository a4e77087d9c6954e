/*
 * Reads the program's arguments and resolves paths. Any argument not starting with '-' or '\' is a
 * candidate configuration file made absolute against cwd, and the last one that qualifies wins. An
 * option is picked by its second character, in either case, and always takes the next argument as
 * its value. The first unknown option or missing value stops parsing with the matching outcome,
 * leaving the fields set so far in place.
 */
#include "shell/command_line.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ox {

const char kUsageText[] =
    "Usage:\tox [ini_file] [-v|-e file_name] [-l|-r directory] [-h remote_host]\n"
    "\t-v: invoke internal viewer\n"
    "\t-e: invoke internal editor\n"
    "\t-l: specify left panel's directory\n"
    "\t-r: specify right panel's directory\n"
    "\t-h: connect to a remote host";

const char kNoFileSpecified[] = "No file specified";

namespace {

bool IsOption(const std::string& arg) {
    // A lone "-" counts as an option; its letter is '\0', which no slot matches, so it leads to
    // Usage.
    return !arg.empty() && (arg[0] == '-' || arg[0] == '\\');
}

// A plain argument names the configuration file unless it is an existing
// directory or does not exist at all; those are silently ignored.
bool NamesConfigurationFile(const std::string& absolutePath) {
    struct stat st {};
    // Only "missing" (ENOENT, or ENOTDIR for a path through a non-directory) is ignored; a stat
    // that fails for any other reason, such as EACCES, still names the file.
    if (stat(absolutePath.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
    return !S_ISDIR(st.st_mode);
}

std::optional<std::string>* ValueSlot(TCommandLine& cl, char letter) {
    switch (letter) {
    case 'v':
        return &cl.viewFile;
    case 'e':
        return &cl.editFile;
    case 'l':
        return &cl.leftDir;
    case 'r':
        return &cl.rightDir;
    case 'h':
        return &cl.remoteHost;
    case 'x':
        return &cl.cdScript;
    default:
        return nullptr;
    }
}

} // namespace

TParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& cwd) {
    TParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOption(arg)) {
            const std::string absolute = MakeAbsolute(arg, cwd);
            if (NamesConfigurationFile(absolute)) result.options.configFile = absolute;
            continue;
        }
        // Only arg[1] is looked at, so "-V", "\v" and "-view" all select the viewer.
        const char letter =
            arg.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])))
                           : '\0';
        std::optional<std::string>* slot = ValueSlot(result.options, letter);
        if (!slot) {
            result.outcome = ParseOutcome::Usage;
            return result;
        }
        // Every valued option without its value ends start-up the same way.
        if (i + 1 >= args.size()) {
            result.outcome = ParseOutcome::NoFileSpecified;
            return result;
        }
        *slot = args[++i];
    }
    return result;
}

std::string MakeAbsolute(const std::string& path, const std::string& cwd) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(cwd) / p;
    std::string normal = p.lexically_normal().string();
    // "dir/.." normalises to "dir/"; a trailing slash on anything but the
    // root would make later name handling see an empty last component.
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string CurrentDirectory() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string("/") : p.string();
}

std::string ProgramPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A relative or unreadable link falls back to argv[0]; a null argv[0] is treated as "ox".
    if (!ec && exe.is_absolute()) return exe.string();
    return MakeAbsolute(argv0 ? argv0 : "ox", CurrentDirectory());
}

} // namespace ox
