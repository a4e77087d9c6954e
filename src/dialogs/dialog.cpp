/*
 * Builds dialogs out of owned elements and enforces their focus and grouping rules. Attach numbers
 * each element and records its group, and the group's first member holds that group's selected id.
 * Every focus move goes through SetFocusTo, which asks CanChangeFocus, updates the group
 * selection, redraws the elements involved and reports the change. StepWithinGroup and StepToGroup
 * choose the next target with wrap-around, and CorrectFocus repairs the focus before events are
 * read. Hot letters are cached in a fixed array indexed by element id.
 */
#include "dialogs/dialog.h"

#include "console/console.h"
#include "dialogs/dialog_colours.h"

namespace {
uint8_t WindowColour(int colour) {
    return colour < 0 ? DialogColours().window : static_cast<uint8_t>(colour);
}
} // namespace

Dialog::Dialog(int x, int y, int rightOrWidth, int bottomOrHeight, int colour)
    : Win(x, y, rightOrWidth, bottomOrHeight, WindowColour(colour), WindowColour(colour)),
      m_normal(WindowColour(colour)), m_hot(HotAttrOn(WindowColour(colour))),
      m_focusColour(DialogColours().focus) {}

// Elements go first (they may still refer to the dialog), then Win restores
// the screen.
Dialog::~Dialog() {
    m_elements.clear();
}

void Dialog::Attach(std::unique_ptr<DialogElement> element) {
    const int id = static_cast<int>(m_elements.size());
    element->m_id = id;
    // The first element always starts a group, so every later element has a predecessor whose
    // group it can join. A group's id is the id of its first element.
    if (id == 0 || element->m_startsGroup) {
        element->m_startsGroup = true;
        element->m_group = id;
        element->m_groupSelected = id;
    } else {
        element->m_group = m_elements.back()->m_group;
    }
    // The id is below kMaxElements because Add refuses to attach more elements than that.
    m_hotLetters[static_cast<size_t>(id)] = element->m_label.hot;
    if (element->m_label.hot) ++m_hotLetterCount;
    DialogElement* raw = element.get();
    m_elements.push_back(std::move(element));
    raw->OnAttached();
}

DialogElement* Dialog::Element(int id) const {
    return id >= 0 && id < ElementCount() ? m_elements[static_cast<size_t>(id)].get() : nullptr;
}

void Dialog::OfferDefaultCode(int code) {
    // Only the first nonzero offer is kept. SetDefaultCode still overrides it.
    if (m_defaultCode == 0) m_defaultCode = code;
}

char32_t Dialog::HotLetterOf(int id) const {
    return id >= 0 && id < kMaxElements ? m_hotLetters[static_cast<size_t>(id)] : 0;
}

int Dialog::FindHotLetter(char32_t letter) const {
    // 0 marks an element without a hot letter, so searching for it would match unlettered
    // elements.
    if (letter == 0) return -1;
    for (int id = 0; id < ElementCount(); ++id)
        if (m_hotLetters[static_cast<size_t>(id)] == letter) return id;
    return -1;
}

int Dialog::GroupSelected(int id) const {
    const DialogElement* e = Element(id);
    if (!e) return -1;
    // The selection is stored in the group's first element: for element 4 in a group starting at
    // 2, this reads element 2's m_groupSelected.
    return Element(e->m_group)->m_groupSelected;
}

void Dialog::SetGroupSelected(int id) {
    if (DialogElement* e = Element(id)) Element(e->m_group)->m_groupSelected = id;
}

std::vector<int> Dialog::GroupMembers(int groupId) const {
    std::vector<int> ids;
    for (const auto& e : m_elements)
        if (e->m_group == groupId) ids.push_back(e->m_id);
    return ids;
}

void Dialog::DrawAll() {
    Console().BeginUpdate();
    for (const auto& e : m_elements)
        e->Draw();
    Console().EndUpdate();
}

