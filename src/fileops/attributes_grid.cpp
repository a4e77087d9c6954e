/*
 * Holds the per-cell states of the permission grid and maps them onto mode bits through kBits,
 * whose row and column order matches the grid's.
 */
#include "fileops/attributes_grid.h"

#include <sys/stat.h>

namespace {

constexpr mode_t kBits[kAttrRows][kAttrColumns] = {
    {S_IRUSR, S_IWUSR, S_IXUSR, S_ISUID},
    {S_IRGRP, S_IWGRP, S_IXGRP, S_ISGID},
    {S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX},
};

} // namespace

mode_t CAttributeGrid::Bit(int row, int column) {
    return kBits[row][column];
}

CAttributeGrid CAttributeGrid::ForOne(mode_t mode) {
    CAttributeGrid grid(AttrTargets::One);
    for (int r = 0; r < kAttrRows; ++r)
        for (int c = 0; c < kAttrColumns; ++c)
            grid.m_state[r][c] = (mode & kBits[r][c]) ? 1 : 0;
    return grid;
}

CAttributeGrid CAttributeGrid::ForSeveral() {
    CAttributeGrid grid(AttrTargets::Several);
    for (auto& row : grid.m_state)
        row.fill(1);
    return grid;
}

void CAttributeGrid::TypeDigit(int row, int digit) {
    if (digit < 0 || digit > 7) return;
    // Highest makes a typed 1-bit mean "set" in both modes. With several targets, '6' gives the
    // states 2, 2, 0.
    m_state[row][0] = (digit & 4) ? Highest() : 0;
    m_state[row][1] = (digit & 2) ? Highest() : 0;
    m_state[row][2] = (digit & 1) ? Highest() : 0;
}

void CAttributeGrid::Advance(int row, int column) {
    m_state[row][column] = Next(m_state[row][column]);
}

void CAttributeGrid::AdvanceColumn(int row, int column) {
    // Every row takes the next state of the current row's cell, not the next of its own. For
    // example, with row 0's cell at 0 and several targets, the whole column becomes 1 (leave).
    const int next = Next(m_state[row][column]);
    for (auto& r : m_state)
        r[column] = next;
}

mode_t CAttributeGrid::Apply(mode_t mode) const {
    for (int r = 0; r < kAttrRows; ++r)
        for (int c = 0; c < kAttrColumns; ++c) {
            // States strictly between 0 and Highest leave the bit alone. For one file Highest is
            // 1, so every cell decides its bit.
            if (m_state[r][c] == 0)
                mode &= ~kBits[r][c];
            else if (m_state[r][c] == Highest())
                mode |= kBits[r][c];
        }
    return mode;
}

bool CAttributeGrid::ChangesSomething() const {
    // For one file every state is definite, so the grid always counts as changing something.
    if (m_targets == AttrTargets::One) return true;
    for (const auto& row : m_state)
        for (int s : row)
            if (s != 1) return true;
    return false;
}
