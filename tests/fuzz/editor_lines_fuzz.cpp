// The editor reads whole UTF-8 lines at speed; whatever the bytes, the lines
// it ends up with (text, terminator, raw mark) must be those the decoder
// gives line by line, and saving them gives the bytes back. The first input
// byte chooses detection or UTF-8 and how often the rest is repeated, so
// lines also cross the reader's read-ahead boundaries.
#include "editor/text_load.h"
#include "editor/text_save.h"
#include "foundation/std_file.h"
#include "fuzz_support.h"
#include "text/text_lines.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const TTextEncoding wanted = data[0] & 1 ? TTextEncoding{TextFormat::Utf8, 0, false}
                                             : TTextEncoding{};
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

    StdFile file;
    if (file.Open(Westring(path.c_str()), 0, StdFile::kShareNone) != 0) std::abort();
    CTextLineReader reader(file, wanted);
    std::u32string text;
    LineEnd end = LineEnd::None;
    bool clean = true;
    int n = 0;
    int undecodable = 0;
    while (reader.ReadLine(text, end, &clean)) {
        if (n >= buffer.LineCount()) std::abort();
        if (buffer.LineText(n) != text || buffer.LineEndOf(n) != end || buffer.LineRaw(n) == clean)
            std::abort();
        if (!clean) ++undecodable;
        ++n;
    }
    if (buffer.LineCount() != (reader.LastLineTerminated() || n == 0 ? n + 1 : n)) std::abort();
    if (info.undecodableLines != undecodable || info.lineEnd != reader.FileLineEnd()) std::abort();
    if (EncodeBufferText(buffer) != bytes) std::abort();
    return 0;
}
