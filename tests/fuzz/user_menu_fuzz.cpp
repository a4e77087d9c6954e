// The user menu file ("ox.mnu"): any bytes parse without a crash, with and
// without a current file for the conditions; includes (resolved names) come
// back from a small in-memory set, including one that includes itself; the
// tree keeps its invariants (an entry has commands or a submenu, never both;
// keys decode to codes; nesting within bounds; the widest key is right).
#include "exec/user_menu.h"
#include "panels/entry.h"

#include <cstdlib>
#include <string>

namespace {

void Check(const MenuStore& store, int depth) {
    if (depth > kMenuMaxDepth) std::abort();
    int widest = 0;
    for (const MenuEntry& e : store.entries) {
        if (e.submenu && !e.commands.empty()) std::abort();
        if (e.keyCode == 0 || DecodeMenuKey(e.keyText) != e.keyCode) std::abort();
        for (const std::wstring& c : e.commands)
            if (c.empty() || c.front() == L' ' || c.front() == L'\t') std::abort();
        widest = std::max(widest, static_cast<int>(e.keyText.size()));
        if (e.submenu) Check(*e.submenu, depth + 1);
    }
    if (widest != store.widestKey) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TMenuParseContext context;
    std::vector<TMenuMessage> messages;
    context.messages = &messages;
    context.readFile = [&bytes](const std::string& path, std::string& out) {
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, "self") == 0) {
            out = bytes; // the file includes itself
            return true;
        }
        if (path.find("inc") != std::string::npos) {
            out = "I: included\n  cmd\n{\nJ: j\n  j\n}\n";
            return true;
        }
        return false;
    };
    Check(ParseMenu(bytes, "/m/ox.mnu", context), 0);
    for (const TMenuMessage& m : messages)
        if (m.text.empty()) std::abort();

    entry* e = NewEntry(L"file.txt");
    context.current = e;
    Check(ParseMenu(bytes, "/m/ox.mnu", context), 0);
    FreeEntry(e);
    return 0;
}
