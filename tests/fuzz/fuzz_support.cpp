/*
 * Backs the fuzz targets' scratch files: one private directory made on first use, files written
 * and read back as raw bytes, and the input handed out as a stdio stream.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

const std::string& FuzzScratchDirectory() {
    // The lambda runs once per process, so every scratch file shares one directory; mkdtemp
    // failing aborts, since no target can run without it.
    static const std::string dir = [] {
        struct stat st {};
        const std::string base = ::stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/ox-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return dir;
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
    const std::string path = FuzzScratchDirectory() + "/" + name;
    // Truncating means a shorter input fully replaces the previous run's file; the temporary
    // stream closes, and so flushes, at the end of the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::string ReadScratchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::FILE* OpenInput(const uint8_t* data, size_t size) {
    // Callers check for null and skip reading.
    if (size == 0) return nullptr;
    return ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
}
