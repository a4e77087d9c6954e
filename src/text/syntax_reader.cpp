// Reading "syntax.ini": lines of at most 1024 characters, a trailing
// backslash joining the next line, "!include " naming a file relative to the
// including one, "[Colour Classes]" sections of class lines, "[name:mask]"
// sections whose lines are read only when the mask matches the file, and the
// element lines of the keys below. Malformed lines are ignored.
#include "foundation/westring.h"
#include "panels/dir_search.h"
#include "panels/filter.h"
#include "text/syntax_definition.h"
#include "text/text_decoder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These limits bound the whole read. A physical line keeps at most 1024 decoded characters, and a
// backslash-joined line stops growing past 65536. Includes nest at most 16 deep, at most 256 files
// are opened, and all files together contribute at most 16 MiB (16 << 20 bytes).
constexpr size_t kMaxLineChars = 1024;
constexpr size_t kMaxJoinedChars = 65536;
constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxIncludedFiles = 256;
constexpr size_t kMaxTotalBytes = 16u << 20;

// Cuts t at its first c: before, after; false (all in before) when absent.
bool SplitFirst(std::u32string_view t, char32_t c, std::u32string_view& before,
                std::u32string_view& after) {
    const size_t at = t.find(c);
    if (at == std::u32string_view::npos) {
        before = t;
        after = {};
        return false;
    }
    before = t.substr(0, at);
    // The separator itself is skipped, so cutting "a:b:c" at ':' gives "a" and "b:c". Later fields
    // keep their colons for the next split.
    after = t.substr(at + 1);
    return true;
}

bool EqualsIgnoreCase(std::u32string_view a, std::u32string_view b) {
    // Lengths must match first, so "Words" equals "WORDS" but not "WORD".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (SyntaxUpper(a[i]) != SyntaxUpper(b[i])) return false;
    return true;
}

// The three fields of a state change, where "\:" is a colon and "\\" a
// backslash.
std::vector<std::u32string> SplitEscaped(std::u32string_view t) {
    // Starts with one field, so a text without colons gives one field and an empty text gives one
    // empty field. Each unescaped colon opens another; for example "a\:b : push : s" gives "a:b",
    // "push" and "s" after trimming.
    std::vector<std::u32string> fields(1);
    for (size_t i = 0; i < t.size(); ++i) {
        // A backslash escapes only a following colon or backslash. Before any other character, or
        // at the end, it stays as an ordinary character.
        if (t[i] == U'\\' && i + 1 < t.size() && (t[i + 1] == U':' || t[i + 1] == U'\\')) {
            fields.back().push_back(t[++i]);
        } else if (t[i] == U':') {
            fields.emplace_back();
        } else {
            fields.back().push_back(t[i]);
        }
    }
    for (std::u32string& f : fields)
        f = std::u32string(TrimBlanks(f));
    return fields;
}

std::u32string DecodeLine(std::string_view bytes) {
    std::u32string out;
    // Bytes that are not valid UTF-8 come out as raw byte characters instead of being dropped, so
    // a bad byte still takes its place in the line.
    CTextDecoder(TTextEncoding{TextFormat::Utf8, 0, false})
        .Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    return out;
}

Westring ToWide(std::u32string_view t) {
    Westring w;
    // Each character is narrowed by a plain cast, one by one.
    for (char32_t c : t)
        w.Append(static_cast<wchar_t>(c));
    return w;
}

} // namespace

class CSyntaxReader {
public:
    CSyntaxReader(CSyntaxDefinition& def, const Westring& fileName,
                  const CSyntaxDefinition::TFileReader& reader)
        : m_def(def), m_reader(reader) {
        const int slash = fileName.FindLast(L'/');
        // Only the part after the last slash is kept. Header matches masks against it when no
        // directory entry was found.
        m_name = slash >= 0 ? fileName.Mid(slash + 1) : fileName;
        EntryPtr found;
        // When the entry is found, Header prefers it over the bare name for mask matching.
        if (!fileName.IsEmpty() && FindFileEntry(fileName, found) == 0) m_entry = std::move(found);
    }

