// Fuzz target: any byte stream, cut anywhere, into the terminal emulation on
// a small grid. The first bytes choose the grid size and the cut; the
// invariants are checked after every chunk.
#include "exec/memory_grid.h"
#include "exec/terminal.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int columns = 1 + data[0] % 40;
    const int lines = 1 + data[1] % 12;
    size_t cut = data[2];
    data += 3;
    size -= 3;
    CMemoryGrid grid(columns, lines);
    CTerminal term(grid, 0x07);
    size_t recorded = 0;
    term.SetScrollbackSink([&](const TCell*, int n) {
        if (n != columns) std::abort();
        ++recorded;
    });
    term.SetReplySink([](std::string_view) {});
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto check = [&] {
        if (term.CursorColumn() < 0 || term.CursorColumn() >= columns) std::abort();
        if (term.CursorLine() < 0 || term.CursorLine() >= lines) std::abort();
        if (term.ScrollTop() < 0 || term.ScrollBottom() >= lines ||
            term.ScrollTop() > term.ScrollBottom())
            std::abort();
        for (int l = 0; l < lines; ++l)
            for (int c = 0; c < columns; ++c)
                if (grid.At(c, l).ch == 0x1B) std::abort(); // ESC never reaches the screen
    };
    cut = size == 0 ? 0 : cut % size;
    term.Feed(std::string_view(bytes, cut));
    check();
    term.Feed(std::string_view(bytes + cut, size - cut));
    check();
    term.Finish();
    check();
    return 0;
}
