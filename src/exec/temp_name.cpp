// Exclusive creation of temporary files.
#include "exec/temp_name.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {
// Only EEXIST is retried, at most this many times.
constexpr int kAttempts = 1000;
// Shared by all calls and raised on every attempt, so two names from one process differ in the
// counter even if the random letters repeat.
unsigned g_counter = 0;

std::string RandomLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[8];
    // A failed or short getrandom falls back to std::rand for all eight bytes.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy source: the exclusive creation below still keeps it safe.
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(std::rand());
    }
    std::string out;
    for (unsigned char b : bytes)
        out += kLetters[b % (sizeof kLetters - 1)];
    return out;
}
} // namespace

std::string TemporaryDirectory() {
    // A variable that is set but empty is skipped like an unset one.
    for (const char* name : {"TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "/tmp";
}

int CreateTemporaryFile(const std::string& dir, std::string& path) {
    std::string base = dir.empty() ? TemporaryDirectory() : dir;
    // base is never empty here: an empty dir is replaced by a directory name that is never empty.
    if (base.back() != '/') base += '/';
    const unsigned pid = static_cast<unsigned>(getpid()) & 0xFFFFu;
    int error = EEXIST;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "OX#%u.%u.", pid, g_counter++);
        const std::string candidate = base + name + RandomLetters();
        const int fd =
            open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            path = candidate;
            return fd;
        }
        error = errno;
        // Any other error ends the loop; after all attempts hit EEXIST the result is -EEXIST.
        if (error != EEXIST) break;
    }
    return -error;
}
