// A panel seen by command templates.
#include "exec/panel_template.h"

std::wstring CPanelTemplateSource::Directory() const {
    const Westring& d = m_panel.Directory();
    return std::wstring(d.Text(), static_cast<size_t>(d.Length()));
}

bool CPanelTemplateSource::CurrentName(std::wstring& name) const {
    // At gives null when no entry is under the cursor, and the result is then false; the parent
    // entry is reported as "..".
    const entry* e = m_panel.At(m_panel.Cursor());
    if (!e) return false;
    name = e->IsParent() ? std::wstring(L"..")
                         : std::wstring(e->name, static_cast<size_t>(e->nameLength));
    return true;
}

bool CPanelTemplateSource::Tagged(int index) const {
    const entry* e = m_panel.At(index);
    // The parent entry never counts as tagged, whatever its flag holds.
    return e && e->tagged && !e->IsParent();
}

std::wstring CPanelTemplateSource::Name(int index) const {
    const entry* e = m_panel.At(index);
    return e ? std::wstring(e->name, static_cast<size_t>(e->nameLength)) : std::wstring();
}

// An entry is consumed once: it is untagged and marked, and a second call finds it untagged and
// returns. The totals lose one entry and its size, and the size is clamped at 0 so it cannot go
// below zero.
void CPanelTemplateSource::Consume(int index) {
    entry* e = m_panel.At(index);
    if (!e || !e->tagged) return;
    e->tagged = 0;
    e->mark = 1;
    m_panel.SetTagTotals(m_panel.TaggedCount() - 1,
                         m_panel.TaggedSize() >= e->size ? m_panel.TaggedSize() - e->size : 0);
}
