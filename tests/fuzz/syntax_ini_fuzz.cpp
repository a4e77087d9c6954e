// libFuzzer target: "syntax.ini" read from arbitrary bytes (the input is the
// file and, split at its first NUL, the file "inc.ini" it may !include), then
// the same bytes coloured as lines of text, carrying the state from line to
// line and through a copy. Nothing may crash, hang or grow without bound.
#include "text/syntax_definition.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string main = input.substr(0, nul);
    const std::string included = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    static const char* const kNames[] = {"x.c", "Makefile", "a.py", "b.md", "c.diff", "d"};
    const char* name = kNames[size % (sizeof kNames / sizeof kNames[0])];

    CSyntaxDefinition def;
    def.SetBaseColour(0x1B);
    def.Load(Westring(name), "/s/syntax.ini", [&](const std::string& path, std::string& out) {
        if (path == "/s/syntax.ini") {
            out = main;
            return true;
        }
        if (path == "/s/inc.ini") {
            out = included;
            return true;
        }
        return false;
    });

    std::u32string line;
    std::vector<uint8_t> attrs;
    TSyntaxState copy;
    size_t lines = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        if (i < input.size() && input[i] != '\n') {
            line.push_back(static_cast<uint8_t>(input[i]));
            continue;
        }
        attrs.assign(line.size(), 0);
        def.ColourChars(line.data(), line.size(), attrs.data());
        assert(def.GetState().size() <= kSyntaxMaxDepth);
        if (++lines % 3 == 0) {
            copy = def.GetState();
            def.ResetState();
            def.SetState(copy);
            assert(def.GetState() == copy);
        }
        line.clear();
    }
    std::vector<TCell> cells;
    def.ColourLine(
        std::u32string(input.begin(), input.begin() + std::min<size_t>(input.size(), 200)), cells,
        1 + static_cast<int>(size % 8));
    return 0;
}
