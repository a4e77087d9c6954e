// The body shared by the three decompression targets: a filter over the
// input, read to the end (or to a cap, since a few bytes of bzip2 can stand
// for gigabytes) by Read, Skip and ReadLine in turns chosen by the input.
#pragma once

#include "fuzz_support.h"

#include <cstdlib>

// What one input may decode to before the target stops reading.
inline constexpr size_t kFuzzOutputCap = 4 << 20;
// A memory limit well inside libFuzzer's default 2 GB.
inline constexpr uint64_t kFuzzDecoderMemory = 256 << 20;

template <class TFilter> void DecompressOne(const uint8_t* data, size_t size) {
    const size_t piece = size > 0 ? (data[0] % 7 == 0 ? 1 : 4096) : 4096;
    CFuzzSource source(data, size, piece);
    TFilter filter(&source, kFuzzDecoderMemory);
    size_t total = 0;
    char buffer[8192];
    Estring line;
    for (int step = 0; total < kFuzzOutputCap; ++step) {
        size_t length = 1 + static_cast<size_t>(step * 977) % sizeof buffer;
        bool more;
        switch (step % 3) {
        case 0:
            more = filter.Read(buffer, length);
            total += length;
            break;
        case 1:
            more = filter.Skip(length);
            total += length;
            break;
        default:
            more = filter.ReadLine(line);
            total += static_cast<size_t>(line.Length()) + 1;
            break;
        }
        if (!more) break;
    }
    const TStreamError& error = filter.GetError();
    if (error.kind == TStreamError::kDecompression && error.message.IsEmpty()) std::abort();
    if (filter.Memory().Peak() > kFuzzDecoderMemory) std::abort();
    // A failed or finished reader stays that way.
    size_t length = sizeof buffer;
    if (error.kind != TStreamError::kNone && filter.Read(buffer, length)) std::abort();
}
