/*
 * Builds a plain-text snapshot of a CConsole, writes it to a file through ReplaceFileContents, and
 * appends key codes to a log file. FormatScreenDump reads the size, cursor, key counter and cell
 * grid under ConsoleMutex() so that all parts come from the same state. WriteScreenDump and LogKey
 * each serialise their callers with their own static mutex.
 */
#include "console/diagnostics.h"

#include "console/console.h"
#include "foundation/replace_file.h"
#include "foundation/text_convert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

std::string FormatScreenDump(const CConsole& console) {
    // One lock over every read keeps the size, cursor and cells consistent, since ReadCells is
    // asked for exactly the size read here.
    std::lock_guard lock(ConsoleMutex());
    int columns = 0, lines = 0, cursorColumn = 0, cursorLine = 0;
    console.GetSize(columns, lines);
    console.GetCursorPos(cursorColumn, cursorLine);
    std::string out;
    out += "size " + std::to_string(columns) + " " + std::to_string(lines) + "\n";
    out += "cursor " + std::to_string(cursorColumn) + " " + std::to_string(cursorLine) + " " +
           std::to_string(console.CursorSize()) + "\n";
    out += "keys " + std::to_string(console.KeysReturned()) + " " +
           (console.WaitingForKey() ? "1" : "0") + "\n";
    // ReadCells returns columns*lines cells in row-major order, so cell (c, l) sits at index
    // l*columns + c.
    const std::vector<TCell> cells = console.ReadCells(0, 0, columns, lines);
    out += "text\n";
    for (int l = 0; l < lines; ++l) {
        std::u32string row;
        for (int c = 0; c < columns; ++c) {
            const char32_t ch = cells[static_cast<size_t>(l) * columns + c].ch;
            // Every line keeps exactly one character per cell.
            row.push_back(ch < 0x20 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) ? U' ' : ch);
        }
        out += U32ToUtf8(row) + "\n";
    }
    out += "attr\n";
    static const char hex[] = "0123456789abcdef";
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < columns; ++c) {
            const uint8_t a = cells[static_cast<size_t>(l) * columns + c].attr;
            // Two lowercase hex digits per cell, high nibble first: attribute 0x1F is written as
            // "1f".
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += "\n";
    }
    return out;
}

bool WriteScreenDump(const CConsole& console, const std::string& path) {
    static std::mutex dumpMutex;
    std::lock_guard lock(dumpMutex);
    TReplaceOptions options;
    options.newFileMode = 0644;
    const int error = ReplaceFileContents(ToEstring(path), FormatScreenDump(console), options);
    // errno carries ReplaceFileContents' error code and is 0 on success.
    errno = error;
    return error == 0;
}

bool WriteScreenDumpToEnv(const CConsole& console) {
    const char* path = std::getenv("OX_SCREEN_DUMP");
    if (path == nullptr || *path == '\0') return false;
    return WriteScreenDump(console, path);
}

void LogKey(uint32_t code, uint32_t modifiers) {
    // The variable is read on the first call only; an empty or unset value turns logging off for
    // the life of the process.
    static const std::string path = [] {
        const char* p = std::getenv("OX_KEY_LOG");
        return std::string(p != nullptr ? p : "");
    }();
    if (path.empty()) return;
    static std::mutex logMutex;
    std::lock_guard lock(logMutex);
    // Opening and closing the file for each key means every line is on disk once LogKey returns.
    FILE* f = std::fopen(path.c_str(), "a");
    if (f == nullptr) return;
    std::fprintf(f, "%x %x\n", code, modifiers);
    std::fclose(f);
}
