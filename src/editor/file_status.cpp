/*
 * Keeps one TFileStatus per name in a sorted collection owned by the store, and turns the records'
 * positions, encodings and bookmarks into a line-based text file and back. Store and Load give
 * each inserted record the next clock value in used. Format uses that value to keep only the
 * newest kStatusFileRecords, oldest first. Parse drops malformed lines instead of failing, and
 * Load caps the bytes it reads, so a damaged file loses only what cannot be read. Save writes
 * through ReplaceFileContents with mode 0600.
 */
#include "editor/file_status.h"

#include "foundation/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view kHeader = "OX/L editor status 1";
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr size_t kMaxNameBytes = 4096;
// Eight fixed numbers come first: format, code page, byte order mark, top line, cursor row, cursor
// index, left column and a reserved 0. After them come a line and a column for each bookmark.
constexpr int kNumbers = 8 + 2 * kBookmarkCount;

// Names may hold any byte but NUL; the file is lines of text, so control
// bytes and the escape character itself are written as %XX.
std::string Escape(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // Example: a tab becomes %09 and "50%" becomes "50%25".
        if (c < 0x20 || c == 0x7F || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c != '%') {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // A % needs two characters after it, so "%4" at the end of the name is refused.
        if (i + 2 >= text.size()) return false;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        const int value = hi * 16 + lo;
        // %00 is refused because names hold no NUL; an empty or over-long result also fails the
        // line.
        if (value == 0) return false;
        out.push_back(static_cast<char>(value));
        i += 2;
    }
    return !out.empty() && out.size() <= kMaxNameBytes;
}

// kNumbers integers separated by single blanks, each within [lo, INT_MAX].
bool ParseNumbers(std::string_view text, int (&values)[kNumbers]) {
    size_t pos = 0;
    for (int k = 0; k < kNumbers; ++k) {
        if (k > 0) {
            if (pos >= text.size() || text[pos] != ' ') return false;
            ++pos;
        }
        const char* begin = text.data() + pos;
        const char* end = text.data() + text.size();
        int value = 0;
        const auto [next, ec] = std::from_chars(begin, end, value);
        // from_chars takes no leading blank or plus sign, so doubled blanks or "+1" fail the line,
        // as does anything left after the last number.
        if (ec != std::errc() || next == begin) return false;
        values[k] = value;
        pos += static_cast<size_t>(next - begin);
    }
    return pos == text.size();
}

bool ParseLine(std::string_view line, TFileStatus& r) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    if (!Unescape(line.substr(0, tab), r.name)) return false;
    int v[kNumbers];
    if (!ParseNumbers(line.substr(tab + 1), v)) return false;
    // The format may be at most CodePage, the code page 0..65535 and the byte order mark 0 or 1;
    // the positions must not be negative.
    if (v[0] < 0 || v[0] > static_cast<int>(TextFormat::CodePage)) return false;
    if (v[1] < 0 || v[1] > 65535 || v[2] < 0 || v[2] > 1) return false;
    for (int k = 3; k < 8; ++k)
        if (v[k] < 0) return false;
    r.encoding = TTextEncoding{static_cast<TextFormat>(v[0]), v[1], v[2] == 1};
    r.topLine = v[3];
    r.cursorRow = v[4];
    r.cursorIndex = v[5];
    r.leftColumn = v[6];
    // v[7] is kept for later use (0 now).
    for (int k = 0; k < kBookmarkCount; ++k) {
        const int line = v[8 + 2 * k];
        const int column = v[9 + 2 * k];
        // A column of -1 marks an empty bookmark, which Format writes as "0 -1".
        if (line < 0 || column < -1) return false;
        r.history.bookmarks[static_cast<size_t>(k)] =
            column < 0 ? TBookmark{} : TBookmark{line, column};
    }
    // Only positions come from the file, never an undo history.
    r.hasHistory = false;
    return true;
}

} // namespace

