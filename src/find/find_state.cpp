/*
 * Keeps one file find state for the whole run and puts it back to its start-up values.
 */
#include "find/find_state.h"

TFindState& FindState() {
    static TFindState state;
    return state;
}

void ResetFindState() {
    TFindState& s = FindState();
    s.results.Clear();
    s.expression = L"*";
    s.text.Clear();
    s.lastSearch = TFindRequest{};
    s.current = 0;
}
