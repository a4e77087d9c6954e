// Turning the bytes of stored names into wide text. Names go through the code
// page configured for archive names; code page 0 means the system's own
// encoding, UTF-8. A code page is turned into a 256-entry table once (bytes
// it cannot convert become U+2302), so a name costs no converter call: a
// 100 000-member archive must not open 100 000 converters.
#pragma once

#include <cstddef>
#include <string>

class CArchiveNameDecoder {
public:
    explicit CArchiveNameDecoder(int codePage = 0);

    int CodePage() const noexcept { return m_codePage; }
    // Replaces out with the decoded bytes.
    void Decode(const char* bytes, size_t count, std::wstring& out) const;
    // UTF-8 whatever the code page (ZIP names flagged UTF-8, RAR Unicode
    // names without an encoded part). Bytes that start no valid sequence are
    // kept as the code points of the same value.
    static void DecodeUtf8(const char* bytes, size_t count, std::wstring& out);

private:
    int m_codePage;
    const wchar_t* m_table = nullptr; // null: UTF-8
};

// The code page the archive layer uses now (the configured `CodePage`).
int ArchiveNameCodePage();
