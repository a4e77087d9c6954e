// CPanelTemplateSource: a panel (panels/panel.h) as command templates see
// it. The ".." entry is never tagged and never "the file".
#pragma once

#include "exec/template_panel.h"
#include "panels/panel.h"

class CPanelTemplateSource : public ITemplatePanel {
public:
    explicit CPanelTemplateSource(CPanel& panel) : m_panel(panel) {}

    std::wstring Directory() const override;
    bool CurrentName(std::wstring& name) const override;
    int Count() const override { return m_panel.Count(); }
    bool Tagged(int index) const override;
    std::wstring Name(int index) const override;
    void Consume(int index) override;

private:
    CPanel& m_panel;
};
