// Where a string field finds its history list (Alt+Down): a small provider
// interface, so the histories kept elsewhere need not be known here, and a
// plain list for callers that have the strings at hand. Entries are shown in
// the order the provider gives them.
#pragma once

#include "foundation/westring.h"

#include <vector>

class IFieldHistory {
public:
    virtual ~IFieldHistory() = default;
    virtual int Count() const = 0;
    virtual Westring Entry(int index) const = 0;
};

class TFieldHistoryList : public IFieldHistory {
public:
    explicit TFieldHistoryList(std::vector<Westring> entries) : m_entries(std::move(entries)) {}
    int Count() const override { return static_cast<int>(m_entries.size()); }
    Westring Entry(int index) const override { return m_entries[static_cast<size_t>(index)]; }

private:
    std::vector<Westring> m_entries;
};

// Show the history under a field at screen (column, line), width columns
// wide. Returns the chosen index, or -1 when cancelled or empty.
int ChooseFromHistory(const IFieldHistory& history, int column, int line, int width);
