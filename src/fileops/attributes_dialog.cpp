/*
 * Builds the File Attributes dialog and runs the attributes command. RunAttributesDialog seeds a
 * CAttributeGrid from the single target's mode, or as all-leave for several targets. It shows
 * three CAttributeRow elements that edit that grid and share one column index, plus Owner and
 * Group fields seeded with the names the targets share. The dialog is rebuilt on each loop, so
 * Help or an unknown user or group reopens it with the values typed so far. FileAttributesCommand
 * then applies the request to each target through ChangeAttributes and re-reads the panel.
 */
#include "fileops/attributes_dialog.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/help_viewer.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "fileops/change_targets.h"

namespace {

constexpr int kAttributesHelpTopic = 20;

// State 1 means "leave" only for several targets and is shown as "?". For several targets 0, 1 and
// 2 show as " ", "?" and "X"; for one file 1 shows as "X".
char32_t MarkOf(int state, AttrTargets targets) {
    if (state == 0) return U' ';
    if (targets == AttrTargets::Several && state == 1) return U'?';
    return U'X';
}

// Both cases map to the same column; HandleKey uses the case to choose between one cell and the
// whole column.
int ColumnOfLetter(char32_t c) {
    switch (c) {
    case U'r':
    case U'R':
        return 0;
    case U'w':
    case U'W':
        return 1;
    case U'x':
    case U'X':
        return 2;
    case U's':
    case U'S':
        return 3;
    default:
        return -1;
    }
}

// The owner or group shown for the targets: the one they share, else empty.
template <class Id, class Name>
Westring SharedName(const std::vector<const entry*>& targets, Id id, Name name) {
    // Every target's id is compared with the first one, so targets must not be empty. Two files
    // owned by different users give an empty field.
    for (const entry* e : targets)
        if (id(*e) != id(*targets.front())) return Westring();
    return name(id(*targets.front()));
}

} // namespace

CAttributeRow::CAttributeRow(Dialog& dialog, int x, int y, Group group, CAttributeGrid* grid,
                             int row, int* column, std::string_view label)
    : DialogElement(dialog, x, y, group), m_grid(grid), m_row(row), m_column(column) {
    SetLabel(ParseLabel(label));
}

void CAttributeRow::RedrawRows() {
    // A column-wide change alters the cells of the other rows, so every element in this row's
    // group is redrawn.
    for (int id : Owner().GroupMembers(GroupId()))
        if (DialogElement* e = Owner().Element(id)) e->Draw();
    Draw();
}

bool CAttributeRow::HandleKey(TKeyCode key, uint32_t modifiers) {
    // Alt and Ctrl combinations are left to the dialog.
    if (modifiers & (Mod::Alt | Mod::Ctrl)) return false;
    if (key == Key::Left || key == Key::Right) {
        const int next = *m_column + (key == Key::Left ? -1 : 1);
        // The column stops at 0 and 3; the row is drawn again anyway, so the cursor follows.
        if (next >= 0 && next < kAttrColumns) *m_column = next;
        Draw();
        return true;
    }
    if (key == Key::Space) {
        m_grid->Advance(m_row, *m_column);
        Draw();
        return true;
    }
    // A digit sets only read, write and execute; the special column stays as it is. For example,
    // '5' gives read set, write clear, execute set.
    if (key >= '0' && key <= '7') {
        m_grid->TypeDigit(m_row, static_cast<int>(key - '0'));
        Draw();
        return true;
    }
    // Only ASCII keys are mapped. Any other letter falls through to the dialog.
    const int column = key < 0x80 ? ColumnOfLetter(static_cast<char32_t>(key)) : -1;
    if (column < 0) return false;
    *m_column = column;
    // A lower-case letter advances the one cell. An upper-case letter changes the column in every
    // row, so all rows are redrawn.
    if (key >= 'a' && key <= 'z') {
        m_grid->Advance(m_row, column);
        Draw();
    } else {
        m_grid->AdvanceColumn(m_row, column);
        RedrawRows();
    }
    return true;
}

bool CAttributeRow::HandleEvent(const TDialogEvent& ev) {
    if (ev.kind == DialogEventKind::Key) return HandleKey(ev.key, ev.modifiers);
    // The mouse acts only on this row's line.
    if (!ev.IsLeftMouse() || ev.y != Y()) return false;
    for (int c = 0; c < kAttrColumns; ++c) {
        // The hit area is the three characters "[m]" around each mark. Other mouse events on a
        // cell are consumed without any change.
        if (ev.x < MarkX(c) - 1 || ev.x > MarkX(c) + 1) continue;
        if (ev.kind == DialogEventKind::LeftPress) {
            Owner().SetFocusTo(Id());
            *m_column = c;
            m_grid->Advance(m_row, c);
            RedrawRows();
        }
        return true;
    }
    return false;
}

