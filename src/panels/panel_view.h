// CPanelView: one panel on the screen. It draws a listing (a directory or the
// flattened tree) in a double-line frame with the directory as the title,
// column headings, the entry grid of the display style and the status line,
// and it handles the keys and mouse clicks that belong to a panel: cursor
// movement, tagging, group selection and the quick search.
// Drawing is incremental: Update() redraws only what changed since the last
// draw (a cursor move redraws two entries and the status line, scrolling by
// one line scrolls the console rectangle and draws one new row).
// Invariant: m_drawnFirst/m_drawnCursor describe what is on the screen.
#pragma once

#include "console/console.h"
#include "foundation/options.h"
#include "panels/panel_listing.h"
#include "panels/quick_search.h"
#include "panels/selection.h"
#include "panels/status_line.h"
#include "panels/view_owner_names.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

enum class PanelKeyResult {
    NotHandled, // not a panel key: the caller handles it
    Handled,
    Open, // open the entry under the cursor (double click)
};

class CPanelView {
public:
    CPanelView(CConsole& console, IPanelListing& listing);

    // What is shown; a new listing (after a re-read or a change of
    // directory) is drawn whole by the next Update.
    void SetListing(IPanelListing& listing);
    IPanelListing& Listing() const { return *m_listing; }
    void SetPlace(int column, int line, int width, int height);
    void SetStyle(int style);
    int Style() const { return m_style; }
    void SetActive(bool active);
    bool Active() const { return m_active; }

    // Next Update draws everything (the listing changed under the view).
    void Invalidate() { m_needFull = true; }
    // Draws the whole panel now.
    void Draw();
    // Draws what changed since the last draw.
    void Update();

    // Keys of a panel. modifiers are the Mod:: bits held with the key.
    PanelKeyResult HandleKey(TKeyCode code, uint32_t modifiers = 0);
    PanelKeyResult HandleMouse(const TMouseRecord& mouse);
    // Whether the quick search owns the keyboard: the caller should offer
    // every key to HandleKey before its own bindings.
    bool QuickSearchActive() const { return m_search.Active(); }
    // A search kept by someone else (the tree's typing search) shown on the
    // status line instead; null for none. The text must outlive the view.
    void SetExternalSearch(const std::wstring* text) { m_externalSearch = text; }
    const CQuickSearch& QuickSearch() const { return m_search; }

    // Cursor moves with the scrolling rules of the style; redraws.
    void MoveCursor(int index);
    // Tagging (each redraws what it changed).
    void TagCurrentAndAdvance();
    void TagAll(TagMode mode, bool shiftHeld);
    void TagGroup(TagMode mode, bool includeDirs, const CFilter& filter);
    void RestoreSelection();
    // Directory sizes from the directory tree instead of the SUBDIR word.
    void ShowTreeSizes();

    // Select / unselect group asks for an expression through this hook
    // (the dialog); it returns false on Esc.
    using TGroupPrompt = std::function<bool(TagMode mode, bool& includeDirs, CFilter& filter)>;
    void SetGroupPrompt(TGroupPrompt prompt) { m_groupPrompt = std::move(prompt); }

    // Where the text cursor belongs (after the quick-search text); false
    // when the panel wants no cursor.
    bool CursorPosition(int& column, int& line) const;

    // Geometry, for callers and tests.
    int Rows() const;                        // screen rows of the entry grid
    int VisibleEntries() const;              // rows x entries side by side
    int EntryAt(int column, int line) const; // listing index, or -1
    int StatusLine() const { return m_line + m_height - 2; }
    int ListTop() const { return m_line + 2; }

private:
    struct TSlot {
        int column;
        int line;
        int width;
    };
    bool SlotOf(int index, TSlot& slot) const;
    void DrawFrame();
    void DrawHeadings();
    void DrawEntryRow(int row);
    void DrawEntry(int index);
    void DrawStatus();
    void DrawSlot(const TSlot& slot, const entry* e, bool atCursor);
    std::vector<TCell> EntryCells(const entry* e, int width, bool atCursor);
    TStatusFacts StatusFacts();
    void NoteTagChanged(int index) { m_dirty.insert(index); }
    void AfterChange(); // Update when shown

    PanelKeyResult HandleSearchKey(TKeyCode code, uint32_t modifiers, bool& consumed);
    int ClampedFirst(int cursor, int first) const;

    CConsole& m_console;
    IPanelListing* m_listing;
    int m_column = 0, m_line = 0, m_width = 0, m_height = 0;
    int m_style = kStyleFull;
    bool m_active = false;
    std::vector<int> m_widths;

    bool m_needFull = true;
    int m_drawnFirst = -1;
    int m_drawnCursor = -1;
    std::set<int> m_dirty;

    CQuickSearch m_search;
    CSelectionMemory m_beforeMass;
    COwnerNames m_owners;
    TGroupPrompt m_groupPrompt;
    const std::wstring* m_externalSearch = nullptr;
    // Date and time of the last entry drawn, reused for equal time stamps.
    int64_t m_cachedSec = INT64_MIN;
    std::wstring m_cachedDate, m_cachedTime;
};
