// What a panel view needs from the thing it shows: the entry array, the
// cursor and first visible index, the tagged totals, the directory and its
// read error. The directory panel model and the flattened directory tree
// both present themselves this way, so one view draws either.
// Invariant expected of implementations: 0 <= Cursor() < EntryCount() and
// 0 <= FirstVisible() <= Cursor() whenever EntryCount() > 0.
#pragma once

#include "panels/entry.h"
#include "panels/selection.h"

#include <string>
#include <vector>

class IPanelListing {
public:
    virtual ~IPanelListing() = default;

    virtual int EntryCount() const = 0;
    virtual entry* const* Entries() const = 0;
    virtual int Cursor() const = 0;
    virtual void SetCursor(int index) = 0;
    virtual int FirstVisible() const = 0;
    virtual void SetFirstVisible(int index) = 0;
    virtual TTagTotals TagTotals() const = 0;
    virtual void SetTagTotals(const TTagTotals& totals) = 0;
    // The directory shown (the frame title).
    virtual std::wstring Directory() const = 0;
    // 0 when the directory was read, else the error of the last read.
    virtual int ReadError() const { return 0; }
    // Target text of a symbolic link entry (empty when unknown).
    virtual std::wstring LinkTarget(const entry&) { return {}; }
    // The view tells how many entries fit on the screen.
    virtual void SetVisibleCount(int /*count*/) {}
};

// A listing that owns its entries: the tree view's rows, tests, and any
// caller with entries of its own.
class CEntryListing : public IPanelListing {
public:
    CEntryListing() = default;
    explicit CEntryListing(std::vector<EntryPtr> entries, std::wstring directory = {});

    void Replace(std::vector<EntryPtr> entries);
    void SetDirectory(std::wstring directory) { m_directory = std::move(directory); }
    void SetReadError(int error) { m_readError = error; }

    int EntryCount() const override { return static_cast<int>(m_pointers.size()); }
    entry* const* Entries() const override { return m_pointers.data(); }
    int Cursor() const override { return m_cursor; }
    void SetCursor(int index) override { m_cursor = index; }
    int FirstVisible() const override { return m_first; }
    void SetFirstVisible(int index) override { m_first = index; }
    TTagTotals TagTotals() const override { return m_totals; }
    void SetTagTotals(const TTagTotals& totals) override { m_totals = totals; }
    std::wstring Directory() const override { return m_directory; }
    int ReadError() const override { return m_readError; }

private:
    std::vector<EntryPtr> m_entries;
    std::vector<entry*> m_pointers;
    int m_cursor = 0;
    int m_first = 0;
    TTagTotals m_totals;
    std::wstring m_directory;
    int m_readError = 0;
};
