/*
 * Normalises member names for comparing and switches the calling thread to a UTF-8 locale for a
 * scope.
 */
#include "archives/oxtar/tar_names.h"

#include <archive_entry.h>

#include <clocale>
#include <locale.h>

std::string NormalTarName(std::string name) {
    // Example: "././a/" becomes "a"; "./" stays, since the loop needs more than two characters,
    // and then loses its slash to become ".".
    while (name.size() > 2 && name.compare(0, 2, "./") == 0)
        name.erase(0, 2);
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name;
}

std::string LeadingDots(const std::string& stored) {
    size_t at = 0;
    // The same condition as NormalTarName, so this returns exactly the prefix it takes off.
    while (stored.size() - at > 2 && stored.compare(at, 2, "./") == 0)
        at += 2;
    return stored.substr(0, at);
}

std::string StoredName(archive_entry* e) {
    if (const char* name = archive_entry_pathname(e)) return name;
    if (const char* name = archive_entry_pathname_utf8(e)) return name;
    return {};
}

CUtf8Locale::CUtf8Locale() {
    locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!utf8) return; // then the process's own locale serves
    m_locale = utf8;
    // uselocale returns the thread's previous locale, which the destructor puts back before
    // freeing this one.
    m_saved = ::uselocale(utf8);
}

CUtf8Locale::~CUtf8Locale() {
    if (!m_locale) return;
    ::uselocale(static_cast<locale_t>(m_saved));
    ::freelocale(static_cast<locale_t>(m_locale));
}
