#include "panels/panel_view_listing.h"

namespace {

std::wstring ToWide(const Westring& s) {
    return std::wstring(s.Text(), static_cast<size_t>(s.Length()));
}

} // namespace

std::wstring CPanelListing::Directory() const {
    return ToWide(m_panel.Directory());
}

std::wstring CPanelListing::LinkTarget(const entry& e) {
    return ToWide(m_panel.LinkTarget(m_panel.Directory().WithTrailingSlash() + e.name));
}
