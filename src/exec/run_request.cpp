// Taking a run request apart and deciding how it runs.
#include "exec/run_request.h"

#include <sys/stat.h>

namespace {

// Strips only blanks and tabs at both ends; an all-blank string gives an empty view, e.g. "  ls\t"
// gives "ls".
std::string_view Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Walks the colon-separated list, and each empty entry (leading, trailing or "::") stands for "."
// and the first existing non-directory wins, e.g. "/bin::/usr/bin" with "ls" tries /bin/ls, ./ls,
// /usr/bin/ls; an empty list is one empty entry only when emptyIsDot.
bool SearchList(const std::string& word, const std::string& list, bool emptyIsDot,
                std::string& found) {
    if (list.empty() && !emptyIsDot) return false;
    size_t start = 0;
    for (;;) {
        const size_t colon = list.find(':', start);
        std::string dir =
            list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty()) dir.assign(1, '.');
        std::string candidate = dir;
        // dir is never empty here, so back() has a character to read.
        if (candidate.back() != '/') candidate += '/';
        candidate += word;
        if (IsFile(candidate)) {
            found = candidate;
            return true;
        }
        if (colon == std::string::npos) return false;
        start = colon + 1;
    }
}

} // namespace

TRunRequest ParseRunRequest(std::string_view command) {
    TRunRequest r;
    std::string_view text = Trim(command);
    // '#' and '&' exclude each other: after a leading '#' a trailing '&' stays part of the
    // command.
    if (!text.empty() && text.front() == '#') {
        r.keep = true;
        text = Trim(text.substr(1));
    } else if (!text.empty() && text.back() == '&' &&
               (text.size() < 2 || text[text.size() - 2] != '\\')) {
        r.detached = true;
        text = Trim(text.substr(0, text.size() - 1));
    }
    r.command = std::string(text);
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            r.program += text[++i];
            continue;
        }
        if (c == ' ' || c == '|' || c == '\t') break;
        r.program += c;
    }
    r.arguments = std::string(Trim(text.substr(i)));
    return r;
}

std::string FindProgram(const std::string& word, const std::string& path,
                        const std::string& pathAppend) {
    if (word.empty()) return {};
    // A word with a slash is never searched in the lists.
    if (word.find('/') != std::string::npos) return IsFile(word) ? word : std::string();
    std::string found;
    // PATH is searched before pathAppend; an empty pathAppend searches nothing.
    if (SearchList(word, path, true, found)) return found;
    if (SearchList(word, pathAppend, false, found)) return found;
    return {};
}

TRunPlan PlanRun(std::string_view command, const std::string& path, const std::string& pathAppend,
                 const std::function<bool(const std::string& program)>& isX11) {
    const TRunRequest r = ParseRunRequest(command);
    TRunPlan plan;
    plan.command = r.command;
    // These two are decided before any lookup, so they need no program file.
    if (r.program == "$view" || r.program == "$edit") {
        plan.kind = r.program == "$view" ? RunKind::View : RunKind::Edit;
        plan.argument = r.arguments;
        return plan;
    }
    const std::string program = FindProgram(r.program, path, pathAppend);
    // A program that is not found stays on the terminal even with '&', whose '&' is already
    // stripped from the command; '#' overrides both '&' and the X11 test.
    if (!program.empty() && !r.keep && (r.detached || (isX11 && isX11(program))))
        plan.kind = RunKind::Detached;
    return plan;
}
