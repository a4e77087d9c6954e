// Highlighter states kept by file position, so that colouring a screen far
// into a file needs no scan from its start every time: a record holds the
// context stack valid at the start of the line beginning at its position.
// There is always a record for the start of the text. Records made from a
// scan that began at a guessed state (far jumps start from the default
// state a bounded distance above) are marked inexact, and an exact scan
// that passes one replaces it. The store holds at most kMaxRecords records;
// beyond that it starts over, so memory stays bounded on any file.
#pragma once

#include "foundation/sorted_collection.h"
#include "text/syntax_definition.h"

#include <cstdint>

struct TPositionSyntaxState {
    int64_t position = 0;
    TSyntaxState state;
    bool exact = true;
};

class CSyntaxStateStore {
public:
    static constexpr int kMaxRecords = 65536;

    CSyntaxStateStore();
    // Empties the store and records the initial state at position start.
    void Reset(int64_t start);
    // The record with the greatest position not above pos.
    const TPositionSyntaxState& AtOrBefore(int64_t pos);
    // Adds a record; an existing one at the same position is kept unless
    // it is inexact and the new one exact.
    void Add(int64_t pos, const TSyntaxState& state, bool exact);
    int Count() const { return m_records.Count(); }

private:
    class CRecords : public TSortedCollection<TPositionSyntaxState, int64_t> {
    protected:
        const int64_t* KeyOf(TPositionSyntaxState* item) const override { return &item->position; }
        int Compare(const int64_t* a, const int64_t* b) const override {
            return *a < *b ? -1 : *a > *b ? 1 : 0;
        }
    };
    CRecords m_records;
};
