// CPanelListing: the directory panel model (CPanel) seen as a listing a
// CPanelView can draw and act on. It holds a reference only; the panel
// owns its entries.
#pragma once

#include "panels/panel.h"
#include "panels/panel_listing.h"

class CPanelListing : public IPanelListing {
public:
    explicit CPanelListing(CPanel& panel) : m_panel(panel) {}

    int EntryCount() const override { return m_panel.Count(); }
    entry* const* Entries() const override { return m_panel.Entries(); }
    int Cursor() const override { return m_panel.Cursor(); }
    void SetCursor(int index) override { m_panel.SetCursor(index); }
    int FirstVisible() const override { return m_panel.FirstVisible(); }
    void SetFirstVisible(int index) override { m_panel.SetFirstVisible(index); }
    TTagTotals TagTotals() const override { return {m_panel.TaggedCount(), m_panel.TaggedSize()}; }
    void SetTagTotals(const TTagTotals& t) override { m_panel.SetTagTotals(t.count, t.size); }
    // The source's title for the directory shown.
    std::wstring Directory() const override;
    int ReadError() const override { return m_panel.ReadError(); }
    std::wstring LinkTarget(const entry& e) override;
    void SetVisibleCount(int count) override { m_panel.SetVisibleRows(count); }

private:
    CPanel& m_panel;
};
