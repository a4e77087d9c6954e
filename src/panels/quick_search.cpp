/*
 * Implements the quick search over a plain array of entries. Every operation first calls
 * Revalidate, so a text left over from a cursor that has since moved is dropped before it is used.
 * Type, Next and Backspace then call Find, which walks the array circularly from a start index and
 * returns the first name that starts with the text, or -1. Each returns a cursor index and leaves
 * the move to the caller; Complete changes only the text.
 */
#include "panels/quick_search.h"

#include "foundation/case_table.h"

// An empty prefix matches any name; a name shorter than the prefix fails when its terminator is
// reached, before any read past its end.
bool StartsWithIgnoreCase(const wchar_t* name, const std::wstring& prefix) {
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!name[i] || CaseUpper(name[i]) != CaseUpper(prefix[i])) return false;
    }
    return true;
}

void CQuickSearch::Revalidate(entry* const* entries, int count, int cursor) {
    // A cursor outside 0..count-1 also clears the text.
    if (cursor < 0 || cursor >= count || !StartsWithIgnoreCase(entries[cursor]->name, m_text))
        m_text.clear();
}

int CQuickSearch::Find(entry* const* entries, int count, int from, int direction) const {
    if (count <= 0) return -1;
    // The double modulo maps any start into 0..count-1, so from = -1 with count = 5 starts at 4,
    // and from = 5 starts at 0.
    int i = ((from % count) + count) % count;
    for (int step = 0; step < count; ++step) {
        if (StartsWithIgnoreCase(entries[i]->name, m_text)) return i;
        // Direction is +1 or -1; adding count keeps the index non-negative, so each entry is
        // tested once.
        i = (i + direction + count) % count;
    }
    return -1;
}

int CQuickSearch::Type(wchar_t ch, entry* const* entries, int count, int cursor) {
    Revalidate(entries, count, cursor);
    m_text.push_back(ch);
    // The search starts at the cursor itself, so the cursor stays put while its own name still
    // matches the longer text.
    const int found = Find(entries, count, cursor, +1);
    if (found < 0) {
        m_text.pop_back();
        return cursor;
    }
    return found;
}

int CQuickSearch::Next(int direction, entry* const* entries, int count, int cursor) {
    Revalidate(entries, count, cursor);
    // Starting beside the cursor finds another match; when the cursor's entry is the only match,
    // the wrap brings Find back to the cursor.
    const int found = Find(entries, count, cursor + direction, direction);
    return found < 0 ? cursor : found;
}

int CQuickSearch::Backspace(entry* const* entries, int count, int cursor) {
    Revalidate(entries, count, cursor);
    if (!m_text.empty()) m_text.pop_back();
    if (m_text.empty()) return cursor;
    // Revalidate left the text a prefix of the cursor's name, so the shorter text matches there
    // too and Find stops at the cursor at once.
    const int found = Find(entries, count, cursor, +1);
    return found < 0 ? cursor : found;
}

void CQuickSearch::Complete(entry* const* entries, int count, int cursor) {
    Revalidate(entries, count, cursor);
    if (cursor < 0 || cursor >= count) return;
    const std::wstring own = entries[cursor]->name;
    size_t common = own.size();
    // The matching entries include the cursor's own (or every entry, if Revalidate cleared the
    // text), so common never grows. Example: text "re", names "Readme.txt" under the cursor and
    // "README.md" share 7 characters, so the text becomes "Readme.".
    for (int i = 0; i < count; ++i) {
        const wchar_t* name = entries[i]->name;
        if (!StartsWithIgnoreCase(name, m_text)) continue;
        size_t k = 0;
        while (k < common && name[k] && CaseUpper(name[k]) == CaseUpper(own[k]))
            ++k;
        common = k;
    }
    m_text = own.substr(0, common);
}
