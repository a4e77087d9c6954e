/*
 * Keeps highlighter states in a sorted collection keyed by position, with a first record made by
 * Reset that AtOrBefore falls back to.
 */
#include "viewer/syntax_state_store.h"

CSyntaxStateStore::CSyntaxStateStore() {
    Reset(0);
}

void CSyntaxStateStore::Reset(int64_t start) {
    m_records.Clear();
    auto* first = new TPositionSyntaxState;
    first->position = start;
    m_records.Insert(first);
}

const TPositionSyntaxState& CSyntaxStateStore::AtOrBefore(int64_t pos) {
    TPositionSyntaxState* r = m_records.FindAtOrBefore(&pos);
    // A pos below every record gets the first record.
    return r ? *r : *m_records.At(0);
}

void CSyntaxStateStore::Add(int64_t pos, const TSyntaxState& state, bool exact) {
    if (TPositionSyntaxState* old = m_records.FindExact(&pos)) {
        if (exact && !old->exact) {
            old->state = state;
            old->exact = true;
        }
        return;
    }
    // At the limit, everything is dropped except a fresh default-state record at the lowest
    // position, and then the new record is added.
    if (m_records.Count() >= kMaxRecords) Reset(m_records.At(0)->position);
    auto* record = new TPositionSyntaxState{pos, state, exact};
    if (!m_records.Insert(record)) delete record;
}
