// The editor reads whole UTF-8 lines at speed; whatever the bytes, the lines
// it ends up with (text, terminator, raw mark) must be those the decoder
// gives line by line, and saving them gives the bytes back. The first input
// byte chooses detection or UTF-8 and how often the rest is repeated, so
// lines also cross the reader's read-ahead boundaries.
#include "../editor/line_by_line.h"
#include "editor/text_save.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const TTextEncoding wanted =
        data[0] & 1 ? TTextEncoding{TextFormat::Utf8, 0, false} : TTextEncoding{};
    // One input in four past one or two read-aheads (64 KiB each).
    static const size_t kTargets[] = {0, 0, 0, 0, 0, 0, 70000, 140000};
    const size_t target = kTargets[(data[0] >> 1) % 8];
    const std::string piece(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string bytes = piece;
    while (bytes.size() < target)
        bytes += piece;
    const std::string path =
        WriteScratchFile("lines", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    OXEditorBuffer buffer;
    TLoadInfo info;
    if (LoadTextFile(Westring(path.c_str()), wanted, buffer, info) != 0) std::abort();
    if (!DifferenceFromLineByLine(path, wanted, buffer, info).empty()) std::abort();
    if (EncodeBufferText(buffer) != bytes) std::abort();
    return 0;
}
