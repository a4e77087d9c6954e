/*
 * Helpers shared by the archive tests: a temporary directory removed with rm -rf, reading and
 * writing whole files, and shell commands through popen. Archive listings come from three places:
 * this program's CArchive reader, the verbose text listing of bsdtar and the JSON of lsar. Each is
 * turned into the same TListed records; ByName orders them and Describe prints them as text, so
 * listings from different tools can be compared.
 */
#include "archive_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>

TTempDir::TTempDir() {
    // Memory-backed when there is such a place: the hostile-input tests
    // rewrite their files thousands of times.
    char shm[] = "/dev/shm/ox-archives-XXXXXX";
    char tmp[] = "/tmp/ox-archives-XXXXXX";
    // /dev/shm is tried first, then /tmp; if both fail m_path stays empty and the destructor
    // removes nothing.
    if (char* made = mkdtemp(shm))
        m_path = made;
    else if (char* other = mkdtemp(tmp))
        m_path = other;
}

TTempDir::~TTempDir() {
    // The path is quoted for the shell; mkdtemp only replaces the X characters, so the name keeps
    // the quote-free template.
    if (!m_path.empty()) RunCommand("rm -rf '" + m_path + "'");
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads all of the command's standard output; true only for exit status 0, and output is filled on
// failure too.
bool RunCommand(const std::string& command, std::string* output) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        text.append(buffer, n);
    const int status = pclose(p);
    if (output) *output = text;
    return status == 0;
}

bool HaveTool(const char* name) {
    // The shell's `command -v` finds the tool; its output and errors are discarded.
    return RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1");
}

void SetTime(const std::string& path, int64_t seconds) {
    timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    // Sets both access and modification time; lutimes changes a symbolic link itself, not its
    // target.
    lutimes(path.c_str(), times);
}

// The date column as the listing regex below expects it, in UTC: 0 gives "Jan  1  1970", %e
// padding a one-digit day with a space.
std::string BsdtarDate(int64_t seconds) {
    const time_t t = time_t(seconds);
    tm broken{};
    gmtime_r(&t, &broken);
    char text[32];
    std::strftime(text, sizeof text, "%b %e  %Y", &broken);
    return text;
}

// Only the nine permission bits become letters, and the type comes from the flags or the type
// bits: 0100644 gives "-rw-r--r--", 040755 gives "drwxr-xr-x".
std::string ModeString(uint32_t mode, bool directory, bool link) {
    std::string s(10, '-');
    const uint32_t type = mode & 0170000;
    s[0] = directory || type == 040000 ? 'd' : link || type == 0120000 ? 'l' : '-';
    const char* rwx = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (mode & (0400u >> i)) s[size_t(1 + i)] = rwx[i];
    return s;
}

std::vector<TListed> ListOurs(const std::string& path, int* type) {
    CArchive archive;
    // The result of OpenArchive is passed out through type when it is asked for.
    const int t = archive.OpenArchive(Westring(path.c_str()));
    if (type) *type = t;
    std::vector<TListed> out;
    for (const TArchiveEntry* e : archive.Entries().Entries()) {
        TListed l;
        std::wstring full(e->Path());
        // The full name is the entry's path and name joined by '/'.
        if (e->nameLength > 0) {
            if (!full.empty()) full += L'/';
            full += e->Name();
        }
        l.name = Westring(full.c_str(), int(full.size())).ToUtf8().Text();
        l.size = e->size;
        l.directory = e->IsDirectory();
        l.link = e->IsLink();
        if (e->linkTarget) l.target = Westring(e->linkTarget).ToUtf8().Text();
        // A mode of 0 leaves the mode string as in a fresh TListed.
        if (e->mode != 0) l.mode = ModeString(e->mode, l.directory, l.link);
        l.uid = e->owner;
        l.gid = e->group;
        l.mtime = e->mtimeSec;
        l.date = BsdtarDate(e->mtimeSec);
        out.push_back(l);
    }
    return out;
}

// Lines the pattern does not match, such as headers or blanks, are skipped. The date group takes
// both "Jan  1  1970" and "Jan  1 12:34", thanks to the optional second space.
std::vector<TListed> ParseBsdtarListing(const std::string& text) {
    // mode links owner group size month day year-or-time name [-> target]
    static const std::regex line(
        R"(^([-dlcbps][-rwxsStT]{9})\s+\d+\s+(\S+)\s+(\S+)\s+(\d+)\s+(\w{3} [ \d]\d  ?[\d:]{4,5}) (.*)$)");
    std::vector<TListed> out;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        std::smatch m;
        if (!std::regex_match(row, m, line)) continue;
        TListed l;
        l.mode = m[1];
        l.uid = std::atoll(m[2].str().c_str());
        l.gid = std::atoll(m[3].str().c_str());
        l.size = std::strtoull(m[4].str().c_str(), nullptr, 10);
        l.date = m[5];
        std::string name = m[6];
        l.directory = l.mode[0] == 'd';
        l.link = l.mode[0] == 'l';
        // A link's " -> target" is split off and a hard link's " link to ..." is dropped. Trailing
        // slashes and a leading "./" are removed, so "./docs/" becomes "docs".
        if (l.link) {
            const size_t arrow = name.find(" -> ");
            if (arrow != std::string::npos) {
                l.target = name.substr(arrow + 4);
                name.resize(arrow);
            }
        }
        const size_t hard = name.find(" link to ");
        if (hard != std::string::npos) name.resize(hard);
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        if (name.rfind("./", 0) == 0) name.erase(0, 2);
        l.name = name;
        out.push_back(l);
    }
    return out;
}

