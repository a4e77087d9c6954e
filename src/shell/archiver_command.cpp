// Building archiver command lines and running them over a set of names.
#include "shell/archiver_command.h"

#include "exec/run_command.h"
#include "exec/shell_quote.h"
#include "exec/temp_name.h"
#include "foundation/westring.h"

#include <unistd.h>

namespace {

// A leading "-" would be read as an option by most archivers.
std::wstring Unoptioned(std::wstring name) {
    // "-v" becomes "./-v", which still names the same relative file but no longer reads as an
    // option.
    if (!name.empty() && name.front() == L'-') name.insert(0, L"./");
    return name;
}

// Builds base, then "./" for entries stored with that prefix, then the path: base "x/", dotSlash
// set, path "a" gives "x/./a".
std::wstring Joined(std::wstring_view base, const TArchiverName& entry) {
    std::wstring path(base);
    if (entry.dotSlash) path += L"./";
    path += entry.path;
    return path;
}

void ReplaceAll(std::wstring& text, std::wstring_view what, std::wstring_view with) {
    // The search resumes after the inserted text, so a replacement that contains what is never
    // matched again.
    for (size_t at = text.find(what); at != std::wstring::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A zero-length or failed write gives up; there is no retry after an interrupted call.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The list file is removed however the run ends.
class CListFile {
public:
    // Removes the file only when Create has set a path.
    ~CListFile() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    [[nodiscard]] bool Create(const std::wstring& text) {
        const int fd = CreateTemporaryFile(std::string(), m_path);
        if (fd < 0) return false;
        const bool written = WriteAll(fd, CommandBytes(text));
        // close is tried even after a failed write, and a close failure also fails Create.
        return close(fd) == 0 && written;
    }
    std::wstring Path() const {
        Westring w;
        (void)w.FromUtf8(Estring(m_path.c_str()));
        return std::wstring(w.Text(), static_cast<size_t>(w.Length()));
    }

private:
    std::string m_path;
};

// A list file holds one name per line, so a name with a line break would split. Such sets go on
// the command line instead.
bool AnyLineBreak(const std::vector<TArchiverName>& names) {
    for (const TArchiverName& n : names)
        if (n.path.find_first_of(L"\n\r") != std::wstring::npos) return true;
    return false;
}

} // namespace

std::wstring ArchiverText(const Estring& field) {
    Westring w;
    (void)w.FromUtf8(field);
    return std::wstring(w.Text(), static_cast<size_t>(w.Length()));
}

std::wstring ArchiverArgument(std::wstring_view name) {
    return QuoteForShell(Unoptioned(std::wstring(name)));
}

std::wstring BuildArchiverCommand(std::wstring_view tmpl, std::wstring_view archive,
                                  std::wstring_view files) {
    // The archive path is guarded against a leading "-" and quoted for the shell.
    const std::wstring quoted = ArchiverArgument(archive);
    std::wstring line(tmpl);
    const bool hasArchive = line.find(L"%a") != std::wstring::npos;
    const bool hasFiles = line.find(L"%f") != std::wstring::npos;
    // The archive first: a "%f" inside the archive's name must stay as it is.
    if (hasFiles) ReplaceAll(line, L"%f", L"\x1F");
    // For the template "x %f %a" with archive "a%f.zip": %f becomes 0x1F, %a becomes the quoted
    // name, then 0x1F becomes the file text. The "%f" inside the name is never replaced.
    if (hasArchive) ReplaceAll(line, L"%a", quoted);
    if (hasFiles) ReplaceAll(line, L"\x1F", files);
    // A missing placeholder is appended, archive first and then files, so "zip -r" becomes "zip -r
    // <archive> <files>".
    if (!hasArchive) line += L" " + quoted;
    if (!hasFiles) line += L" " + std::wstring(files);
    return line;
}

int BuildAndRun(IArchiverRunner& runner, std::wstring_view tmpl, std::wstring_view archive,
                std::wstring_view files, const std::wstring& directory) {
    return runner.Run(BuildArchiverCommand(tmpl, archive, files), directory);
}

std::wstring DirSpecName(const TArchiverName& entry, std::wstring_view base, std::wstring_view spec,
                         bool listFile) {
    const std::wstring path = Joined(base, entry);
    if (!entry.directory || spec.empty()) {
        return listFile ? Unoptioned(path) : ArchiverArgument(path);
    }
    std::wstring out;
    std::wstring word;
    auto flush = [&] {
        if (word.empty()) return;
        if (!out.empty()) out += listFile ? L'\n' : L' ';
        out += listFile ? Unoptioned(word) : ArchiverArgument(word);
        word.clear();
    };
    for (wchar_t c : spec) {
        if (c == L' ') {
            flush();
        } else if (c == L'!') {
            word += path;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// Delete reuses the extract list switch and extract directory spec.
TArchiverCommand CommandFor(const TArchiverRecord& record, ArchiverOp op) {
    switch (op) {
    case ArchiverOp::Extract:
        return {ArchiverText(record.Extract), ArchiverText(record.ExtractListfileSwitch),
                ArchiverText(record.ExtractDirSpec)};
    case ArchiverOp::Delete:
        return {ArchiverText(record.Delete), ArchiverText(record.ExtractListfileSwitch),
                ArchiverText(record.ExtractDirSpec)};
    case ArchiverOp::Compress:
        return {ArchiverText(record.Compress), ArchiverText(record.CompressListfileSwitch),
                ArchiverText(record.CompressDirSpec)};
    }
    // Reached only for a value outside the enum, and gives an empty command.
    return {};
}

TEntriesRun RunForEntries(IArchiverRunner& runner, const TArchiverRecord& record, ArchiverOp op,
                          std::wstring_view archive, std::wstring_view base,
                          const std::vector<TArchiverName>& names, const std::wstring& directory,
                          const std::function<void(size_t)>& done) {
    const TArchiverCommand command = CommandFor(record, op);
    TEntriesRun result;
    // Reports each index from the count already done up to upTo, so each name is reported once and
    // in order.
    auto processed = [&](size_t upTo) {
        for (; result.processed < upTo; ++result.processed)
            if (done) done(result.processed);
    };
    // With no names, no command runs and the status keeps TEntriesRun's initial value.
    if (names.empty()) return result;

    // Uses a list file when the record has a list switch and no name contains a line break. There
    // is one run for all names, and they are reported done only if it succeeds.
    if (!command.listSwitch.empty() && !AnyLineBreak(names)) {
        std::wstring text;
        for (const TArchiverName& n : names)
            text += DirSpecName(n, base, command.dirSpec, true) + L"\n";
        CListFile list;
        if (!list.Create(text)) {
            result.status = -1;
            return result;
        }
        // The switch is joined to the quoted list path with no space between them, so any
        // separator has to be part of the switch text.
        const std::wstring files = command.listSwitch + ArchiverArgument(list.Path());
        result.status = BuildAndRun(runner, command.tmpl, archive, files, directory);
        if (result.status == 0) processed(names.size());
        return result;
    }

    std::wstring text;
    size_t batchEnd = 0;
    // Packs names into batches whose template, text, one separator and new name stay within
    // kArchiverLineLimit. A single name longer than the limit still runs alone.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring name = DirSpecName(names[i], base, command.dirSpec, false);
        if (!text.empty() &&
            command.tmpl.size() + text.size() + 1 + name.size() > kArchiverLineLimit) {
            result.status = BuildAndRun(runner, command.tmpl, archive, text, directory);
            // A failed batch stops the run: earlier batches stay reported as done, and later names
            // are never tried.
            if (result.status != 0) return result;
            processed(batchEnd);
            text.clear();
        }
        if (!text.empty()) text += L' ';
        text += name;
        batchEnd = i + 1;
    }
    // Runs the last batch. Since an empty set returned earlier, text is not empty here.
    result.status = BuildAndRun(runner, command.tmpl, archive, text, directory);
    if (result.status == 0) processed(batchEnd);
    return result;
}