class FileStatusStore::CRecords : public TSortedCollection<TFileStatus, std::string> {
protected:
    const std::string* KeyOf(TFileStatus* item) const override { return &item->name; }
    int Compare(const std::string* a, const std::string* b) const override {
        return a->compare(*b);
    }
};

FileStatusStore::FileStatusStore() : m_records(new CRecords) {}

FileStatusStore::~FileStatusStore() {
    delete m_records;
}

const TFileStatus* FileStatusStore::Find(const std::string& name) const {
    return m_records->FindExact(&name);
}

// Removing first keeps one record per name, and the new used value makes this record the newest.
void FileStatusStore::Store(TFileStatus record) {
    Remove(record.name);
    record.used = ++m_clock;
    m_records->Insert(new TFileStatus(std::move(record)));
}

void FileStatusStore::Remove(const std::string& name) {
    int index = 0;
    if (m_records->Search(&name, index) == 0 && m_records->Get(index)) m_records->DeleteCurrent();
}

int FileStatusStore::Count() const {
    return m_records->Count();
}

void FileStatusStore::Clear() {
    m_records->Clear();
}

std::string FileStatusStore::Format() const {
    std::vector<const TFileStatus*> order;
    for (int i = 0; i < m_records->Count(); ++i)
        order.push_back(m_records->At(i));
    // The records are sorted oldest first and the front is cut, so with 600 records the 100 least
    // recently used are dropped and the newest is written last.
    std::sort(order.begin(), order.end(),
              [](const TFileStatus* a, const TFileStatus* b) { return a->used < b->used; });
    if (order.size() > static_cast<size_t>(kStatusFileRecords))
        order.erase(order.begin(), order.end() - kStatusFileRecords);
    std::string out(kHeader);
    out += '\n';
    for (const TFileStatus* r : order) {
        out += Escape(r->name);
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "\t%d %d %d %d %d %d %d 0",
                      static_cast<int>(r->encoding.format), r->encoding.codePage,
                      r->encoding.bom ? 1 : 0, r->topLine, r->cursorRow, r->cursorIndex,
                      r->leftColumn);
        out += numbers;
        for (const TBookmark& b : r->history.bookmarks) {
            std::snprintf(numbers, sizeof numbers, " %d %d", b.IsSet() ? b.line : 0,
                          b.IsSet() ? b.column : -1);
            out += numbers;
        }
        out += '\n';
    }
    return out;
}

std::vector<TFileStatus> FileStatusStore::Parse(std::string_view text) {
    std::vector<TFileStatus> out;
    size_t pos = text.find('\n');
    if (pos == std::string_view::npos || text.substr(0, pos) != kHeader) return out;
    ++pos;
    // Reading stops after kStatusFileRecords good records; bad lines do not count toward that
    // limit.
    while (pos < text.size() && out.size() < static_cast<size_t>(kStatusFileRecords)) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        TFileStatus r;
        if (ParseLine(text.substr(pos, nl - pos), r)) out.push_back(std::move(r));
        pos = nl + 1;
    }
    return out;
}

void FileStatusStore::Load() {
    if (m_file.empty()) return;
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string text;
    char buf[65536];
    ssize_t n;
    // Reads in 64 KiB blocks while the text is under kMaxFileBytes; the last block may overshoot,
    // and the resize below cuts the text back to the cap.
    while (text.size() < kMaxFileBytes && (n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (text.size() > kMaxFileBytes) text.resize(kMaxFileBytes);
    // A name already in the store keeps its record; the others are added as newer than every
    // record stored so far.
    for (TFileStatus& r : Parse(text))
        if (!Find(r.name)) {
            r.used = ++m_clock;
            m_records->Insert(new TFileStatus(std::move(r)));
        }
}

int FileStatusStore::Save() const {
    if (m_file.empty()) return 0;
    TReplaceOptions options;
    options.newFileMode = 0600;
    return ReplaceFileContents(Estring(m_file.c_str()), Format(), options);
}

FileStatusStore& FileStatuses() {
    static FileStatusStore store;
    return store;
}
