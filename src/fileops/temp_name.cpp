/*
 * Builds candidate names for temporary files, one in the same directory as the given path.
 */
#include "fileops/temp_name.h"

#include "fileops/byte_path.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <unistd.h>

std::string TempNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char name[64];
    // Joins the process id, the low 20 bits of the steady clock and the low 16 bits of an atomic
    // counter, so calls within one process differ until the counter wraps.
    std::snprintf(name, sizeof name, ".ox%x.%x%04x.tmp", static_cast<unsigned>(getpid()),
                  static_cast<unsigned>(now & 0xFFFFF), counter.fetch_add(1) & 0xFFFF);
    return JoinPath(DirOf(path), name);
}