    bool ReadFile(const std::string& path, int depth) {
        // The depth and count checks come before ++m_files, so a refused include is not counted. A
        // file the reader cannot read still counts.
        if (depth > kMaxIncludeDepth || m_files >= kMaxIncludedFiles) return false;
        ++m_files;
        std::string contents;
        if (!m_reader(path, contents)) return false;
        // Includes read over and over stop at a total size.
        if (contents.size() > kMaxTotalBytes - m_bytes) contents.resize(kMaxTotalBytes - m_bytes);
        m_bytes += contents.size();
        const size_t slash = path.rfind('/');
        const std::string dir =
            slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        std::u32string joined;
        bool joining = false;
        size_t start = 0;
        while (start < contents.size()) {
            size_t end = contents.find('\n', start);
            if (end == std::string::npos) end = contents.size();
            std::string_view raw(contents.data() + start, end - start);
            // When the last line has no newline, start passes contents.size() and the loop ends.
            start = end + 1;
            // The carriage return is removed before the backslash check, so CRLF files join lines
            // the same way LF files do.
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            std::u32string line = DecodeLine(raw);
            // The cut comes after decoding, so the limit counts characters, not bytes.
            if (line.size() > kMaxLineChars) line.resize(kMaxLineChars);
            if (joining) {
                // A continuation that does not fit is dropped whole. The check below then looks
                // only at the joined text as it stands.
                if (joined.size() + line.size() <= kMaxJoinedChars) joined += line;
            } else {
                joined = std::move(line);
            }
            if (!joined.empty() && joined.back() == U'\\') {
                // The backslash is removed before the next line is appended. "words: a b \"
                // followed by "c d" becomes "words: a b c d".
                joined.pop_back();
                joining = true;
                continue;
            }
            joining = false;
            Line(joined, dir, depth);
        }
        // A file whose last line ends in a backslash still has its joined text processed.
        if (joining) Line(joined, dir, depth);
        return true;
    }

private:
    enum class Section { None, Classes, Match, Skip };

    void Line(const std::u32string& line, const std::string& dir, int depth) {
        // The directive is matched exactly, in lowercase, at the very start of the untrimmed line,
        // with one blank after it.
        if (line.compare(0, 9, U"!include ") == 0) {
            const std::u32string name(TrimBlanks(std::u32string_view(line).substr(9)));
            if (name.empty()) return;
            const std::string file = ToWide(name).ToUtf8().Text();
            // Absolute names are used as they are; others are joined to the including file's
            // directory. The included lines share m_section, so a header inside an include also
            // governs the rest of the including file.
            ReadFile(file[0] == '/' ? file : dir + file, depth + 1);
            return;
        }
        const std::u32string_view text = TrimBlanks(line);
        if (!text.empty() && text.front() == U'[') {
            // A line starting with '[' but lacking the closing ']' is ignored, and the current
            // section stays in force.
            if (text.size() >= 2 && text.back() == U']') Header(text.substr(1, text.size() - 2));
            return;
        }
        // Lines before any header, or in a section whose mask failed, are dropped. Empty lines
        // reach ClassLine or ElementLine, which reject them because they have no colon.
        switch (m_section) {
        case Section::Classes:
            ClassLine(text);
            return;
        case Section::Match:
            ElementLine(text);
            return;
        case Section::None:
        case Section::Skip:
            return;
        }
    }

