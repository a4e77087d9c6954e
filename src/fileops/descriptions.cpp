/*
 * Caches description files in memory, one per directory, and writes the changes back. Load reads a
 * directory's file once and keeps every line's raw text, so lines that do not parse come through a
 * rewrite unchanged. Get, Set, Remove, Copy and Move work on that cache and mark it changed. Flush
 * writes each changed, unlocked file through a temporary file renamed over the old one, or deletes
 * it when no lines remain, then drops the cache entry so the next use reads the disk again.
 */
#include "fileops/descriptions.h"

#include "fileops/byte_path.h"
#include "fileops/temp_name.h"

#include <algorithm>
#include <cerrno>

namespace {

// Whole files above this size are not description files; leave them alone.
constexpr uint64_t kMaxDescriptionFile = 4 << 20;

} // namespace

// `"my file" note` gives the name "my file" and the text "note", and `a.txt   hi` gives "a.txt"
// and "hi". A line that starts with a blank, or holds an empty or unclosed quoted name, is
// rejected.
bool CDescriptions::ParseLine(const std::string& line, std::string& name, std::string& text) {
    size_t pos = 0;
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos || close == 1) return false;
        name = line.substr(1, close - 1);
        pos = close + 1;
    } else {
        pos = line.find_first_of(" \t");
        name = line.substr(0, pos);
        if (name.empty()) return false;
        if (pos == std::string::npos) pos = line.size();
    }
    // Blanks between the name and the text are skipped; trailing blanks stay in the text.
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    text = line.substr(pos);
    return true;
}

std::string CDescriptions::FormatLine(const std::string& name, const std::string& text) {
    // Quotes are added only for a name with a space or tab, so ("a b", "x") becomes `"a b" x`.
    const bool quote = name.find_first_of(" \t") != std::string::npos;
    return (quote ? "\"" + name + "\"" : name) + " " + text;
}

bool CDescriptions::Representable(const std::string& name, const std::string& text) {
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos ||
        text.find_first_of("\r\n") != std::string::npos)
        return false;
    const bool quoted = name.find_first_of(" \t") != std::string::npos;
    // A quoted name cannot hold a quote, because parsing stops at the first one; an unquoted name
    // cannot start with one, or it would be read as quoted.
    return quoted ? name.find('"') == std::string::npos : name[0] != '"';
}

std::vector<CDescriptions::TLine> CDescriptions::ParseFile(const std::string& data,
                                                           std::string& eol) {
    std::vector<TLine> lines;
    // One CRLF anywhere makes the whole file be written back with CRLF line ends.
    eol = data.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string raw = data.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        start = end + 1;
        // Blank lines are dropped and are not written back.
        if (raw.empty()) continue;
        TLine line;
        // A line that does not parse keeps an empty name, so it is written back as it was but
        // never matched.
        if (!ParseLine(raw, line.name, line.text)) line.name.clear();
        line.raw = std::move(raw);
        lines.push_back(std::move(line));
    }
    return lines;
}

CDescriptions::TFile& CDescriptions::Load(const std::string& dir) {
    auto found = m_files.find(dir);
    if (found != m_files.end()) return found->second;
    // The entry is created even when the open fails, so each directory is opened at most once per
    // cache lifetime.
    TFile& file = m_files[dir];
    int fd = -1;
    const int rc = m_fs.OpenRead(JoinPath(dir, kDescriptionFile), FollowLinks::Yes, fd);
    if (rc != 0) {
        // A file that is there but cannot be read is never written over.
        file.locked = rc != ENOENT;
        return file;
    }
    file.existed = true;
    // The entry stays locked unless a regular file of at most 4 MiB is read without error;
    // otherwise there are no lines to read.
    file.locked = true;
    struct stat st;
    std::string data;
    if (m_fs.Fstat(fd, st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) <= kMaxDescriptionFile) {
        data.resize(static_cast<size_t>(st.st_size));
        size_t at = 0;
        int error = 0;
        while (at < data.size()) {
            size_t got = 0;
            error = m_fs.ReadAt(fd, data.data() + at, data.size() - at, at, got);
            // The loop also stops when a read returns 0 bytes, such as for a file that shrank; the
            // data is trimmed to what arrived.
            if (error != 0 || got == 0) break;
            at += got;
        }
        data.resize(at);
        // A read error keeps what was read for lookups but locks the file against writing.
        file.locked = error != 0;
    }
    (void)m_fs.Close(fd);
    file.lines = ParseFile(data, file.eol);
    return file;
}

