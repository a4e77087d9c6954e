/*
 * Finds text inside a file with the viewer's search. Contains opens the path as a viewer file and
 * accepts regular files only. PrepareFor picks the encoding through FileTextOf and prepares a
 * CTextSearch with it. Find then runs from the text start, past any byte order mark.
 */
#include "find/content_search.h"

#include "text/format_detect.h"
#include "viewer/view_file.h"

#include <vector>

TFileText FileTextOf(IByteSource& file, int codePage) {
    TFileText how;
    // A given code page skips detection, and textStart stays 0.
    if (codePage > 0) {
        how.encoding = TTextEncoding{TextFormat::CodePage, codePage, false};
        return how;
    }
    uint8_t sample[kDetectSampleSize];
    // A short file fills only n bytes of the sample; ResolveEncoding looks at those bytes and
    // reports the byte order mark's length through start.
    const size_t n = file.ReadAt(0, sample, sizeof sample);
    size_t start = 0;
    how.encoding = ResolveEncoding(sample, n, TTextEncoding{}, &start);
    how.textStart = static_cast<int64_t>(start);
    return how;
}

CContentSearch::CContentSearch(std::u32string text, int codePage, const TSearchOptions& options)
    : m_text(std::move(text)), m_codePage(codePage), m_options(options) {
    // Whatever options are passed, file searches run forward as text.
    m_options.reverse = false;
    m_options.hexBytes = false;
}

bool CContentSearch::PrepareFor(IByteSource& file, CTextSearch& search, TFileText& how) const {
    how = FileTextOf(file, m_codePage);
    return search.Prepare(m_text, how.encoding, m_options, how.textStart);
}

bool CContentSearch::Contains(const std::string& path,
                              const std::function<bool()>& cancelled) const {
    CViewFile file;
    // A file that cannot be opened, or is not a regular file, counts as not containing the text.
    if (file.OpenBytes(path) != 0 || file.Kind() != ViewFileKind::Regular) return false;
    CTextSearch search;
    TFileText how;
    // When the text cannot be written in the file's encoding, the file cannot hold it.
    if (!PrepareFor(file, search, how)) return false;
    return search.Find(file, how.textStart, cancelled).Found();
}
