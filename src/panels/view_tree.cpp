/*
 * Connects a CTree to the panel machinery. CTreeBrowser flattens the tree into a CEntryListing
 * whose entries point back at their nodes. Each change of expansion or selection flattens again
 * through Rebuild, which puts the cursor back on the wanted node or its nearest shown ancestor.
 * The typing search keeps its text in m_search, which the view shows through SetExternalSearch.
 * HandleTreeKey gives keys to the browser first and passes the rest to the CPanelView.
 */
#include "panels/view_tree.h"

#include "foundation/text_convert.h"
#include "panels/tree_view.h"

#include <algorithm>

namespace {

bool IsPrintable(TKeyCode code) {
    // Control characters, DEL and codes from 0x10000 up are not treated as typed characters.
    return code >= 0x20 && code < 0x10000 && code != 0x7F;
}

} // namespace

CTreeBrowser::CTreeBrowser(CTree& tree) : m_tree(tree) {
    m_listing.SetDirectory(L"Directory Tree");
    // The cursor starts on the root, the first row of every flattening.
    Rebuild(tree.Root());
}

TTreeNode* CTreeBrowser::CurrentNode() const {
    const int n = m_listing.EntryCount();
    const int c = m_listing.Cursor();
    // An empty listing or an out-of-range cursor gives null, so every caller checks before use.
    if (c < 0 || c >= n) return nullptr;
    return static_cast<TTreeNode*>(m_listing.Entries()[c]->treeNode);
}

std::wstring CTreeBrowser::CurrentPath() const {
    const TTreeNode* node = CurrentNode();
    if (!node) return {};
    const Westring path = TreeNodePath(node);
    return ToWstring(path);
}

void CTreeBrowser::Rebuild(TTreeNode* keep) {
    // The current node must be read before Replace swaps in the new entries.
    if (!keep) keep = CurrentNode();
    m_listing.Replace(FlattenTreeToEntries(m_tree.Root()));
    // A node inside a closed branch is represented by its nearest shown ancestor.
    for (TTreeNode* want = keep; want; want = want->parent) {
        for (int i = 0; i < m_listing.EntryCount(); ++i) {
            if (m_listing.Entries()[i]->treeNode == want) {
                m_listing.SetCursor(i);
                // The view is scrolled only upward, when the cursor row lies above the first
                // visible row.
                m_listing.SetFirstVisible(std::min(m_listing.FirstVisible(), i));
                return;
            }
        }
    }
}

void CTreeBrowser::SelectNode(TTreeNode* node) {
    if (!node) return;
    CTree::ExpandTo(node);
    Rebuild(node);
}

void CTreeBrowser::SelectPath(const std::wstring& path) {
    Westring p(path.c_str());
    TTreeNode* node = m_tree.FindNode(p);
    // Drops the last path component each round until a known node is found or only "/" is left. An
    // unknown path therefore selects its deepest known ancestor, or at worst the root.
    while (!node && p.Length() > 1) {
        p = p.WithoutTrailingSlash().DirPart();
        if (p.IsEmpty()) p = L"/";
        node = m_tree.FindNode(p);
    }
    SelectNode(node ? node : m_tree.Root());
}

bool CTreeBrowser::TypeChar(wchar_t ch) {
    // At 20 characters, further typing is refused as if nothing matched.
    if (static_cast<int>(m_search.size()) >= kTreeSearchMaxChars) return false;
    const std::wstring text = m_search + ch;
    // The search includes the cursor node itself, so a character that still matches it keeps the
    // cursor where it is.
    TTreeNode* from = CurrentNode() ? CurrentNode() : m_tree.Root();
    TTreeNode* found = FindTreeNodeByPrefix(m_tree.Root(), from, Westring(text.c_str()));
    if (!found) return false;
    m_search = text;
    SelectNode(found);
    return true;
}

void CTreeBrowser::Backspace() {
    if (!m_search.empty()) m_search.pop_back();
}

void CTreeBrowser::NextMatch() {
    TTreeNode* from = CurrentNode();
    if (!from) return;
    // Starting one past the cursor stops the current node from matching again; after the last node
    // the search wraps to the root. With no search text it just steps to the next pre-order node,
    // opening hidden ones.
    TTreeNode* next = NextTreeNode(from);
    if (!next) next = m_tree.Root();
    if (m_search.empty()) {
        SelectNode(next);
        return;
    }
    TTreeNode* found = FindTreeNodeByPrefix(m_tree.Root(), next, Westring(m_search.c_str()));
    if (found) SelectNode(found);
}

void CTreeBrowser::ExpandCurrent() {
    TTreeNode* node = CurrentNode();
    if (!node || node->expanded) return;
    CTree::Expand(node);
    Rebuild(node);
}

void CTreeBrowser::CollapseCurrent() {
    TTreeNode* node = CurrentNode();
    // The root has no parent and is never collapsed.
    if (!node || !node->expanded || !node->parent) return;
    CTree::Collapse(node);
    Rebuild(node);
}

PanelKeyResult HandleTreeKey(CTreeBrowser& browser, CPanelView& view, TKeyCode code,
                             uint32_t modifiers) {
    // Ctrl combinations are left to the view. A typed character redraws whether or not it matched.
    if (IsPrintable(code) && !(modifiers & Mod::Ctrl)) {
        browser.TypeChar(static_cast<wchar_t>(code));
        view.Invalidate();
        view.Update();
        return PanelKeyResult::Handled;
    }
    switch (code) {
    case Key::Backspace:
        browser.Backspace();
        // Backspace only shortens the search text; the cursor stays.
        view.Update();
        return PanelKeyResult::Handled;
    case Key::CtrlEnter:
        browser.NextMatch();
        view.Invalidate();
        view.Update();
        return PanelKeyResult::Handled;
    case Key::GreyPlus:
    case Key::GreyMinus:
        // Expanding or collapsing ends the typing search first.
        browser.ClearSearch();
        if (code == Key::GreyPlus)
            browser.ExpandCurrent();
        else
            browser.CollapseCurrent();
        view.Invalidate();
        view.Update();
        return PanelKeyResult::Handled;
    case Key::Enter:
        // Enter leaves the browser untouched; the caller reads CurrentPath().
        return PanelKeyResult::Open;
    default:
        break;
    }
    const PanelKeyResult r = view.HandleKey(code, modifiers);
    // Any key the view acts on ends the search, so the next character starts a fresh one.
    if (r != PanelKeyResult::NotHandled) browser.ClearSearch();
    return r;
}

CTreePanel::CTreePanel(CConsole& console, CTree& tree)
    : m_browser(tree), m_view(console, m_browser.Listing()) {
    m_view.SetStyle(kStyleTree);
    m_view.SetExternalSearch(&m_browser.SearchText());
}

PanelKeyResult CTreePanel::HandleKey(TKeyCode code, uint32_t modifiers) {
    return HandleTreeKey(m_browser, m_view, code, modifiers);
}
