#include "shell/file_panel.h"

#include "foundation/options.h"
#include "foundation/path_compare.h"
#include "panels/history.h"

#include <cwchar>
#include <dirent.h>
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

Westring ParentDirectory(const Westring& path) {
    const Westring clean = NormalPath(path);
    const int slash = clean.FindLast(L'/');
    if (slash <= 0) return Westring(L"/");
    return clean.Left(slash);
}

Westring NormalPath(const Westring& path) {
    std::vector<Westring> parts;
    Westring part;
    const int n = path.Length();
    for (int i = 0; i <= n; ++i) {
        const wchar_t c = i < n ? path.At(i) : L'/';
        if (c != L'/') {
            part += c;
            continue;
        }
        if (part.IsEmpty() || std::wcscmp(part.Text(), L".") == 0) {
        } else if (part.Length() == 2 && part.At(0) == L'.' && part.At(1) == L'.') {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
        part.Clear();
    }
    Westring out;
    for (const Westring& p : parts) {
        out += L'/';
        out += p;
    }
    return out.IsEmpty() ? Westring(L"/") : out;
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

bool CFilePanel::ChangeDirectory(const Westring& path) {
    const Westring wanted = NormalPath(path);
    // A directory that cannot be listed leaves the panel where it was; the
    // caller says why ("Invalid Directory").
    if (!m_panel.Directory().IsEmpty()) {
        DIR* dir = opendir(wanted.ToUtf8().Text());
        if (!dir) return false;
        closedir(dir);
    }
    m_panel.Reread(wanted);
    m_view.SetListing(m_listing);
    Histories().AddDirectory(m_panel.Directory());
    return m_panel.ReadError() == 0 && PathsEqual(NormalPath(m_panel.Directory()), wanted);
}

bool CFilePanel::GoToParent() {
    const Westring here = NormalPath(m_panel.Directory());
    if (IsRootPath(here)) return false;
    // A directory removed from outside may have taken its parents with it:
    // climb to the nearest one that still exists ("/" always does).
    Westring child = here;
    Westring parent = ParentDirectory(here);
    bool changed = ChangeDirectory(parent);
    while (!changed && PathsEqual(NormalPath(m_panel.Directory()), here) && !IsRootPath(parent)) {
        child = parent;
        parent = ParentDirectory(parent);
        changed = ChangeDirectory(parent);
    }
    const Westring name = child.NamePart();
    const int index = m_panel.IndexOf(name.Text());
    if (index >= 0) {
        m_panel.SetCursor(index);
        m_view.MoveCursor(index);
    }
    m_view.Invalidate();
    return changed;
}

bool CFilePanel::OpenCurrent() {
    const entry* e = m_panel.At(m_panel.Cursor());
    if (!e || !e->IsDirectory()) return false;
    if (e->IsParent()) return GoToParent();
    const Westring target = m_panel.Directory().WithTrailingSlash() + e->name;
    ChangeDirectory(target);
    return true;
}

void CFilePanel::Reread() {
    m_panel.Reread();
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