    void Header(std::u32string_view inside) {
        if (EqualsIgnoreCase(TrimBlanks(inside), U"Colour Classes")) {
            m_section = Section::Classes;
            return;
        }
        std::u32string_view name, mask;
        // A header with no colon is neither the classes section nor a mask section. It turns off
        // reading until the next header.
        if (!SplitFirst(inside, U':', name, mask)) {
            m_section = Section::Skip;
            return;
        }
        CFilter filter;
        const Westring expression = ToWide(TrimBlanks(mask));
        // A mask that fails to compile counts as no match.
        bool match = filter.Compile(expression.Text());
        if (match) match = m_entry ? filter.Matches(*m_entry) : filter.Matches(m_name.Text());
        m_section = match ? Section::Match : Section::Skip;
        // Load treats the definition as active only when at least one section name was recorded
        // here.
        if (match) m_def.m_sections.emplace_back(TrimBlanks(name));
    }

    void ClassLine(std::u32string_view text) {
        std::u32string_view name, value;
        if (!SplitFirst(text, U':', name, value)) return;
        name = TrimBlanks(name);
        if (name.empty()) return;
        // Names are keyed upper-cased, so a later line with the same name in any case replaces the
        // earlier value.
        m_def.m_classes[SyntaxUpper(name)] = std::u32string(TrimBlanks(value));
    }

    struct TKeyPart {
        std::u32string_view key;
        std::u32string_view states;
        bool hasStates = false;
        TSyntaxOptions options;
    };

    // Handles "key(states)/options" and "key/options". For example, "string(Comment)/il" gives key
    // "string", states "Comment", ignoreCase and lineEnd.
    static TKeyPart ParseKeyPart(std::u32string_view part) {
        TKeyPart k;
        std::u32string_view options;
        const size_t open = part.find(U'(');
        if (open != std::u32string_view::npos) {
            k.key = part.substr(0, open);
            size_t close = part.rfind(U')');
            // A missing ')', or one before '(', makes everything after '(' the state list, and
            // then no options remain.
            if (close == std::u32string_view::npos || close < open) close = part.size();
            k.states = part.substr(open + 1, close - open - 1);
            k.hasStates = true;
            std::u32string_view after =
                close < part.size() ? part.substr(close + 1) : std::u32string_view();
            after = TrimBlanks(after);
            // Options are read only after a '/' that follows the ')'; any other trailing text is
            // ignored.
            if (!after.empty() && after.front() == U'/') options = after.substr(1);
        } else {
            std::u32string_view key;
            // Without parentheses, everything after the first '/' is option letters. hasStates
            // stays false, so the element applies in the default state only.
            SplitFirst(part, U'/', key, options);
            k.key = key;
        }
        k.key = TrimBlanks(k.key);
        for (char32_t c : options) {
            // Option letters are read without regard to case; unknown letters are skipped.
            switch (SyntaxUpper(c)) {
            case U'I':
                k.options.ignoreCase = true;
                break;
            case U'L':
                k.options.lineEnd = true;
                break;
            case U'W':
                k.options.wordEnd = true;
                break;
            default:
                break;
            }
        }
        return k;
    }

    template <class T> void Common(T& e, const TKeyPart& k, std::u32string_view colourClass) {
        // Options are not set here; only the kinds that use them copy k.options themselves.
        e.context.Parse(k.states, k.hasStates);
        e.colourClass = std::u32string(TrimBlanks(colourClass));
    }

    bool Full() const {
        // Once any one list reaches kSyntaxMaxElements, every further element line is ignored,
        // including escape and wordchars lines.
        return m_def.m_blocks.size() >= kSyntaxMaxElements ||
               m_def.m_changes.size() >= kSyntaxMaxElements ||
               m_def.m_wordLists.size() >= kSyntaxMaxElements ||
               m_def.m_symbolLists.size() >= kSyntaxMaxElements ||
               m_def.m_numbers.size() >= kSyntaxMaxElements ||
               m_def.m_wordChars.size() >= kSyntaxMaxElements;
    }

