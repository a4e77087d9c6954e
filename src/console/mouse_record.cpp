/*
 * Turns a console mouse event into a TMouseRecord. The event type and button code (1 left, 2
 * right) pick the action. Any other button, or any other event type, returns false and leaves out
 * untouched.
 */
#include "console/console.h"

bool MouseRecordFromEvent(const CConsole::TEvent& e, TMouseRecord& out) {
    int32_t action = -1;
    switch (e.type) {
    case CConsole::kEventPress:
        action = e.code == 1 ? kMouseLeftPress : e.code == 2 ? kMouseRightPress : -1;
        break;
    case CConsole::kEventDoubleClick:
        // A right double click is just another right press.
        action = e.code == 1 ? kMouseLeftDoubleClick : e.code == 2 ? kMouseRightPress : -1;
        break;
    case CConsole::kEventRelease:
        action = e.code == 1 ? kMouseLeftRelease : e.code == 2 ? kMouseRightRelease : -1;
        break;
    case CConsole::kEventMotion:
        action = e.code == 1 ? kMouseLeftDrag : e.code == 2 ? kMouseRightDrag : -1;
        break;
    case CConsole::kEventWheel:
        action = kMouseWheel;
        break;
    default:
        return false;
    }
    if (action < 0) return false;
    out = TMouseRecord{};
    out.action = action;
    out.column = e.column;
    out.line = e.line;
    out.modifiers = static_cast<uint32_t>(e.modifiers);
    // Wheel events keep only the sign of e.code: 3 gives 1, while -2 and 0 both give -1. Every
    // other action gets wheel 0.
    out.wheel = e.type == CConsole::kEventWheel ? static_cast<int16_t>(e.code > 0 ? 1 : -1) : 0;
    out.character = static_cast<char32_t>(e.character);
    return true;
}