namespace {

// The JSON string starting at a quote; \uXXXX pairs become UTF-8.
std::string JsonString(const std::string& text, size_t& at) {
    std::string out;
    ++at;
    // Encodes a code point as UTF-8 in one to four bytes by range; 0xE9 gives C3 A9.
    auto put = [&out](uint32_t c) {
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    };
    while (at < text.size() && text[at] != '"') {
        if (text[at] != '\\') {
            out += text[at++];
            continue;
        }
        const char e = text[at + 1];
        at += 2;
        if (e == 'u') {
            uint32_t c = uint32_t(std::stoul(text.substr(at, 4), nullptr, 16));
            at += 4;
            if (c >= 0xD800 && c < 0xDC00 && text.compare(at, 2, "\\u") == 0) {
                const uint32_t low = uint32_t(std::stoul(text.substr(at + 2, 4), nullptr, 16));
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 6;
            }
            put(c);
        } else {
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
    }
    ++at;
    return out;
}

} // namespace

// A scan of lsar's JSON, not a full parser. It starts at the '[' after "lsarContents", and depth
// counts nesting only inside entries. The array's '[' adds nothing and an entry's '{' makes depth
// 1, so only keys at depth 1 are the entry's own; nested containers raise depth and are ignored.
// The '}' that returns depth to 0 finishes an entry, and the closing ']' at depth 0 ends the scan.
std::vector<TListed> ParseLsarJson(const std::string& text) {
    std::vector<TListed> out;
    const size_t contents = text.find("\"lsarContents\"");
    if (contents == std::string::npos) return out;
    size_t at = text.find('[', contents);
    int depth = 0;
    TListed current;
    std::string key;
    bool expectValue = false;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            const std::string s = JsonString(text, at);
            if (expectValue && depth == 1) {
                if (key == "XADFileName")
                    current.name = s;
                else if (key == "XADLinkDestination") {
                    current.target = s;
                    current.link = true;
                } else if (key == "XADLastModificationDate")
                    current.date = s;
                expectValue = false;
            } else if (depth == 1) {
                key = s;
            }
            continue;
        }
        if (c == ':')
            expectValue = true;
        else if (c == ',')
            expectValue = false;
        else if (c == '{' || c == '[') {
            if (c == '{' && depth == 0) current = TListed();
            if (depth >= 1 || c == '{') ++depth;
            if (c == '[' && depth == 0) { /* the contents array itself */
            }
        } else if (c == '}' || c == ']') {
            if (depth == 0) break;
            --depth;
            if (depth == 0 && c == '}') {
                // Trailing slashes are dropped, as in the bsdtar listing.
                while (current.name.size() > 1 && current.name.back() == '/')
                    current.name.pop_back();
                out.push_back(current);
            }
        } else if (expectValue && depth == 1 &&
                   (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == 't' ||
                    c == 'f')) {
            size_t end = at;
            while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != '\n')
                ++end;
            const std::string v = text.substr(at, end - at);
            if (key == "XADFileSize")
                current.size = std::strtoull(v.c_str(), nullptr, 10);
            else if (key == "XADIsDirectory")
                current.directory = v.rfind("true", 0) == 0 || v == "1";
            else if (key == "XADPosixPermissions")
                current.mode = ModeString(uint32_t(std::atoll(v.c_str())), false, false);
            expectValue = false;
            at = end;
            continue;
        }
        ++at;
    }
    return out;
}

std::vector<TListed> ByName(std::vector<TListed> list) {
    // stable_sort keeps entries with equal names in their listed order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TListed& a, const TListed& b) { return a.name < b.name; });
    return list;
}

// One line per entry, such as "-rw-r--r-- 0 0 5 [Jan  1  1970] docs/a.txt"; directories get a
// trailing "/" and links " -> target".
std::string Describe(const std::vector<TListed>& list) {
    std::string text;
    for (const TListed& l : list)
        text += l.mode + " " + std::to_string(l.uid) + " " + std::to_string(l.gid) + " " +
                std::to_string(l.size) + " [" + l.date + "] " + l.name + (l.directory ? "/" : "") +
                (l.link ? " -> " + l.target : "") + "\n";
    return text;
}