    void ElementLine(std::u32string_view text) {
        if (Full()) return;
        std::u32string_view keyPart, rest;
        // An element line is "key : colour class : value". A line with a single colon leaves the
        // value empty.
        if (!SplitFirst(text, U':', keyPart, rest)) return;
        const TKeyPart k = ParseKeyPart(keyPart);
        std::u32string_view first, value;
        SplitFirst(rest, U':', first, value);
        first = TrimBlanks(first);
        const std::u32string_view key = k.key;
        if (EqualsIgnoreCase(key, U"wordchars")) {
            WordChars(k, first);
        } else if (EqualsIgnoreCase(key, U"escape")) {
            // The field after the key is the escape character. It becomes the default only for
            // string lines read after it; earlier strings keep theirs.
            if (!first.empty()) m_def.m_escape = first.front();
        } else if (EqualsIgnoreCase(key, U"words")) {
            auto list = std::make_unique<SyntaxWordList>();
            Common(*list, k, first);
            list->ignoreCase = k.options.ignoreCase;
            size_t i = 0;
            // Words are split on blanks and tabs, empty pieces are skipped, and duplicates
            // collapse in the set. With "i" they are stored upper-cased.
            while (i < value.size()) {
                while (i < value.size() && (value[i] == U' ' || value[i] == U'\t'))
                    ++i;
                size_t j = i;
                while (j < value.size() && value[j] != U' ' && value[j] != U'\t')
                    ++j;
                if (j > i) {
                    const std::u32string_view w = value.substr(i, j - i);
                    list->words.insert(list->ignoreCase ? SyntaxUpper(w) : std::u32string(w));
                }
                i = j;
            }
            m_def.m_wordLists.push_back(std::move(list));
        } else if (EqualsIgnoreCase(key, U"symbols")) {
            auto list = std::make_unique<SyntaxSymbolList>();
            Common(*list, k, first);
            for (char32_t c : TrimBlanks(value))
                if (c < 256) list->table.set(c);
            m_def.m_symbolLists.push_back(std::move(list));
        } else if (EqualsIgnoreCase(key, U"number")) {
            auto rule = std::make_unique<SyntaxNumber>();
            Common(*rule, k, first);
            m_def.m_numbers.push_back(std::move(rule));
        } else if (EqualsIgnoreCase(key, U"string")) {
            std::u32string_view open, tail, close, escape;
            // The value is "open : close : escape", and only the first character of each is used.
            // An empty escape falls back to the one set by an earlier escape line.
            SplitFirst(value, U':', open, tail);
            SplitFirst(tail, U':', close, escape);
            open = TrimBlanks(open);
            close = TrimBlanks(close);
            escape = TrimBlanks(escape);
            if (open.empty() || close.empty()) return;
            auto e = std::make_unique<CSyntaxLiteralString>();
            Common(*e, k, first);
            e->options = k.options;
            e->open = open.front();
            e->close = close.front();
            e->escape = escape.empty() ? m_def.m_escape : escape.front();
            m_def.m_blocks.push_back(std::move(e));
        } else if (EqualsIgnoreCase(key, U"linecomment")) {
            const std::u32string_view start = TrimBlanks(value);
            if (start.empty()) return;
            auto e = std::make_unique<CSyntaxLineComment>();
            Common(*e, k, first);
            e->options = k.options;
            e->start = start;
            m_def.m_blocks.push_back(std::move(e));
        } else if (EqualsIgnoreCase(key, U"blockcomment")) {
            std::u32string_view start, end;
            SplitFirst(value, U':', start, end);
            // An empty end is kept as it is; an empty start is rejected in Block.
            Block(k, first, {}, TrimBlanks(start), TrimBlanks(end));
        } else if (EqualsIgnoreCase(key, U"state")) {
            std::u32string_view name, tail, start, end;
            SplitFirst(value, U':', name, tail);
            // The value is "name : start : end"; a state without a name is ignored.
            SplitFirst(tail, U':', start, end);
            name = TrimBlanks(name);
            if (name.empty()) return;
            Block(k, first, name, TrimBlanks(start), TrimBlanks(end));
        } else if (EqualsIgnoreCase(key, U"statechange")) {
            const std::vector<std::u32string> f = SplitEscaped(value);
            // SplitEscaped always returns at least one field, so an empty trigger is the real test
            // here.
            if (f.empty() || f[0].empty()) return;
            auto e = std::make_unique<CSyntaxStateChange>();
            Common(*e, k, first);
            e->options = k.options;
            e->trigger = f[0];
            const std::u32string action = f.size() > 1 ? SyntaxUpper(f[1]) : std::u32string();
            // The action is compared upper-cased. Anything other than PUSH or POP, including a
            // missing field, means Switch. A missing target stays empty.
            e->action = action == U"PUSH"  ? StateAction::Push
                        : action == U"POP" ? StateAction::Pop
                                           : StateAction::Switch;
            if (f.size() > 2) e->target = SyntaxUpper(f[2]);
            m_def.m_changes.push_back(std::move(e));
        }
    }

