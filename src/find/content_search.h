// The contents side of file find and its replace: a text looked for in a
// file with the viewer's search, so case, whole words and code pages behave
// as they do in the viewer. A file is compared in its own encoding,
// detected from its first bytes as the viewer detects it (a byte order mark,
// UTF-8, UTF-16, UTF-32, else the text code page), unless a translation
// code page is given: then every file is read as that code page.
#pragma once

#include "text/text_format.h"
#include "viewer/byte_source.h"
#include "viewer/text_search.h"

#include <cstdint>
#include <functional>
#include <string>

struct TFileText {
    TTextEncoding encoding;
    int64_t textStart = 0; // after a byte order mark
};

// How a file's bytes are read as text. codePage > 0: as that code page.
TFileText FileTextOf(IByteSource& file, int codePage);

class CContentSearch {
public:
    CContentSearch(std::u32string text, int codePage, const TSearchOptions& options);

    // Prepares `search` for the file; false when the text cannot stand in
    // it (a character the file's code page lacks).
    [[nodiscard]] bool PrepareFor(IByteSource& file, CTextSearch& search, TFileText& how) const;
    // Whether the file holds the text; a file that cannot be opened or
    // read does not. cancelled() is asked between pieces of a large file.
    bool Contains(const std::string& path, const std::function<bool()>& cancelled = {}) const;

    const std::u32string& Text() const { return m_text; }
    int CodePage() const { return m_codePage; }
    const TSearchOptions& Options() const { return m_options; }

private:
    std::u32string m_text;
    int m_codePage;
    TSearchOptions m_options;
};