std::string CDescriptions::Get(const std::string& dir, const std::string& name) {
    const TFile& file = Load(dir);
    for (const TLine& line : file.lines)
        if (!line.name.empty() && line.name == name) return line.text;
    return std::string();
}

void CDescriptions::Set(const std::string& dir, const std::string& name, const std::string& text) {
    // A name no line can carry loses its description rather than the file
    // its other lines.
    if (!Representable(name, text)) return;
    TFile& file = Load(dir);
    for (TLine& line : file.lines)
        if (!line.name.empty() && line.name == name) {
            line.text = text;
            line.raw = FormatLine(name, text);
            file.changed = true;
            return;
        }
    file.lines.push_back({name, text, FormatLine(name, text)});
    file.changed = true;
}

void CDescriptions::Remove(const std::string& dir, const std::string& name) {
    TFile& file = Load(dir);
    // Every line with that name goes, duplicates included.
    const auto gone = std::remove_if(file.lines.begin(), file.lines.end(),
                                     [&](const TLine& l) { return l.name == name; });
    // When nothing matched, the file is not marked changed.
    if (gone == file.lines.end()) return;
    file.lines.erase(gone, file.lines.end());
    file.changed = true;
}

void CDescriptions::Copy(const std::string& src, const std::string& dst) {
    const std::string text = Get(DirOf(src), NameOf(src));
    // An empty description is not copied.
    if (!text.empty()) Set(DirOf(dst), NameOf(dst), text);
}

void CDescriptions::Move(const std::string& src, const std::string& dst) {
    const std::string srcDir = DirOf(src);
    const std::string text = Get(srcDir, NameOf(src));
    if (text.empty()) return;
    Set(DirOf(dst), NameOf(dst), text);
    // Runs even when Set refused the destination name, so the source line is removed anyway.
    Remove(srcDir, NameOf(src));
}

int CDescriptions::Write(const std::string& dir, TFile& file) {
    const std::string path = JoinPath(dir, kDescriptionFile);
    if (file.lines.empty()) {
        // With no lines left, a file that was loaded is deleted, and one already gone counts as
        // success; a file that never existed is not created.
        const int rc = file.existed ? m_fs.Unlink(path) : 0;
        return rc == ENOENT ? 0 : rc;
    }
    std::string data;
    for (const TLine& line : file.lines)
        data += line.raw + file.eol;
    int fd = -1;
    std::string temp;
    int rc = MakeAtTempName(path, temp,
                            [&](const std::string& t) { return m_fs.CreateNew(t, 0644, fd); });
    if (rc != 0) return rc;
    size_t at = 0;
    while (rc == 0 && at < data.size()) {
        size_t wrote = 0;
        rc = m_fs.Write(fd, data.data() + at, data.size() - at, wrote);
        // A write of 0 bytes is treated as ENOSPC, so the loop cannot spin.
        if (rc == 0 && wrote == 0) rc = ENOSPC;
        at += wrote;
    }
    struct stat old;
    if (rc == 0 && file.existed && m_fs.Stat(path, old) == 0)
        (void)m_fs.SetFileMode(fd, old.st_mode & 07777);
    const int closed = m_fs.Close(fd);
    // A close error is reported only when nothing failed before it.
    if (rc == 0) rc = closed;
    if (rc == 0) rc = m_fs.Rename(temp, path, ReplaceTarget::Yes);
    // On any failure the temporary file is removed and the old file stays as it was.
    if (rc != 0) (void)m_fs.Unlink(temp);
    return rc;
}

int CDescriptions::Flush(const std::string& dir) {
    const auto found = m_files.find(dir);
    if (found == m_files.end()) return 0;
    // Unchanged or locked files are not written, but they are still dropped from the cache.
    const int rc = found->second.changed && !found->second.locked ? Write(dir, found->second) : 0;
    m_files.erase(found);
    return rc;
}

int CDescriptions::Flush() {
    int first = 0;
    for (auto& [dir, file] : m_files) {
        const int rc = file.changed && !file.locked ? Write(dir, file) : 0;
        // Every file is still written after a failure, and the first nonzero error code is
        // returned.
        if (first == 0) first = rc;
    }
    m_files.clear();
    return first;
}
