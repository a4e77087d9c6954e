// Reading, appending to and rewriting the history file.
#include "panels/history.h"

#include "foundation/case_table.h"
#include "foundation/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

Westring DecodeLine(const char* bytes, int count) {
    Westring text;
    // Undecodable bytes come through as Latin-1: a usable entry rather than none.
    [[maybe_unused]] const bool valid = text.FromUtf8(bytes, count);
    return text;
}

// The field number of a line, or -1 for a command line. A number that names
// no list ("12", "-1") gives kFieldHistoryCount: the line is dropped.
int FieldNumber(const std::string& line, size_t& separator) {
    separator = line.find(static_cast<char>(kFieldSeparator));
    if (separator != 1 && separator != 2) return -1;
    const int k = std::atoi(line.substr(0, separator).c_str());
    return k < 0 ? kFieldHistoryCount : k;
}

struct TFileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Reads one line without its line end; lines over the limit are cut.
bool ReadLine(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < static_cast<size_t>(kHistoryMaxLine))
            line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A line break inside a text would split the entry in two on reading.
bool Storable(const Estring& text) {
    return text.Find('\n') < 0 && text.Find('\r') < 0;
}

} // namespace

void LoadHistoryLine(CHistories& histories, const Estring& utf8Line) {
    const std::string line(utf8Line.Text(), static_cast<size_t>(utf8Line.Length()));
    size_t separator = 0;
    const int k = FieldNumber(line, separator);
    if (k < 0) {
        histories.AddCommand(DecodeLine(line.data(), static_cast<int>(line.size())), false);
    } else if (k < kFieldHistoryCount) {
        const size_t from = separator + 1;
        histories.AddField(DecodeLine(line.data() + from, static_cast<int>(line.size() - from)), k,
                           false);
    }
}

size_t KeepNewestOnly(std::vector<Westring>& list, HistoryMatch match) {
    // The key tells entries apart exactly as the list's own comparison does:
    // commands by their code points, field texts by their lower-case forms
    // up to a NUL (Westring equality) and their length.
    auto key = [match](const Westring& text) {
        std::wstring k(text.Text(), static_cast<size_t>(text.Length()));
        if (match == HistoryMatch::IgnoreCase) {
            const size_t nul = k.find(L'\0');
            if (nul != std::wstring::npos) k.resize(nul);
            for (wchar_t& c : k)
                c = CaseLower(c);
            k.append(1, L'\0').append(std::to_wstring(text.Length()));
        }
        return k;
    };
    size_t comparisons = 0;
    auto equal = [&comparisons](const std::wstring& a, const std::wstring& b) {
        ++comparisons;
        return a == b;
    };
    std::unordered_set<std::wstring, std::hash<std::wstring>, decltype(equal)> seen(
        list.size() * 2 + 1, std::hash<std::wstring>(), equal);
    std::vector<Westring> kept;
    kept.reserve(list.size());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (seen.insert(key(*it)).second) kept.push_back(std::move(*it));
    list.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
    return comparisons;
}

bool CHistories::Load(int maxHist, int maxFieldHist) {
    if (m_file.IsEmpty()) return false;
    TFilePtr f(std::fopen(m_file.Text(), "rb"));
    if (!f) return false;
    LoadFrom(f.get());
    f.reset();
    return TrimAfterLoad(maxHist, maxFieldHist);
}

void CHistories::LoadFrom(std::FILE* f) {
    // Lines are gathered per list, after what the lists already hold, and
    // the older of two equal entries dropped in one pass from the newest
    // end: a long file loads in linear time and keeps the order of last use.
    std::vector<Westring> commands;
    std::array<std::vector<Westring>, kFieldHistoryCount> fields;
    std::string line;
    while (ReadLine(f, line)) {
        size_t separator = 0;
        const int k = FieldNumber(line, separator);
        if (k < 0) {
            // AddCommand's rule for leading space, without its search.
            Westring command =
                WithoutLeadingSpace(DecodeLine(line.data(), static_cast<int>(line.size())));
            if (!command.IsEmpty()) commands.push_back(std::move(command));
        } else if (k < kFieldHistoryCount) {
            const size_t from = separator + 1;
            Westring text = DecodeLine(line.data() + from, static_cast<int>(line.size() - from));
            if (!text.IsEmpty()) fields[static_cast<size_t>(k)].push_back(std::move(text));
        }
    }
    // Commands added before loading stay newest; field lines from the file
    // come after what a field list already holds, as AddField would put them.
    commands.insert(commands.end(), m_commands.begin(), m_commands.end());
    m_commands = std::move(commands);
    (void)KeepNewestOnly(m_commands, HistoryMatch::Exact);
    for (size_t k = 0; k < fields.size(); ++k) {
        std::vector<Westring>& list = m_fields[k];
        list.insert(list.end(), std::make_move_iterator(fields[k].begin()),
                    std::make_move_iterator(fields[k].end()));
        (void)KeepNewestOnly(list, HistoryMatch::IgnoreCase);
    }
}

bool CHistories::TrimAfterLoad(int maxHist, int maxFieldHist) {
    bool over = maxHist >= 0 && static_cast<int>(m_commands.size()) > maxHist;
    for (const auto& list : m_fields)
        if (maxFieldHist >= 0 && static_cast<int>(list.size()) > maxFieldHist) over = true;
    if (!over) return false;
    if (maxHist >= 0 && static_cast<int>(m_commands.size()) > maxHist)
        m_commands.erase(m_commands.begin(), m_commands.end() - maxHist);
    return Rewrite(maxFieldHist) == 0;
}

int CHistories::Rewrite(int maxFieldHist) const {
    if (m_file.IsEmpty()) return ENOENT;
    std::string data;
    for (const Westring& c : m_commands) {
        const Estring bytes = c.ToUtf8();
        if (!Storable(bytes)) continue;
        data.append(bytes.Text(), static_cast<size_t>(bytes.Length()));
        data.push_back('\n');
    }
    for (int k = 0; k < kFieldHistoryCount; ++k) {
        const auto& list = m_fields[static_cast<size_t>(k)];
        const size_t keep = maxFieldHist < 0
                                ? list.size()
                                : std::min(list.size(), static_cast<size_t>(maxFieldHist));
        for (size_t i = list.size() - keep; i < list.size(); ++i) {
            const Estring bytes = list[i].ToUtf8();
            if (!Storable(bytes)) continue;
            data += std::to_string(k);
            data.push_back(static_cast<char>(kFieldSeparator));
            data.append(bytes.Text(), static_cast<size_t>(bytes.Length()));
            data.push_back('\n');
        }
    }
    return ReplaceFileContents(m_file, data);
}

void CHistories::AppendLine(const Estring& line) const {
    if (m_file.IsEmpty() || !Storable(line)) return;
    const int fd = open(m_file.Text(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return; // appending is best effort
    std::string data(line.Text(), static_cast<size_t>(line.Length()));
    data.push_back('\n');
    [[maybe_unused]] const bool written = WriteAll(fd, data);
    close(fd);
}
