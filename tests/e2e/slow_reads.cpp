// Loaded into ox with LD_PRELOAD by the end-to-end tests: reads of the one
// file named by OX_E2E_SLOW_FILE (copy_file_range, pread) take at most
// 64 KiB at a time and wait 20 ms each, so copying a few megabytes lasts
// long enough to watch the progress window and press Esc, without a
// gigabyte file on disk. Every other descriptor goes straight through.
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr size_t kPiece = 64 << 10;

bool IsSlowFile(int fd) {
    static const char* path = std::getenv("OX_E2E_SLOW_FILE");
    if (!path) return false;
    struct stat wanted, got;
    if (::stat(path, &wanted) != 0 || ::fstat(fd, &got) != 0) return false;
    return wanted.st_dev == got.st_dev && wanted.st_ino == got.st_ino;
}

size_t Slowed(size_t size) {
    const struct timespec pause = {0, 20 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
    return size < kPiece ? size : kPiece;
}

template <class F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t size,
                        unsigned flags) {
    using F = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const F next = Next<F>("copy_file_range");
    if (IsSlowFile(in)) size = Slowed(size);
    return next(in, inOffset, out, outOffset, size, flags);
}

ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    using F = ssize_t (*)(int, void*, size_t, off_t);
    static const F next = Next<F>("pread64");
    if (IsSlowFile(fd)) size = Slowed(size);
    return next(fd, buffer, size, offset);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return pread64(fd, buffer, size, offset);
}
}
