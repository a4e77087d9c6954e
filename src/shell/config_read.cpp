// Reading "ox.ini": sections, key lines, rule lines, environment.
#include "shell/config.h"

#include "console/colours.h"
#include "foundation/options.h"
#include "panels/filter_rule.h"
#include "shell/config_keys.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Indexes into kSectionNames. Sections 0 to 13 also index Options().Archivers and
// DefaultArchivers().
enum : int {
    kFirstArchiverSection = 0,
    kAssociationsSection = 14,
    kColoursSection = 17,
    kDirectoryColoursSection = 18,
    kEnvironmentSection = 19,
    kGeneralSection = 20,
    kNoSection = -1,
};

const char* const kSectionNames[] = {
    "[Archiver:ZIP]",        "[Archiver:RAR]",    "[Archiver:LHARC]",    "[Archiver:ARJ]",
    "[Archiver:ACE]",        "[Archiver:HA]",     "[Archiver:GZIP]",     "[Archiver:TAR]",
    "[Archiver:7ZIP]",       "[Archiver:BZIP2]",  "[Archiver:XZ]",       "[Archiver:TAR/GZIP]",
    "[Archiver:TAR/BZIP2]",  "[Archiver:TAR/XZ]", "[Associations]",      "[Viewer Associations]",
    "[Editor Associations]", "[Colours]",         "[Directory Colours]", "[Environment]",
    "[General Options]",
};

// Deleter for the unique_ptr in ReadFile, so the stream closes on every return.
struct FileCloser {
    void operator()(FILE* f) const noexcept { std::fclose(f); }
};

// One line of at most kConfigMaxLine bytes; a longer line is consumed whole
// and reported as too long, a NUL byte cuts the line there.
enum class LineRead { Ok, TooLong, End };

LineRead ReadLine(FILE* f, Estring& line) {
    line.Clear();
    bool tooLong = false, cut = false, any = false;
    for (int c; (c = std::getc(f)) != EOF;) {
        any = true;
        // The newline is not stored. A line of only "\n" returns Ok and empty.
        if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Ok;
        if (c == 0) cut = true;
        if (cut || tooLong) continue;
        // Only the first kConfigMaxLine bytes are kept. The rest of the line is still read up to
        // its newline, so the next call starts on the next line.
        if (line.Length() >= kConfigMaxLine)
            tooLong = true;
        else
            line.Append(static_cast<char>(c));
    }
    // End comes only when no byte at all was read, so a last line without a newline is still
    // returned.
    if (!any) return LineRead::End;
    return tooLong ? LineRead::TooLong : LineRead::Ok;
}

// Line trimming eats the blank a default may end in ("-@ < "): a value that
// differs from the default only there keeps the default, so writing the
// defaults and reading them back gives the same record.
void SetArchiverField(TArchiverRecord& r, const TArchiverRecord& defaults, const Estring& key,
                      const Estring& value) {
    struct Field {
        const char* key;
        Estring TArchiverRecord::*field;
    };
    static const Field kFields[] = {
        {"Extract", &TArchiverRecord::Extract},
        {"ExtractListfileSwitch", &TArchiverRecord::ExtractListfileSwitch},
        {"Compress", &TArchiverRecord::Compress},
        {"CompressUpdate", &TArchiverRecord::CompressUpdate},
        {"CompressListfileSwitch", &TArchiverRecord::CompressListfileSwitch},
        {"Delete", &TArchiverRecord::Delete},
        {"CompressDirSpec", &TArchiverRecord::CompressDirSpec},
        {"ExtractDirSpec", &TArchiverRecord::ExtractDirSpec},
    };
    // A key that matches no field is dropped without a report.
    for (const Field& f : kFields)
        if (key == f.key) {
            const Estring& d = defaults.*f.field;
            const Estring trimmed(d.Text(), Trim::Right);
            const bool sameAsDefault = trimmed.Length() == value.Length() &&
                                       std::strcmp(trimmed.Text(), value.Text()) == 0;
            r.*f.field = sameAsDefault ? d : value;
            return;
        }
}

class CConfigReader {
public:
    // listsOnly skips key lines of the general section. Archiver and environment key lines are
    // still read.
    CConfigReader(bool listsOnly, std::vector<TConfigMessage>* messages)
        : m_listsOnly(listsOnly), m_messages(messages) {}

