#include "shell/file_panel.h"

#include "foundation/options.h"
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
        if (part.IsEmpty() || part == Westring(L".")) {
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
    : m_panel(side), m_listing(m_panel), m_view(console, m_listing) {
    m_panel.SetEvents(&Messages());
    const TOptions& o = Options();
    const bool left = side == PanelSide::Left;
    m_showing = left ? o.LeftShowing : o.RightShowing;
    m_type = left ? o.LeftType : o.RightType;
    m_width = left ? o.LeftWidth : o.RightWidth;
    m_view.SetStyle(m_panel.Style());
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
    return m_panel.ReadError() == 0 &&
           std::wcscmp(NormalPath(m_panel.Directory()).Text(), wanted.Text()) == 0;
}

bool CFilePanel::GoToParent() {
    const Westring here = NormalPath(m_panel.Directory());
    if (here == Westring(L"/")) return false;
    const Westring name = here.NamePart();
    const bool changed = ChangeDirectory(ParentDirectory(here));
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
}

void CFilePanel::SetStyle(int style) {
    m_panel.SetStyle(style);
    m_view.SetStyle(style);
    (Side() == PanelSide::Left ? Options().LeftStyle : Options().RightStyle) = style;
}
