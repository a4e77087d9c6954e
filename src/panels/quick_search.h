// The panel quick search: a text typed by the user that moves the cursor to
// the first entry whose name starts with it, case ignored through the
// Unicode case table. The search works on a plain array of entries and
// answers with the new cursor index; the caller moves the cursor.
// Invariant: after every operation the text is empty or a prefix (case
// ignored) of the name under the returned cursor.
#pragma once

#include "panels/entry.h"

#include <string>

// Whether name starts with prefix, case ignored.
bool StartsWithIgnoreCase(const wchar_t* name, const std::wstring& prefix);

class CQuickSearch {
public:
    bool Active() const { return !m_text.empty(); }
    const std::wstring& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

    // Appends ch and searches from the cursor; when no entry matches, the
    // character is dropped again. Returns the cursor to use.
    int Type(wchar_t ch, entry* const* entries, int count, int cursor);
    // Next (+1) or previous (-1) match, starting beside the cursor.
    int Next(int direction, entry* const* entries, int count, int cursor);
    // Drops the last character and searches again from the cursor.
    int Backspace(entry* const* entries, int count, int cursor);
    // The text becomes the longest prefix shared by every entry that starts
    // with it, written as in the name under the cursor.
    void Complete(entry* const* entries, int count, int cursor);

private:
    // Empties the text when the cursor's entry no longer starts with it.
    void Revalidate(entry* const* entries, int count, int cursor);
    // First entry from `from` stepping by direction, wrapping once; -1 if none.
    int Find(entry* const* entries, int count, int from, int direction) const;

    std::wstring m_text;
};
