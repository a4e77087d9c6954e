/*
 * Counts a decoder's allocations against a limit. Each block is malloc'ed with a header the size
 * of max_align_t in front that holds its byte count, so Free subtracts exactly what Allocate
 * added. AllocateFor and FreeFor adapt this to C library call-backs that pass the object through
 * opaque.
 */
#include "foundation/decoder_memory.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr uint64_t kOneGiB = uint64_t(1) << 30;
// Each block carries its size in front, kept aligned for any type.
constexpr size_t kHeader = alignof(std::max_align_t);

} // namespace

uint64_t DecoderMemoryLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // If sysconf cannot report the memory size, the limit is 1 GiB.
    if (pages <= 0 || pageSize <= 0) return kOneGiB;
    // With 2 GiB of physical memory a quarter is 512 MiB, which is below 1 GiB and therefore the
    // limit.
    return std::min(kOneGiB, static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 4);
}

void* CDecoderMemory::Allocate(size_t count, size_t size) {
    size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes) || bytes > SIZE_MAX - kHeader) return nullptr;
    // Comparing m_inUse with m_limit - bytes avoids overflowing m_inUse + bytes.
    if (bytes > m_limit || m_inUse > m_limit - bytes) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = bytes;
    m_inUse += bytes;
    m_peak = std::max(m_peak, m_inUse);
    return block + kHeader;
}

void CDecoderMemory::Free(void* block) {
    if (!block) return;
    unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
    m_inUse -= *reinterpret_cast<size_t*>(start);
    std::free(start);
}

void* CDecoderMemory::AllocateFor(void* opaque, size_t count, size_t size) {
    return static_cast<CDecoderMemory*>(opaque)->Allocate(count, size);
}

void CDecoderMemory::FreeFor(void* opaque, void* block) {
    static_cast<CDecoderMemory*>(opaque)->Free(block);
}
