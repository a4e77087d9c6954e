// Detection of a file's text format from its first bytes: a byte order mark
// first (it wins even over a chosen format), then, when nothing was chosen,
// a UTF-8 test, a UTF-32 test and a UTF-16 test. The tests look at a bounded
// sample (kDetectSampleSize bytes from the start), so detecting a huge file
// costs the same as a small one.
#pragma once

#include "text/text_format.h"

#include <cstddef>
#include <cstdint>

// 32 KiB for the tests plus room for a sequence that starts just before.
inline constexpr size_t kDetectSampleSize = 32768 + 3;

struct TDetection {
    TextFormat format = TextFormat::Utf8;
    bool bom = false;
    size_t textStart = 0; // bytes of the mark
};

// sample: the first bytes of the file (all of it when shorter). chosen:
// TextFormat::Detect to detect, else the format the user picked.
[[nodiscard]] TDetection DetectFormat(const uint8_t* sample, size_t size,
                                      TextFormat chosen = TextFormat::Detect);

// The encoding a file is read in: wanted as chosen (or Detect), resolved
// over the sample; a code page without a number gets DefaultTextCodePage().
[[nodiscard]] TTextEncoding ResolveEncoding(const uint8_t* sample, size_t size,
                                            const TTextEncoding& wanted, size_t* textStart);