void Dialog::SetFocusTo(int id) {
    DialogElement* next = Element(id);
    // Nothing happens for a missing target, the current focus, or an element that is disabled or
    // not focusable.
    if (!next || id == m_focus || !next->CanTakeFocus()) return;
    const int old = m_focus;
    if (!CanChangeFocus(old, id)) return;
    // Read before the selection moves, so the group's previously selected member can be redrawn
    // after the selection leaves it, unless it is the old or the new focus.
    const int oldSelected = GroupSelected(old);
    m_focus = id;
    SetGroupSelected(id);
    if (DialogElement* e = Element(old)) e->SetFocus(false);
    if (oldSelected != old && oldSelected != id)
        if (DialogElement* e = Element(oldSelected)) e->Draw();
    next->SetFocus(true);
    FocusChanged(old, id);
}

int Dialog::StepWithinGroup(int from, int direction) const {
    const int n = ElementCount();
    const DialogElement* start = Element(from);
    if (!start) return from;
    for (int i = 1; i < n; ++i) {
        // The double modulo keeps the index in 0..n-1 for backward steps: from 0 with direction -1
        // and n 5, (-1 % 5 + 5) % 5 = 4.
        const DialogElement* e = Element(((from + direction * i) % n + n) % n);
        if (e->m_group == start->m_group && e->CanTakeFocus()) return e->m_id;
    }
    // No other focusable member of the group was found, so the focus stays put.
    return from;
}

int Dialog::StepToGroup(int from, int direction) const {
    const int n = ElementCount();
    const DialogElement* start = Element(from);
    if (!start) return from;
    for (int i = 1; i < n; ++i) {
        const DialogElement* e = Element(((from + direction * i) % n + n) % n);
        if (e->m_group == start->m_group || !e->CanTakeFocus()) continue;
        const DialogElement* selected = Element(GroupSelected(e->m_id));
        // Entering a group lands on its selected member when that member can take the focus.
        // Otherwise it lands on the first focusable member met in the stepping direction.
        return selected && selected->CanTakeFocus() ? selected->m_id : e->m_id;
    }
    return from;
}

void Dialog::FocusNextElement() {
    SetFocusTo(StepWithinGroup(m_focus, +1));
}
void Dialog::FocusPreviousElement() {
    SetFocusTo(StepWithinGroup(m_focus, -1));
}
void Dialog::FocusNextGroup() {
    SetFocusTo(StepToGroup(m_focus, +1));
}
void Dialog::FocusPreviousGroup() {
    SetFocusTo(StepToGroup(m_focus, -1));
}

// Radio groups keep the focus on the chosen button, and the focus never rests
// on something that cannot take it.
void Dialog::CorrectFocus() {
    if (m_elements.empty()) return;
    if (!Element(m_focus)) m_focus = 0;
    const int old = m_focus;
    const DialogElement* selected = Element(GroupSelected(m_focus));
    if (selected && selected->m_id != m_focus && selected->CanTakeFocus()) m_focus = selected->m_id;
    // Another group is tried only when no other member of the current group can take the focus. If
    // no element can take it, m_focus is left unchanged.
    if (!Element(m_focus)->CanTakeFocus()) {
        int next = StepWithinGroup(m_focus, +1);
        if (!Element(next)->CanTakeFocus()) next = StepToGroup(m_focus, +1);
        if (Element(next)->CanTakeFocus()) {
            m_focus = next;
            SetGroupSelected(next);
        }
    }
    // The element the focus moved away from is drawn again now that m_focus no longer names it.
    if (old != m_focus) Element(old)->Draw();
}

bool Dialog::Inside(int interiorX, int interiorY) const {
    // Interior coordinates are turned back into screen positions and tested against the window's
    // Left/Top/Right/Bottom bounds.
    const int sx = OriginX() + interiorX;
    const int sy = OriginY() + interiorY;
    return sx >= Left() && sx <= Right() && sy >= Top() && sy <= Bottom();
}

void Dialog::StoreAll() {
    for (const auto& e : m_elements)
        e->Store();
}
