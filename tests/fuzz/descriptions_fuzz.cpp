// libFuzzer target: "descript.ion" contents as the description files read
// them. Every line parses without a fault, and a line the writer can carry
// reads back as the same name and text.
// Build by hand until the tree has a fuzz build:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/fuzz/descriptions_fuzz.cpp src/fileops/descriptions.cpp \
//     src/fileops/byte_path.cpp src/fileops/temp_name.cpp src/fileops/file_system.cpp \
//     -o descriptions_fuzz
#include "fileops/descriptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string eol;
    for (const CDescriptions::TLine& line : CDescriptions::ParseFile(text, eol)) {
        if (line.raw.empty()) std::abort();
        if (line.name.empty() || !CDescriptions::Representable(line.name, line.text)) continue;
        std::string name, description;
        if (!CDescriptions::ParseLine(CDescriptions::FormatLine(line.name, line.text), name,
                                      description) ||
            name != line.name || description != line.text)
            std::abort();
    }
    return 0;
}
