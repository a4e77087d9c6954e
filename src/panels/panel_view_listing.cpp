/*
 * Exposes the directory the panel shows, as a wide string under its source's title, and the target
 * path of a link entry.
 */
#include "panels/panel_view_listing.h"

#include "foundation/text_convert.h"
#include "panels/location.h"

std::wstring CPanelListing::Directory() const {
    return ToWstring(m_panel.Source().Title(m_panel.Directory()));
}

std::wstring CPanelListing::LinkTarget(const entry& e) {
    return ToWstring(m_panel.LinkTarget(ChildPath(m_panel.Directory(), e.name)));
}
