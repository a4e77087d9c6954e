// One side of the panel screen: the panel model, the view that draws it,
// and what the main loop decides about it (shown or not, a file list or the
// info view, half or full width). Changing directory goes through here so
// the directory history and the cursor rule for ".." apply everywhere.
// In the tree style the panel shows the directory tree instead (its model
// keeps its directory for the way back); the tree's cursor follows the other
// panel's directory.
#pragma once

#include "dialogs/message_box.h"
#include "dialogs/progress.h"
#include "panels/panel.h"
#include "panels/panel_view.h"
#include "panels/panel_view_listing.h"
#include "panels/view_tree.h"

#include <memory>

// Messages of a panel's reads go to a message box. A long read shows the
// "Reading directory:" box (after its quiet second) from its first progress
// report until the read ends; Esc or the Break key stops the read.
class CPanelMessages : public IPanelEvents {
public:
    void ShowMessage(const Westring& text) override;
    bool ReadProgress(int entriesSoFar) override;
    void ReadFinished() override { m_progress.reset(); }

private:
    std::unique_ptr<DirReadProgress> m_progress;
};

class CFilePanel {
public:
    CFilePanel(CConsole& console, PanelSide side);

    CPanel& Model() { return m_panel; }
    const CPanel& Model() const { return m_panel; }
    // The view on the screen: the tree's while the tree is shown.
    CPanelView& View() { return m_tree ? m_tree->View() : m_view; }
    // A key for what the panel shows (the tree keys while the tree is shown).
    PanelKeyResult HandleKey(TKeyCode code, uint32_t modifiers);
    PanelSide Side() const { return m_panel.Side(); }

    // Reads path; true when the panel now shows exactly that directory.
    bool ChangeDirectory(const Westring& path);
    // Up one level with the cursor on the directory just left.
    bool GoToParent();
    // Enter on the cursor entry: a directory is entered ("..": the parent);
    // returns false when the entry is not a directory.
    bool OpenCurrent();
    void Reread();
    // The model was re-read by a command: the view and the tree follow.
    void ModelReread();

    bool Showing() const { return m_showing; }
    void SetShowing(bool showing) { m_showing = showing; }
    int Type() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int WidthMode() const { return m_width; }
    void SetWidthMode(int mode) { m_width = mode; }
    // Any style but the tree; a panel that showed the tree reads its
    // directory again.
    void SetStyle(int style);
    // The tree style over `tree`, which must outlive the panel's showing it.
    void ShowTree(CTree& tree);
    bool ShowsTree() const { return m_tree != nullptr; }
    // The directory under the tree's cursor (empty when no tree is shown).
    Westring TreeDirectory() const;
    // Puts the tree's cursor on `directory` when that differs from the last
    // one followed, flattening the tree again (panel reads change it).
    void FollowDirectory(const Westring& directory);

private:
    CPanel m_panel;
    CPanelListing m_listing;
    CPanelView m_view;
    CConsole& m_console;
    std::unique_ptr<CTreePanel> m_tree;
    Westring m_followed;
    bool m_showing = true;
    int m_type = 0;
    int m_width = 0;
};

// The parent of an absolute path ("/" stays "/").
Westring ParentDirectory(const Westring& path);
// An absolute path without "." and ".." components or doubled slashes.
Westring NormalPath(const Westring& path);
