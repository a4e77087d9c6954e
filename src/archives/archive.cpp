/*
 * Opens an archive file by trying each format reader in turn on one shared read context. It then
 * sorts the collected entries and builds the directory index that later listings query. The settle
 * lambda turns a reader's result into a decision: acceptance fixes the type, rejection discards
 * partial entries, and failure or cancellation ends detection with no type.
 */
#include "archives/archive.h"

#include "archives/archive_reader.h"
#include "console/console.h"
#include "foundation/std_file.h"

namespace {

using TReader = ArchiveReadResult (*)(CArchiveReadContext&);

// Pairs a reader with the type code OpenArchive reports when that reader accepts.
struct TDetection {
    TReader reader;
    int type;
};

// The order matters: a gzip, bzip2 or xz file holding a TAR archive is that
// compressed TAR, and only otherwise a single compressed file.
constexpr TDetection kOrder[] = {
    {ReadZipArchive, kArchiveZip},           {ReadRarArchive, kArchiveRar},
    {ReadLhaArchive, kArchiveLharc},         {ReadArjArchive, kArchiveArj},
    {ReadAceArchive, kArchiveAce},           {ReadHaArchive, kArchiveHa},
    {ReadTarGzipArchive, kArchiveTarGzip},   {ReadGzipFile, kArchiveGzip},
    {ReadTarArchive, kArchiveTar},           {Read7ZipArchive, kArchive7Zip},
    {ReadTarBzip2Archive, kArchiveTarBzip2}, {ReadBzip2File, kArchiveBzip2},
    {ReadTarXzArchive, kArchiveTarXz},       {ReadXzFile, kArchiveXz},
};

// The view points into text's buffer, so it is valid only while text lives.
std::wstring_view View(const Westring& text) {
    return {text.Text(), size_t(text.Length())};
}

} // namespace

CArchive::CArchive() : m_cancel([] { return BreakRequest().load() == BreakState::Requested; }) {}

// Leaves m_path and the error fields alone, so ErrorMessage stays readable after a failed open.
void CArchive::Close() {
    m_index.Clear();
    m_store.Clear();
    m_type = kArchiveNone;
    m_current = Westring();
}

int CArchive::OpenArchive(const Westring& path) {
    Close();
    m_path = path;
    m_message = Estring();
    m_errorCode = 0;
    m_cancelled = false;
    m_fileSize = 0;

    StdFile file;
    if (const int error = file.Open(path, 0, StdFile::kShareNone); error != 0) {
        m_errorCode = error;
        m_message = Estring::ErrorText(error);
        return kArchiveNone;
    }
    if (const int error = file.Size(m_fileSize); error != 0) {
        m_errorCode = error;
        m_message = Estring::ErrorText(error);
        return kArchiveNone;
    }
    const CArchiveNameDecoder names(ArchiveNameCodePage());
    CArchiveReadContext context(file, m_fileSize, m_store, names, m_cancel);
    context.archivePath = path;

    int type = kArchiveNone;
    // Returns true once detection is over. Rejected empties the store so the next reader starts
    // clean. Only Accepted sets type. After Failed or Cancelled the type stays kArchiveNone, so
    // the entries are dropped below and the caller sees the message or WasCancelled.
    auto settle = [&](ArchiveReadResult result, int candidate) {
        switch (result) {
        case ArchiveReadResult::Accepted:
            type = candidate;
            return true;
        case ArchiveReadResult::Rejected:
            m_store.Clear();
            return false;
        case ArchiveReadResult::Failed:
            m_message = context.message;
            m_store.Clear();
            return true;
        case ArchiveReadResult::Cancelled:
            m_cancelled = true;
            m_store.Clear();
            return true;
        }
        return true;
    };
    bool decided = false;
    for (const TDetection& step : kOrder) {
        // Polled before each reader as well as inside them, so a cancel between two slow probes
        // ends detection at once.
        if (m_cancel && m_cancel()) {
            m_cancelled = true;
            m_store.Clear();
            decided = true;
            break;
        }
        if (settle(step.reader(context), step.type)) {
            decided = true;
            break;
        }
    }
    // Reached only when every reader rejected. The fallback's result is settled the same way, with
    // the type it reports.
    if (!decided) {
        int other = kArchiveNone;
        const ArchiveReadResult result = ReadOtherArchive(context, other);
        settle(result, other);
    }
    file.Close();
    if (type == kArchiveNone) {
        m_store.Clear();
        return kArchiveNone;
    }
    // The index takes each directory's members as one run of adjacent equal paths, so the store
    // must be sorted before Build.
    m_store.Sort();
    m_index.Build(m_store);
    m_type = type;
    return type;
}

bool CArchive::IsArchive(const Westring& path) {
    CArchive archive;
    return archive.OpenArchive(path) != kArchiveNone;
}

std::span<const TArchiveEntry* const> CArchive::EntriesIn(const Westring& dir) const {
    return m_index.EntriesIn(View(dir));
}

bool CArchive::List(const Westring& dir, std::vector<const TArchiveEntry*>& out) const {
    return m_index.List(View(dir), out);
}

bool CArchive::HasDirectory(const Westring& dir) const {
    return m_index.Exists(View(dir));
}
