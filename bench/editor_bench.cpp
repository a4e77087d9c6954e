// The editor's side of bench/editor:
//   editor_bench load FILE        seconds to load FILE (best of three) and
//                                  the memory it took, as "load S BYTES"
//   editor_bench save FILE OUT    seconds to save FILE, loaded, as OUT the
//                                  way the editor does (encoding, a new
//                                  file, flush, rename; best of three):
//                                  "save S"
//   editor_bench keys FILE LINE N seconds per keystroke and per undo at
//                                  LINE (from 1), each drawn on a headless
//                                  screen as in the editor: "keys S S"
#include "console/console.h"
#include "console/headless_frontend.h"
#include "editor/editor.h"
#include "editor/file_rewrite.h"
#include "editor/text_load.h"
#include "editor/text_save.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096;
}

int Load(const char* path) {
    double best = 1e9;
    long memory = 0;
    for (int i = 0; i < 3; ++i) {
        const long before = ResidentBytes();
        auto buffer = std::make_unique<OXEditorBuffer>();
        TLoadInfo info;
        const double t0 = Now();
        if (LoadTextFile(Westring(path), TTextEncoding{}, *buffer, info) != 0) return 1;
        best = std::min(best, Now() - t0);
        memory = ResidentBytes() - before;
    }
    std::printf("load %.4f %ld\n", best, memory);
    return 0;
}

int Save(const char* path, const char* out) {
    OXEditorBuffer buffer;
    TLoadInfo info;
    if (LoadTextFile(Westring(path), TTextEncoding{}, buffer, info) != 0) return 1;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double t0 = Now();
        const auto content = [&buffer](const TWritePiece& write) {
            return EncodeBufferPieces(buffer, write);
        };
        if (RewriteFile(out, content).error != 0) return 1;
        best = std::min(best, Now() - t0);
    }
    std::printf("save %.4f\n", best);
    return 0;
}

int Keys(const char* path, int line, int n) {
    auto frontend = std::make_unique<CHeadlessFrontend>();
    CConsole console(std::move(frontend), 80, 25);
    SetConsole(&console);
    OXEditor editor(console);
    if (!editor.Open(Westring(path))) return 1;
    editor.GotoLine(line);
    editor.Draw();
    TMouseRecord none;
    // Each key a record of its own (a blank after a letter starts one).
    double t0 = Now();
    for (int i = 0; i < n; ++i) {
        editor.HandleKey(i % 2 ? U' ' : U'x', none);
        editor.Draw();
    }
    const double typing = (Now() - t0) / n;
    t0 = Now();
    for (int i = 0; i < n; ++i) {
        editor.HandleKey(Key::AltBackspace, none);
        editor.Draw();
    }
    const double undoing = (Now() - t0) / n;
    std::printf("keys %.9f %.9f\n", typing, undoing);
    SetConsole(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) return Load(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "save") == 0) return Save(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "keys") == 0)
        return Keys(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: editor_bench load FILE | save FILE OUT | keys FILE LINE N\n");
    return 2;
}
