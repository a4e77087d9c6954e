/*
 * Keeps one binding per code, each either a real command or a reserved placeholder. Bind
 * overwrites only placeholders, and Reserve fills only empty codes, so the order of registration
 * decides nothing for real commands apart from which one is recorded as a conflict.
 */
#include "shell/command_table.h"

bool CCommandTable::Bind(TKeyCode code, TCommand command) {
    // try_emplace adds an empty binding only when the code is new; an existing real binding is
    // left unchanged, and only the refused code is recorded.
    auto [it, added] = m_bindings.try_emplace(code);
    if (!added && !it->second.reserved) {
        m_conflicts.push_back(code);
        return false;
    }
    it->second = TBinding{std::move(command), false};
    return true;
}

bool CCommandTable::BindRange(TKeyCode first, TKeyCode last, const TCommand& command) {
    bool all = true;
    // A refused code does not stop the loop, so the rest of the range still binds; the result is
    // true only if every code bound.
    for (TKeyCode code = first; code <= last; ++code)
        all &= Bind(code, command);
    return all;
}

void CCommandTable::Reserve(std::initializer_list<TKeyCode> codes) {
    for (TKeyCode code : codes)
        m_bindings.try_emplace(code, TBinding{[](const TCommandCall&) {}, true});
}

const TCommand* CCommandTable::Find(TKeyCode code) const {
    const auto it = m_bindings.find(code);
    return it == m_bindings.end() ? nullptr : &it->second.command;
}

bool CCommandTable::IsReserved(TKeyCode code) const {
    const auto it = m_bindings.find(code);
    return it != m_bindings.end() && it->second.reserved;
}
