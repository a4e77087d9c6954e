#include "shell/file_panel.h"

#include "foundation/options.h"
#include "foundation/path_compare.h"
#include "panels/history.h"
#include "panels/local_source.h"

#include <cerrno>
#include <cwchar>
#include <vector>

namespace {

CPanelMessages& Messages() {
    static CPanelMessages messages;
    return messages;
}

} // namespace

void CPanelMessages::ShowMessage(const Westring& text) {
    m_progress.reset(); // the message must not sit under the progress box
    MessageBox(text);
}

bool CPanelMessages::ReadProgress(int entriesSoFar) {
    if (!m_progress) m_progress = std::make_unique<DirReadProgress>();
    return m_progress->Report(entriesSoFar);
}

CFilePanel::CFilePanel(CConsole& console, PanelSide side)
    : m_panel(side), m_listing(m_panel), m_view(console, m_listing), m_console(console) {
    m_panel.SetEvents(&Messages());
    const TOptions& o = Options();
    const bool left = side == PanelSide::Left;
    m_showing = left ? o.LeftShowing : o.RightShowing;
    m_type = left ? o.LeftType : o.RightType;
    m_width = left ? o.LeftWidth : o.RightWidth;
    // The tree style needs the tree; the main loop brings it (ShowTree).
    m_view.SetStyle(m_panel.Style() == kStyleTree ? kStyleFull : m_panel.Style());
}

bool CFilePanel::Show(const TLocation& where) {
    m_panel.Reread(where);
    m_view.SetListing(m_listing);
    if (IsLocal(m_panel.Location())) Histories().AddDirectory(m_panel.Directory());
    return m_panel.ReadError() == 0 && SameLocation(m_panel.Location(), where);
}

void CFilePanel::PutCursorOn(const Westring& name) {
    const int index = name.IsEmpty() ? -1 : m_panel.IndexOf(name.Text());
    if (index < 0) return;
    m_panel.SetCursor(index);
    m_view.MoveCursor(index);
}

bool CFilePanel::ChangeDirectory(const Westring& path) {
    const Westring wanted = NormalPath(path);
    // A directory that cannot be listed leaves the panel where it was; the
    // caller says why ("Invalid Directory").
    if (!m_panel.Directory().IsEmpty() && CLocalDirectorySource::CanOpen(wanted) != 0) return false;
    return Show(LocalLocation(wanted));
}

bool CFilePanel::ChangeLocation(const TLocation& where, const Westring& cursorName) {
    const bool shown = Show(TLocation{where.source, NormalPath(where.path)});
    PutCursorOn(cursorName);
    m_view.Invalidate();
    return shown;
}

bool CFilePanel::GoToParent() {
    const TLocation here = m_panel.Location();
    if (IsRootPath(here.path)) {
        TSourceExit exit;
        if (!here.source->Outside(exit)) return false;
        return ChangeLocation(exit.location, exit.cursorName);
    }
    // A directory removed from outside may have taken its parents with it:
    // climb to the nearest one that still exists (the top always does).
    Westring child = here.path;
    Westring parent = ParentPath(child);
    if (IsLocal(here))
        while (!IsRootPath(parent) && CLocalDirectorySource::CanOpen(parent) == ENOENT) {
            child = parent;
            parent = ParentPath(parent);
        }
    const bool changed = Show(TLocation{here.source, parent});
    PutCursorOn(child.NamePart());
    m_view.Invalidate();
    return changed;
}

bool CFilePanel::OpenCurrent() {
    const entry* e = m_panel.At(m_panel.Cursor());
    if (!e || !e->IsDirectory()) return false;
    if (e->IsParent()) return GoToParent();
    // A directory that cannot be read says why and the panel stays (the
    // read goes up to where it was, the cursor on that directory).
    Show(TLocation{m_panel.Location().source, ChildPath(m_panel.Directory(), e->name)});
    m_view.Invalidate();
    return true;
}

void CFilePanel::Reread() {
    m_panel.Reread();
    ModelReread();
}

void CFilePanel::ModelReread() {
    m_view.SetListing(m_listing);
    // Panel reads merge into the tree: show it afresh.
    if (m_tree) {
        m_tree->Browser().Rebuild();
        m_tree->View().Invalidate();
    }
}

void CFilePanel::SetStyle(int style) {
    if (style == kStyleTree) return; // ShowTree
    const bool leavingTree = m_tree != nullptr || m_panel.Style() == kStyleTree;
    m_tree.reset();
    m_followed.Clear();
    m_panel.SetStyle(style);
    m_view.SetStyle(style);
    (Side() == PanelSide::Left ? Options().LeftStyle : Options().RightStyle) = style;
    // Sorting was held back while the tree was shown.
    if (leavingTree && !m_panel.Directory().IsEmpty()) Reread();
    m_view.Invalidate();
}

void CFilePanel::ShowTree(CTree& tree) {
    m_tree = std::make_unique<CTreePanel>(m_console, tree);
    m_followed.Clear();
    m_panel.SetStyle(kStyleTree);
    (Side() == PanelSide::Left ? Options().LeftStyle : Options().RightStyle) = kStyleTree;
}

Westring CFilePanel::TreeDirectory() const {
    if (!m_tree) return Westring();
    return Westring(m_tree->Browser().CurrentPath().c_str());
}

void CFilePanel::FollowDirectory(const Westring& directory) {
    if (!m_tree || directory.IsEmpty() || PathsEqual(directory, m_followed)) return;
    m_followed = directory;
    const Westring path = NormalPath(directory);
    m_tree->Browser().ClearSearch();
    m_tree->Browser().SelectPath(std::wstring(path.Text(), static_cast<size_t>(path.Length())));
    m_tree->View().Invalidate();
}

PanelKeyResult CFilePanel::HandleKey(TKeyCode code, uint32_t modifiers) {
    if (m_tree) return m_tree->HandleKey(code, modifiers);
    return m_view.HandleKey(code, modifiers);
}
