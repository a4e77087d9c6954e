#include "panels/panel_view_listing.h"

#include "foundation/text_convert.h"

std::wstring CPanelListing::Directory() const {
    return ToWstring(m_panel.Directory());
}

std::wstring CPanelListing::LinkTarget(const entry& e) {
    return ToWstring(m_panel.LinkTarget(m_panel.Directory().WithTrailingSlash() + e.name));
}
