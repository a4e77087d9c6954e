// One side of the panel screen: the panel model, the view that draws it,
// and what the main loop decides about it (shown or not, a file list or the
// info view, half or full width). Changing directory goes through here so
// the directory history and the cursor rule for ".." apply everywhere, in
// whatever listing source the panel shows (".." at an archive's top leads
// back to the directory holding the archive, the cursor on its file).
// In the tree style the panel shows the directory tree instead (its model
// keeps its directory for the way back); the tree's cursor follows the other
// panel's directory.
#pragma once

#include "dialogs/message_box.h"
#include "dialogs/progress.h"
#include "panels/location.h"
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

    // A local directory (start-up, stored paths, histories, the tree): a
    // directory that cannot be listed leaves the panel where it was and
    // false comes back (the caller says why). True when the panel now
    // shows exactly that directory.
    bool ChangeDirectory(const Westring& path);
    // Any place: a directory inside a source (an archive entered). The
    // cursor goes to `cursorName` when given and present. A failing read
    // shows its message and leaves the panel in the nearest parent that
    // could be read. True when the panel shows exactly that place.
    bool ChangeLocation(const TLocation& where, const Westring& cursorName = Westring());
    // Up one level with the cursor on the directory just left; at the top
    // of a source, out to where the source leads.
    bool GoToParent();
    // Enter on the cursor entry: a directory is entered ("..": the parent);
    // returns false when the entry is not a directory.
    bool OpenCurrent();
    // Enter on a file: an archive is read and shown as a directory (a long
    // read shows its progress; Esc stops it). False when the cursor entry is
    // no archive; an archive that cannot be read says why and the panel
    // stays as it was.
    bool EnterArchive();
    void Reread();
    // The model was re-read by a command: the view and the tree follow.
    void ModelReread();
    // The local directory nearest to what the panel shows (the directory
    // holding an archive that is shown): what the tree, stored paths,
    // the info view and the -x script work with.
    Westring LocalDirectory() const { return NearestLocalDirectory(m_panel.Location()); }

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
    // Reads `where` and shows it; true when the panel shows exactly that.
    bool Show(const TLocation& where);
    // The cursor on `name` when the panel lists it.
    void PutCursorOn(const Westring& name);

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