    void Line(const Estring& raw) {
        ++m_lineNo;
        const Estring line(raw.Text(), Trim::Both);
        // Headers match exactly and case-sensitively after trimming. A bracketed line that matches
        // none keeps the current section and is read as an ordinary line.
        if (line.At(0) == '[') {
            for (int i = 0; i <= kGeneralSection; ++i)
                if (std::strcmp(line.Text(), kSectionNames[i]) == 0) {
                    m_section = i;
                    return;
                }
        }
        // Lines before the first known header are dropped.
        if (m_section == kNoSection) return;
        const int eq = line.Find('=');
        const int colon = line.Find(':');
        char separator =
            m_section == kEnvironmentSection || m_section < kAssociationsSection ? '=' : ':';
        if (m_section == kGeneralSection)
            separator = (eq >= 0 && (colon < 0 || eq < colon)) ? '=' : ':';
        const int at = separator == '=' ? eq : colon;
        // A line without its separator is dropped silently, so blank lines cost nothing.
        if (at < 0) return;
        if (separator == ':')
            RuleLine(line, at);
        else if (!(m_listsOnly && m_section == kGeneralSection))
            KeyLine(line, at);
    }

    // A line longer than kConfigMaxLine (its first part in `start`): never
    // used, always reported, like any other line that cannot be read.
    void TooLong(const Estring& start) {
        // Counted like any line, so later line numbers stay right.
        ++m_lineNo;
        const Estring line(start.Text(), Trim::Both);
        int end = line.Length();
        for (const char separator : {'=', ':'})
            if (const int at = line.Find(separator); at >= 0 && at < end) end = at;
        Estring key(line.Left(end).Text(), Trim::Both);
        // Keys over 64 characters are cut and marked with "...".
        if (key.Length() > kLongKeyShown) key = key.Left(kLongKeyShown) + "...";
        ReportBadDirective(key);
    }

private:
    static constexpr int kLongKeyShown = 64;

    void Report(Westring text, Westring detail) {
        // A null list drops every report, as the reloads want.
        if (m_messages) m_messages->push_back({std::move(text), std::move(detail)});
    }

    void ReportBadDirective(const Estring& key) {
        // Joined rather than formatted: a key may be as long as a line.
        const Estring text = Estring("Bad directive (") + key + ") in ox.ini, line " +
                             Estring::FromInteger(m_lineNo);
        Westring wide;
        wide.FromUtf8(text);
        Report(wide, Westring());
    }

    void KeyLine(const Estring& line, int at) {
        const Estring key(line.Left(at).Text(), Trim::Both);
        const Estring value(line.Text() + at + 1, Trim::Both);
        if (m_section < kAssociationsSection) {
            SetArchiverField(Options().Archivers[m_section], DefaultArchivers()[m_section], key,
                             value);
        } else if (m_section == kEnvironmentSection) {
            // An empty key is skipped silently. A variable that cannot be added is reported.
            if (!key.IsEmpty() && !AddEnvironmentVariable(key, value)) ReportBadDirective(key);
        } else if (key.Length() == 2 && (key.At(0) == 'd' || key.At(0) == 'D') &&
                   key.At(1) >= '0' && key.At(1) <= '9') {
            // "d0" to "D9" fill stored path slots 0 to 9, indexed by the digit.
            Options().StoredPaths[key.At(1) - '0'].FromUtf8(value);
        } else if (const TConfigKey* k = FindConfigKey(key.Text())) {
            // A value of the wrong kind keeps what the key had (its default).
            if (!SetConfigValue(*k, value, Options())) ReportBadDirective(key);
        } else {
            // Unknown keys are reported, not stored.
            ReportBadDirective(key);
        }
    }

