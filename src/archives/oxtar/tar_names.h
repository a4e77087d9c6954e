// Member names of the TAR rewrite: the form compared (no "./" in front, no
// "/" behind), the stored form kept in front, the name as read, and the
// UTF-8 locale the rewrite runs in. Names are UTF-8 to the program whatever
// the environment says; libarchive converts names by the locale (its pax
// writer needs that conversion to succeed), so the rewrite switches its
// thread to a UTF-8 locale. Names that are not UTF-8 then stay bytes
// (libarchive marks them as binary).
#pragma once

#include <string>

struct archive_entry;

// The name as stored for comparing: no leading "./", no trailing "/".
std::string NormalTarName(std::string name);
// The "./" (or "././") NormalTarName takes off the front of `stored`.
std::string LeadingDots(const std::string& stored);
// A name as read: libarchive gives none in the locale's form when a UTF-8
// name cannot be converted to it, and then the UTF-8 form is the one that
// matches the names on the disk.
std::string StoredName(archive_entry* e);
// Makes the calling thread use a UTF-8 character type for its lifetime.
class CUtf8Locale {
public:
    CUtf8Locale();
    ~CUtf8Locale();
    CUtf8Locale(const CUtf8Locale&) = delete;
    CUtf8Locale& operator=(const CUtf8Locale&) = delete;

private:
    void* m_locale = nullptr;
    void* m_saved = nullptr;
};
