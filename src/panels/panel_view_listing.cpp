#include "panels/panel_view_listing.h"

#include "panels/location.h"

namespace {

std::wstring ToWide(const Westring& s) {
    return std::wstring(s.Text(), static_cast<size_t>(s.Length()));
}

} // namespace

std::wstring CPanelListing::Directory() const {
    return ToWide(m_panel.Source().Title(m_panel.Directory()));
}

std::wstring CPanelListing::LinkTarget(const entry& e) {
    return ToWide(m_panel.LinkTarget(ChildPath(m_panel.Directory(), e.name)));
}
