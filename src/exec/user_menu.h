// The user menu file ("ox.mnu"): entries of the form key ":" title, each
// followed by its command lines (lines beginning with white space), "{" and
// "}" around a submenu, "!include file" and "//" comments. Parsing is pure:
// the text comes in as bytes (UTF-8), included files through a callback, and
// conditions ("key@expression") are tested against the file entry supplied,
// so the parser never touches the console or the disk itself. Invariant: an
// entry has either command lines or a submenu, never both; nesting is bounded
// by kMenuMaxDepth so a hostile file cannot exhaust the stack.
#pragma once

#include "console/key_codes.h"
#include "panels/entry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMenuMaxDepth = 32;

struct MenuStore;

struct MenuEntry {
    TKeyCode keyCode = 0;
    std::wstring keyText; // as written, upper-cased
    std::wstring title;
    std::vector<std::wstring> commands; // empty for an entry opening a submenu
    std::unique_ptr<MenuStore> submenu;
};

struct MenuStore {
    std::vector<MenuEntry> entries;
    int widestKey = 0; // the longest key text, for aligning the titles
};

// A problem met while parsing: the message and what it concerns.
struct TMenuMessage {
    std::wstring text;   // "Unable to open included menu", ...
    std::wstring detail; // the file name, "line 7", ...
};

struct TMenuParseContext {
    // The file under the cursor; null keeps conditional entries.
    const entry* current = nullptr;
    // Reads an included file (a path resolved against the including file's
    // directory) into bytes; false when it cannot be opened.
    std::function<bool(const std::string& path, std::string& bytes)> readFile;
    std::vector<TMenuMessage>* messages = nullptr;
};

// The key code of a key as written in a menu file ("F1", "sf11", "A", ...);
// 0 when the text names no key the menu can use.
TKeyCode DecodeMenuKey(std::wstring_view keyText);

// Parses the bytes of a menu file; fileName is the file's path (included
// files are resolved against its directory).
MenuStore ParseMenu(std::string_view bytes, const std::string& fileName,
                    const TMenuParseContext& context);

// Reads and parses a menu file from disk; false when it cannot be opened.
[[nodiscard]] bool LoadMenuFile(const std::string& path, const entry* current, MenuStore& store,
                                std::vector<TMenuMessage>* messages);

// The menu file for a panel directory: the first file named like the
// per-user one in the directory or one of its parents up to the root; the
// per-user file itself when none of them exists.
std::string FindMenuFile(const std::string& directory, const std::string& userMenuFile);

// The per-user menu file: the configuration file's directory and stem with
// the extension "mnu" ("~/.oxl/ox.ini" gives "~/.oxl/ox.mnu").
std::string UserMenuPath(const std::string& configFile);