void CAttributeRow::Draw() {
    const uint8_t normal = Owner().NormalColour();
    DrawLabel(X(), Y(), HasFocus() ? Owner().FocusColour() : normal);
    for (int c = 0; c < kAttrColumns; ++c) {
        const char32_t cell[4] = {U'[', MarkOf(m_grid->State(m_row, c), m_grid->Targets()), U']',
                                  0};
        Owner().WriteWide(MarkX(c) - 1, Y(), cell, normal);
    }
    // The cursor sits on the mark of the shared column, which shows the cell that the next key
    // will change.
    if (HasFocus())
        Owner().Console().SetCursorPos(Owner().OriginX() + MarkX(*m_column),
                                       Owner().OriginY() + Y());
}

bool RunAttributesDialog(const std::vector<const entry*>& targets, TAttributeRequest& request) {
    if (targets.empty()) return false;
    // The grid is reset on every call, so a request from an earlier run is never reused.
    request.grid = targets.size() == 1 ? CAttributeGrid::ForOne(targets.front()->mode)
                                       : CAttributeGrid::ForSeveral();
    const Westring shownOwner = SharedName(
        targets, [](const entry& e) { return e.owner; }, UserName);
    const Westring shownGroup = SharedName(
        targets, [](const entry& e) { return e.group; }, GroupName);
    Westring owner = shownOwner;
    Westring group = shownGroup;
    // column lives outside the loop, so the shared cursor column survives each rebuild.
    int column = 0;
    for (;;) {
        Dialog dialog(-1, -3, 36, 12);
        dialog.SetTitle(-1, " File  Attributes ");
        dialog.Add<StaticText>(10, 0, "R   W   X   S");
        dialog.Add<CAttributeRow>(1, 1, Group::Start, &request.grid, 0, &column, "User");
        dialog.Add<CAttributeRow>(1, 2, Group::Join, &request.grid, 1, &column, "Group");
        dialog.Add<CAttributeRow>(1, 3, Group::Join, &request.grid, 2, &column, "Other");
        dialog.Add<StaticText>(1, 5, "Owner");
        dialog.Add<StringField>(9, 5, Group::Start, &owner, 22, 64);
        dialog.Add<StaticText>(1, 6, "Group");
        dialog.Add<StringField>(9, 6, Group::Start, &group, 22, 64);
        dialog.Add<PushButton>(3, 8, Group::Start, Key::Enter, "_OK");
        dialog.Add<PushButton>(12, 8, Group::Join, Key::Esc, "Cancel");
        dialog.Add<PushButton>(24, 8, Group::Join, Key::F1, "Help");
        const int code = dialog.Run();
        // 0 and Esc leave without storing the fields.
        if (code == 0 || code == Key::Esc) return false;
        // Fields are stored before Help, so the typed owner and group reappear in the reopened
        // dialog; the grid is already edited in place.
        dialog.StoreAll();
        if (static_cast<TKeyCode>(code) == Key::F1) {
            ShowHelp(kAttributesHelpTopic);
            continue;
        }
        // These are cleared so that a lookup from an earlier pass through the loop cannot linger.
        request.owner.reset();
        request.group.reset();
        // A field left as shown keeps each file's owner or group.
        if (owner.Length() > 0 && std::wcscmp(owner.Text(), shownOwner.Text()) != 0) {
            // Text that names no user and is not a number shows an error and reopens the dialog.
            request.owner = LookupUser(owner);
            if (!request.owner) {
                (void)MessageBox(L"Invalid user", owner);
                continue;
            }
        }
        if (group.Length() > 0 && std::wcscmp(group.Text(), shownGroup.Text()) != 0) {
            request.group = LookupGroup(group);
            if (!request.group) {
                (void)MessageBox(L"Invalid group", group);
                continue;
            }
        }
        return true;
    }
}

void FileAttributesCommand(CPanel& panel, IFileChanges& fs, IChangeUi& ui) {
    const std::vector<entry*> targets = ChangeTargets(panel);
    if (targets.empty()) return;
    TAttributeRequest request;
    if (!RunAttributesDialog({targets.begin(), targets.end()}, request)) return;
    // A negative result (cancel) stops the remaining targets, while a skip moves on to the next
    // one. The panel is re-read in both cases.
    for (entry* e : targets)
        if (ChangeAttributes(fs, ui, EntryPath(panel, *e), request) < 0) break;
    panel.Reread();
}
