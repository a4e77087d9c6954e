// The directory tree as something to browse: CTreeBrowser keeps the
// flattened rows of a CTree as a listing, the typing search (at most 20
// characters) and expansion; CTreePanel shows it in a panel (the panel style
// "tree") through a CPanelView. The browser owns the rows; the tree owns the
// nodes and must outlive the browser.
#pragma once

#include "panels/panel_listing.h"
#include "panels/panel_view.h"
#include "panels/tree.h"

#include <string>

class CTreeBrowser {
public:
    explicit CTreeBrowser(CTree& tree);

    IPanelListing& Listing() { return m_listing; }
    // Flattens again, keeping the cursor on `keep` (or on its nearest shown
    // ancestor) when given, else on the same node as before.
    void Rebuild(TTreeNode* keep = nullptr);
    TTreeNode* CurrentNode() const;
    std::wstring CurrentPath() const;
    // Opens the node's ancestors and puts the cursor on it.
    void SelectNode(TTreeNode* node);
    // The node of a path, or its deepest known ancestor.
    void SelectPath(const std::wstring& path);

    // Typing search: appends ch; false (and ch dropped) when nothing matches.
    bool TypeChar(wchar_t ch);
    void Backspace();
    // One node on from the cursor (wrapping) and search again from there.
    void NextMatch();
    const std::wstring& SearchText() const { return m_search; }
    void ClearSearch() { m_search.clear(); }

    void ExpandCurrent();
    void CollapseCurrent();

private:
    CTree& m_tree;
    CEntryListing m_listing;
    std::wstring m_search;
};

// A panel showing the tree: keys move through it, grey + and - open and
// close nodes, typed characters search. Enter gives Open: the caller reads
// CurrentPath() and changes the other panel's directory.
class CTreePanel {
public:
    CTreePanel(CConsole& console, CTree& tree);

    CPanelView& View() { return m_view; }
    CTreeBrowser& Browser() { return m_browser; }
    PanelKeyResult HandleKey(TKeyCode code, uint32_t modifiers = 0);

private:
    CTreeBrowser m_browser;
    CPanelView m_view;
};

// Handles the keys the tree panel and the tree dialog share (cursor keys,
// grey + and -, typing, Backspace, Ctrl-Enter); redraws through the view.
PanelKeyResult HandleTreeKey(CTreeBrowser& browser, CPanelView& view, TKeyCode code,
                             uint32_t modifiers);