    void RuleLine(const Estring& line, int at) {
        // A bracketed line such as an unknown "[Archiver:..." header also splits at ':'. This
        // keeps it out of the rule lists.
        if (Estring::CompareIgnoreCase(line.Left(9).Text(), "[Archiver") == 0) return;
        // Rule lines in the general section go to the associations list.
        const int section = m_section == kGeneralSection ? kAssociationsSection : m_section;
        const bool colour = section == kColoursSection || section == kDirectoryColoursSection;
        TFilterRule rule;
        rule.expression.FromUtf8(Estring(line.Left(at).Text(), Trim::Both));
        Estring value(line.Text() + at + 1, Trim::Both);
        // A value that starts with a second colon marks the rule. Outside the colour sections the
        // colon is removed: "*.bak : : x" gives value "x". Colour values keep it.
        if (value.At(0) == ':') {
            rule.second = true;
            if (!colour) value = Estring(value.Text() + 1, Trim::Both);
        }
        rule.value.FromUtf8(value);
        // A rule whose expression fails to compile is reported with the line and the evaluator's
        // message, and is not added.
        if (!rule.filter.Compile(rule.expression.Text())) {
            Westring detail;
            detail.FromUtf8(line);
            detail.Append(L' ');
            detail.Append(rule.filter.Error());
            Report(L"Error in association", detail);
            return;
        }
        // Sections 14 to 18 map to rule lists 0 to 4 in kSectionNames order.
        RuleList(static_cast<RuleSection>(section - kAssociationsSection))
            .push_back(std::move(rule));
    }

    bool m_listsOnly;
    std::vector<TConfigMessage>* m_messages;
    // Stays kNoSection until a known header is read.
    int m_section = kNoSection;
    int m_lineNo = 0;
};

// Feeds every line of the stream to the reader.
void ReadStream(FILE* f, CConfigReader& reader) {
    Estring line;
    for (;;) {
        const LineRead r = ReadLine(f, line);
        if (r == LineRead::End) break;
        if (r == LineRead::TooLong)
            reader.TooLong(line);
        else
            reader.Line(line);
    }
}

// The same for a file; the open error, or 0.
int ReadFile(const Estring& path, CConfigReader& reader) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.Text(), "r"));
    // The fopen errno is returned. Nothing is read.
    if (!f) return errno;
    ReadStream(f.get(), reader);
    return 0;
}

void ApplyChecks(TOptions& o) {
    if (o.MouSpeed <= 0 || o.MouSpeed > 1000) o.MouSpeed = 8;
    if (o.TabWidth < 1 || o.TabWidth > 8) o.TabWidth = 8;
    if (o.Lines > 250 || o.Lines < 0) o.Lines = 25;
    // A width no screen has would only make the cell buffer absurd.
    if (o.Columns > 1000 || o.Columns < 0) o.Columns = 80;
}

} // namespace

Estring DefaultConfigurationPath() {
    // An unset HOME is treated as empty.
    const char* home = std::getenv("HOME");
    return Estring(home ? home : "").WithoutTrailingSlash() + "/.oxl/ox.ini";
}

void ResetConfiguration() {
    // Options, colours, shadows and rule lists are all reset, so a load never carries values over
    // from a previous one.
    Options() = TOptions();
    Colours() = kDefaultColours;
    ShadowsEnabled() = true;
    for (TFilterRuleList& list : AllRuleLists())
        list.clear();
}

std::vector<TConfigMessage> LoadConfiguration(const Estring& path) {
    ResetConfiguration();
    std::vector<TConfigMessage> messages;
    CConfigReader reader(false, &messages);
    const int error = ReadFile(path, reader);
    // A missing file is silent. Any other open error is reported with its errno text and the path
    // as detail.
    if (error != 0 && error != ENOENT) {
        TConfigMessage m;
        m.text.FromUtf8(Estring::ErrorText(error));
        m.detail.FromUtf8(path);
        messages.push_back(std::move(m));
    }
    // The checks run after reading, so the file's values are the ones corrected.
    ApplyChecks(Options());
    return messages;
}

std::vector<TConfigMessage> LoadConfigurationFrom(std::FILE* file) {
    ResetConfiguration();
    std::vector<TConfigMessage> messages;
    CConfigReader reader(false, &messages);
    // A null stream leaves the defaults, still passed through the checks.
    if (file) ReadStream(file, reader);
    ApplyChecks(Options());
    return messages;
}

namespace {

void ClearLists() {
    for (TFilterRuleList& list : AllRuleLists())
        list.clear();
    // The environment is cleared with the rule lists. The general options stay.
    Options().Environment.clear();
}

} // namespace

void ReloadConfigurationLists(const Estring& path) {
    ClearLists();
    // No message list, so nothing is reported during a reload. The open error from ReadFile is
    // dropped too, which leaves the lists empty.
    CConfigReader reader(true, nullptr);
    (void)ReadFile(path, reader);
}

void ReloadConfigurationListsFrom(std::FILE* file) {
    ClearLists();
    CConfigReader reader(true, nullptr);
    if (file) ReadStream(file, reader);
}
