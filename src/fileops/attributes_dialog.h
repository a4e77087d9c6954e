// The "File  Attributes" dialog and command (Ctrl+A): the permission grid
// (rows User, Group, Other under "R   W   X   S"), typed octal digits and
// r/w/x/s letters on the rows, the Owner and Group fields (a name or a
// number), then the change for each target with the error box.
#pragma once

#include "dialogs/dialog_element.h"
#include "fileops/attributes_change.h"
#include "panels/panel.h"

// One row of the grid as a dialog element: Left/Right pick the column,
// Space or r/w/x/s advance a cell, R/W/X/S the whole column, a digit sets
// the row. The column under the cursor is shared by the rows.
class CAttributeRow : public DialogElement {
public:
    CAttributeRow(Dialog& dialog, int x, int y, Group group, CAttributeGrid* grid, int row,
                  int* column, std::string_view label);
    bool HandleEvent(const TDialogEvent& event) override;
    ElementType Type() const override { return ElementType::CheckBox3S; }
    void Draw() override;
    // Interior column of the mark of grid column c.
    int MarkX(int c) const { return X() + 9 + 4 * c; }

private:
    bool HandleKey(TKeyCode key, uint32_t modifiers);
    void RedrawRows();
    CAttributeGrid* m_grid;
    int m_row;
    int* m_column;
};

// The dialog; false on Esc. request holds the grid and the owner and group
// to set (empty when the field was left as shown).
[[nodiscard]] bool RunAttributesDialog(const std::vector<const entry*>& targets,
                                       TAttributeRequest& request);

// The command over the panel's targets; the panel is re-read afterwards.
void FileAttributesCommand(CPanel& panel, IFileChanges& fs, IChangeUi& ui);
