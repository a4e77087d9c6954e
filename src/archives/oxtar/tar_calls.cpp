/*
 * Reads through the system by default, plus a loop that keeps reading until the count is met or
 * the file ends.
 */
#include "archives/oxtar/tar_calls.h"

#include <cerrno>
#include <unistd.h>

ssize_t ITarCalls::Read(int fd, void* data, size_t count) {
    return ::read(fd, data, count);
}

ITarCalls& SystemTarCalls() {
    static ITarCalls calls;
    return calls;
}

ssize_t ReadFull(ITarCalls& calls, int fd, void* data, size_t count) {
    char* bytes = static_cast<char*>(data);
    size_t done = 0;
    // A short read is followed by another call; only a zero return stops early, so fewer than
    // `count` bytes means end of file.
    while (done < count) {
        const ssize_t n = calls.Read(fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Other errors return -1 even when some bytes were already read.
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}