    void Block(const TKeyPart& k, std::u32string_view colourClass, std::u32string_view name,
               std::u32string_view start, std::u32string_view end) {
        if (start.empty()) return;
        auto e = std::make_unique<CSyntaxBlock>();
        Common(*e, k, colourClass);
        e->options = k.options;
        // Empty for block comments, so only named states carry a name.
        e->name = SyntaxUpper(name);
        e->start = start;
        e->end = end;
        m_def.m_blocks.push_back(std::move(e));
    }

    void WordChars(const TKeyPart& k, std::u32string_view chars) {
        CWordChars* set = nullptr;
        if (!k.hasStates) {
            // A line without a state list adds to the first set. That set is created with the
            // default context when none exists yet.
            if (m_def.m_wordChars.empty()) {
                m_def.m_wordChars.push_back(std::make_unique<CWordChars>());
                m_def.m_wordChars.back()->context.Parse({}, false);
            }
            set = m_def.m_wordChars.front().get();
        } else {
            // A set with a state list is reused when its context text equals the raw list between
            // the parentheses; otherwise a new set is made.
            for (auto& s : m_def.m_wordChars)
                if (s->context.Text() == k.states) set = s.get();
            if (!set) {
                m_def.m_wordChars.push_back(std::make_unique<CWordChars>());
                set = m_def.m_wordChars.back().get();
                set->context.Parse(k.states, true);
            }
        }
        for (char32_t c : chars)
            if (c < 256) set->table.set(c);
    }

    CSyntaxDefinition& m_def;
    const CSyntaxDefinition::TFileReader& m_reader;
    Westring m_name;
    EntryPtr m_entry;
    Section m_section = Section::None;
    int m_files = 0;
    size_t m_bytes = 0;
};

namespace {

bool ReadWholeFile(const std::string& path, std::string& contents) {
    // Only regular files, and not without end: an include of a device or a
    // giant file must not hang the program.
    constexpr size_t kMaxFileBytes = 8u << 20;
    // O_NONBLOCK keeps the open of a FIFO or device from blocking before fstat rejects it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file and read errors both end the loop; what was read so far is still returned as
        // success.
        if (got <= 0) break;
        contents.append(buffer, static_cast<size_t>(got));
        // The last read can pass the limit by less than one buffer.
        if (contents.size() >= kMaxFileBytes) break;
    }
    close(fd);
    return true;
}

} // namespace

bool CSyntaxDefinition::Load(const Westring& fileName, const std::string& syntaxFile) {
    return Load(fileName, syntaxFile, ReadWholeFile);
}

bool CSyntaxDefinition::Load(const Westring& fileName, const std::string& syntaxFile,
                             const TFileReader& reader) {
    // Clearing first means an empty path or a load with no matching section leaves nothing from an
    // earlier definition.
    Clear();
    if (syntaxFile.empty()) return false;
    CSyntaxReader read(*this, fileName, reader);
    // The result is not used; whether the definition is active depends only on matched sections.
    read.ReadFile(syntaxFile, 0);
    m_active = !m_sections.empty();
    // Finish runs whether or not a section matched.
    Finish();
    return m_active;
}
