// Diagnostic outputs for end-to-end tests and bug reports: the screen dump
// (size, cursor, key counter, the grid as UTF-8 text and as hex attributes)
// written atomically to a file, and the key log (OX_KEY_LOG) that records
// every code GetKey returns. Neither may be called from a signal handler:
// a handler only sets a flag (or writes a self-pipe) and a normal thread
// calls WriteScreenDump.
#pragma once

#include <cstdint>
#include <string>

class CConsole;

// The dump text: "size C L", "cursor C L SIZE", "keys N WAITING", "text",
// L lines of exactly C characters, "attr", L lines of 2*C hex digits.
std::string FormatScreenDump(const CConsole& console);

// Write the dump to path through a temporary file in the same directory and a
// rename, so readers never see half a dump. Thread-safe. False on failure
// (errno tells why); the temporary file is removed then.
[[nodiscard]] bool WriteScreenDump(const CConsole& console, const std::string& path);

// WriteScreenDump to $OX_SCREEN_DUMP; false when unset or on failure.
bool WriteScreenDumpToEnv(const CConsole& console);

// Append "CODE MODIFIERS" (hex) to the file named by $OX_KEY_LOG, if set.
// The variable is read once.
void LogKey(uint32_t code, uint32_t modifiers);
