/*
 * Turns menu text into a tree of MenuStore levels and finds the menu files on disk. ParseMenu
 * creates one CMenuParser per parse. ParseFile splits the UTF-8 text into lines, and ParseLevel
 * walks them with a shared index: a "{" recurses into a new submenu, and "!include" reads another
 * file through the context callback and parses it into the same level. One include counter covers
 * the whole parse. LoadMenuFile supplies the disk reader; FindMenuFile and UserMenuPath only
 * compute paths.
 */
#include "exec/user_menu.h"

#include "foundation/case_table.h"
#include "foundation/text_convert.h"
#include "panels/filter.h"

#include <cwctype>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Includes are followed this deep, and this many in all: a file that
// includes itself (once or many times) stops here.
constexpr int kMaxIncludeDepth = 8;
// Every attempt counts, failed ones included, over the whole parse.
constexpr int kMaxIncludes = 64;

// The result views the caller's text; text made only of white space gives an empty view.
std::wstring_view Trimmed(std::wstring_view s) {
    const size_t b = s.find_first_not_of(L" \t\r\n");
    if (b == std::wstring_view::npos) return {};
    const size_t e = s.find_last_not_of(L" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::wstring Upper(std::wstring_view s) {
    std::wstring out(s);
    for (wchar_t& c : out)
        c = CaseUpper(c);
    return out;
}

std::vector<std::wstring> SplitLines(std::string_view bytes) {
    const std::wstring text = U32ToWide(Utf8ToU32(bytes));
    std::vector<std::wstring> lines;
    size_t start = 0;
    // Testing start <= size makes a trailing newline yield a final empty line, and empty input
    // yields one empty line. For example, "a\r\nb\n" gives "a", "b" and "".
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// For example, "menu.mnu" gives ".", "/x" gives "/", and "/a/b/c" gives "/a/b".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

class CMenuParser {
public:
    CMenuParser(const TMenuParseContext& context) : m_context(context) {}

    // depth: the submenu level the text lands in (an include inside a
    // submenu counts towards the nesting bound).
    void ParseFile(std::string_view bytes, const std::string& fileName, MenuStore& store, int depth,
                   int includeDepth) {
        const std::vector<std::wstring> lines = SplitLines(bytes);
        size_t at = 0;
        ParseLevel(lines, at, fileName, store, depth, includeDepth, true);
    }

private:
    void Message(const wchar_t* text, std::wstring detail) {
        if (m_context.messages) m_context.messages->push_back({text, std::move(detail)});
    }

    // Parses lines from `at` up to the "}" closing this level (or the end).
    // fileTop: this level is the top of a file, where "}" closes nothing.
    void ParseLevel(const std::vector<std::wstring>& lines, size_t& at, const std::string& fileName,
                    MenuStore& store, int depth, int includeDepth, bool fileTop) {
        // last is the entry that indented command lines and a following "{" attach to. It is reset
        // after a submenu or an include: an include appends to this store, which can move the
        // vector's elements and leave an older pointer dangling.
        MenuEntry* last = nullptr;
        while (at < lines.size()) {
            const std::wstring& line = lines[at++];
            // Only trailing blanks are cut, so a brace counts only when it stands at the very
            // start of its line. An indented brace falls through to the command-line case.
            const std::wstring_view right =
                Trimmed(line).empty()
                    ? std::wstring_view()
                    : std::wstring_view(line).substr(0, line.find_last_not_of(L" \t") + 1);
            if (right == L"}") {
                if (!fileTop) return;
                continue; // a stray "}" at the top closes nothing
            }
            if (right == L"{") {
                auto sub = std::make_unique<MenuStore>();
                // Levels run from 0 to kMenuMaxDepth - 1. A deeper block is passed over and leaves
                // sub empty.
                if (depth + 1 < kMenuMaxDepth)
                    ParseLevel(lines, at, fileName, *sub, depth + 1, includeDepth, false);
                else
                    SkipLevel(lines, at);
                // A submenu attaches only to an entry with no commands and no submenu; otherwise
                // the parsed block is discarded with sub.
                if (last && last->commands.empty() && !last->submenu)
                    last->submenu = std::move(sub);
                last = nullptr;
                continue;
            }
            // The directive must start in column 0 and be followed by exactly one space; the name
            // after it is trimmed.
            if (line.compare(0, 9, L"!include ") == 0) {
                Include(Trimmed(std::wstring_view(line).substr(9)), fileName, store, depth,
                        includeDepth);
                last = nullptr;
                continue;
            }
            // Only "//" in column 0 marks a comment; an indented "//" is a command line.
            if (line.compare(0, 2, L"//") == 0) continue;
            if (!line.empty() && (line[0] == L' ' || line[0] == L'\t')) {
                const std::wstring_view command = Trimmed(line);
                // Commands are dropped when there is no current entry or the entry already has a
                // submenu, which keeps the two apart.
                if (last && !last->submenu && !command.empty())
                    last->commands.emplace_back(command);
                continue;
            }
            // Every other line tries to add an entry. A failure returns null, so the command lines
            // below it are dropped.
            last = AddEntry(line, store);
        }
    }

    // A level too deep: its lines are passed over up to the matching "}".
    static void SkipLevel(const std::vector<std::wstring>& lines, size_t& at) {
        // Braces are compared after trimming, so nested blocks, indented ones included, are
        // counted and passed over as a whole.
        int open = 1;
        while (at < lines.size() && open > 0) {
            const std::wstring_view t = Trimmed(lines[at++]);
            if (t == L"{") ++open;
            if (t == L"}") --open;
        }
    }

    void Include(std::wstring_view name, const std::string& fileName, MenuStore& store, int depth,
                 int includeDepth) {
        std::string path = WideToUtf8(name);
        if (path.empty()) return;
        // A relative name is resolved against the directory of the file that contains the
        // directive.
        if (path[0] != '/') path = DirectoryOf(fileName) + "/" + path;
        std::string bytes;
        // The counter is incremented only when the depth check passes. The reason for a failure is
        // not reported; only the path is.
        if (includeDepth >= kMaxIncludeDepth || ++m_includes > kMaxIncludes ||
            !m_context.readFile || !m_context.readFile(path, bytes)) {
            Message(L"Unable to open included menu", U32ToWide(Utf8ToU32(path)));
            return;
        }
        // The included text lands in the same store at the same submenu depth. Because it is
        // parsed as a file top, a "}" inside it cannot close the including level.
        ParseFile(bytes, path, store, depth, includeDepth + 1);
    }

    MenuEntry* AddEntry(std::wstring_view line, MenuStore& store) {
        const size_t colon = line.find(L':');
        // The key is the text before the first colon, so a line starting with ":" has no key.
        if (colon == std::wstring_view::npos || colon == 0) return nullptr;
        std::wstring_view key = Trimmed(line.substr(0, colon));
        const std::wstring_view title = Trimmed(line.substr(colon + 1));
        // The search starts at index 1, so a key that is itself "@" is kept. For "F3@*.txt: View",
        // the key is "F3" and the condition is "*.txt".
        const size_t at = key.find(L'@', 1);
        if (at != std::wstring_view::npos) {
            const std::wstring expression(Trimmed(key.substr(at + 1)));
            key = Trimmed(key.substr(0, at));
            if (m_context.current) {
                CFilter filter;
                // An expression that fails to compile drops the entry, just like one that does not
                // match. With no current entry the condition is not tested at all.
                if (!filter.Compile(expression.c_str()) || !filter.Matches(*m_context.current))
                    return nullptr;
            }
        }
        MenuEntry e;
        e.keyText = Upper(key);
        e.keyCode = DecodeMenuKey(e.keyText);
        if (e.keyCode == 0) return nullptr;
        e.title = title;
        // widestKey counts the characters of the upper-cased key text.
        store.widestKey = std::max(store.widestKey, static_cast<int>(e.keyText.size()));
        store.entries.push_back(std::move(e));
        // The pointer stays valid only until the next entry is pushed into this store.
        return &store.entries.back();
    }

    const TMenuParseContext& m_context;
    int m_includes = 0;
};

// The number after an "F"; 0 when it is not one of F1..F12.
int FunctionNumber(std::wstring_view digits) {
    // Leading zeros are accepted ("07" gives 7), while "13" and "123" give 0.
    if (digits.empty() || digits.size() > 2) return 0;
    int n = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return 0;
        n = n * 10 + (c - L'0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    struct stat st;
    // Only regular files are read; directories and devices are refused.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

} // namespace

TKeyCode DecodeMenuKey(std::wstring_view keyText) {
    const std::wstring key = Upper(keyText);
    // A single character is its own code, after upper-casing, so "a" and "A" give the same key.
    if (key.size() == 1) return static_cast<TKeyCode>(key[0]);
    if ((key.size() == 2 || key.size() == 3) && key[0] == L'F') {
        const int n = FunctionNumber(std::wstring_view(key).substr(1));
        if (n == 0) return 0;
        // For example, "F1" gives 0x1003A + 1 = 0x1003B and "F12" gives 0x1007A + 12 = 0x10086.
        return static_cast<TKeyCode>(n <= 10 ? 0x1003A + n : 0x1007A + n);
    }
    // A one-letter prefix C, S or A before F: "SF11" gives 0x3007C + 11 = 0x30087, and any other
    // letter gives 0.
    if ((key.size() == 3 || key.size() == 4) && key[1] == L'F') {
        const int n = FunctionNumber(std::wstring_view(key).substr(2));
        if (n == 0) return 0;
        switch (key[0]) {
        case L'C':
            return static_cast<TKeyCode>(n <= 10 ? 0x1005D + n : 0x1007E + n);
        case L'S':
            return static_cast<TKeyCode>(n <= 10 ? 0x30053 + n : 0x3007C + n);
        case L'A':
            return static_cast<TKeyCode>(n <= 10 ? 0x10067 + n : 0x10080 + n);
        default:
            return 0;
        }
    }
    return 0;
}

MenuStore ParseMenu(std::string_view bytes, const std::string& fileName,
                    const TMenuParseContext& context) {
    MenuStore store;
    // A new parser for each call starts the include count at zero.
    CMenuParser(context).ParseFile(bytes, fileName, store, 0, 0);
    return store;
}

bool LoadMenuFile(const std::string& path, const entry* current, MenuStore& store,
                  std::vector<TMenuMessage>* messages) {
    std::string bytes;
    // False only when the top file cannot be read, and then store is left as it was. Problems
    // inside the file go to messages.
    if (!ReadWholeFile(path, bytes)) return false;
    TMenuParseContext context;
    context.current = current;
    context.readFile = ReadWholeFile;
    context.messages = messages;
    store = ParseMenu(bytes, path, context);
    return true;
}

std::string FindMenuFile(const std::string& directory, const std::string& userMenuFile) {
    const size_t slash = userMenuFile.rfind('/');
    const std::string name =
        slash == std::string::npos ? userMenuFile : userMenuFile.substr(slash + 1);
    std::string dir = directory;
    while (!dir.empty()) {
        // From "/a/b" the candidates are "/a/b/name", "/a/name" and then "/name"; the root is not
        // doubled into "//name".
        const std::string candidate = (dir == "/" ? std::string() : dir) + "/" + name;
        struct stat st;
        // A candidate must be a regular file that can be read.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), R_OK) == 0)
            return candidate;
        if (dir == "/") break;
        dir = DirectoryOf(dir);
    }
    return userMenuFile;
}

std::string UserMenuPath(const std::string& configFile) {
    const size_t slash = configFile.rfind('/');
    const size_t dot = configFile.rfind('.');
    // A dot counts only after the last slash: "/u.x/ox" gives "/u.x/ox.mnu", and "ox.ini" gives
    // "ox.mnu".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? configFile.substr(0, dot) : configFile) + ".mnu";
}
