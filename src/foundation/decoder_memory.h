// The memory a decompressor may take. A compressed stream chooses, in its own
// header, how much memory its decoder needs (an xz stream can ask for 4 GiB
// in a file of a hundred bytes); every decoder therefore allocates through a
// CDecoderMemory that counts what is in use and refuses to go past a limit,
// so hostile input ends in "Decompression error" instead of exhausting the
// machine. The counts also let tests see the peak.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 GiB or a quarter of the physical memory, whichever is smaller.
uint64_t DecoderMemoryLimit();

class CDecoderMemory {
public:
    explicit CDecoderMemory(uint64_t limit = DecoderMemoryLimit()) : m_limit(limit) {}
    CDecoderMemory(const CDecoderMemory&) = delete;
    CDecoderMemory& operator=(const CDecoderMemory&) = delete;

    // count * size bytes, or null when that would pass the limit (or overflow).
    void* Allocate(size_t count, size_t size);
    void Free(void* block);

    uint64_t Limit() const { return m_limit; }
    uint64_t InUse() const { return m_inUse; }
    uint64_t Peak() const { return m_peak; }

    // The allocator call-backs of zlib, libbzip2 and liblzma; `opaque` is
    // the CDecoderMemory.
    static void* AllocateFor(void* opaque, size_t count, size_t size);
    static void FreeFor(void* opaque, void* block);

private:
    uint64_t m_limit;
    uint64_t m_inUse = 0;
    uint64_t m_peak = 0;
};
