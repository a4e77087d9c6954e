/*
 * Decides which directory the calling shell should end up in, turns it into quoted script text and
 * writes that text to a file. ChangeDirTarget picks the directory, ChangeDirScript quotes it, and
 * WriteChangeDirScript writes it out, looping until every byte is written or a call fails.
 */
#include "shell/cd_script.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ox {

std::string ChangeDirTarget(const std::string& panelDir, const std::string& archiveFile) {
    if (archiveFile.empty()) return panelDir;
    // Example: "/home/u/a.zip" gives "/home/u"; an archive name without any '/' falls back to the
    // panel's directory.
    const size_t slash = archiveFile.rfind('/');
    if (slash == std::string::npos) return panelDir;
    if (slash == 0) return "/";
    return archiveFile.substr(0, slash);
}

std::string ChangeDirScript(const std::string& dir) {
    std::string quoted;
    if (dir.find_first_of("\r\n") != std::string::npos) {
        quoted = "'";
        // Nothing is special inside single quotes, so only ' needs handling: it is written as '\''
        // (close the quote, an escaped quote, reopen).
        for (char c : dir)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
    } else {
        quoted = "\"";
        for (char c : dir) {
            if (c == '"' || c == '$' || c == '`' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted += "\"";
    }
    return ":\r\ncd " + quoted + "\r\n";
}

int WriteChangeDirScript(const std::string& path, const std::string& dir) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    const std::string text = ChangeDirScript(dir);
    size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A write interrupted by a signal is retried; a short write advances `done` and the
            // loop writes the rest.
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The descriptor is always closed; a close error is reported only when no write error came
    // before it.
    if (close(fd) != 0 && err == 0) err = errno;
    return err;
}

} // namespace ox
