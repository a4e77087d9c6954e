// The permission grid of the attributes dialog: rows user, group and other,
// columns read, write, execute and the special bit of the row (set-user-id
// on the user row, set-group-id on the group row, sticky on the other row).
// Each cell holds a state: for one file 0 clear and 1 set; for several files
// 0 clear, 1 leave the bit as each file has it, 2 set. Apply turns the grid
// into a file's new mode; the file-type bits are never touched.
#pragma once

#include <array>
#include <sys/types.h>

enum class AttrTargets { One, Several };

inline constexpr int kAttrRows = 3;    // user, group, other
inline constexpr int kAttrColumns = 4; // read, write, execute, special
inline constexpr int kAttrSpecialColumn = 3;

class CAttributeGrid {
public:
    // One file: the states of its mode. Several: every state "leave".
    static CAttributeGrid ForOne(mode_t mode);
    static CAttributeGrid ForSeveral();

    AttrTargets Targets() const { return m_targets; }
    int State(int row, int column) const { return m_state[row][column]; }
    void SetState(int row, int column, int state) { m_state[row][column] = state; }
    // The state a set bit takes: 1 for one file, 2 for several.
    int Highest() const { return m_targets == AttrTargets::One ? 1 : 2; }
    int Next(int state) const { return state >= Highest() ? 0 : state + 1; }

    // An octal digit typed on a row sets its read, write and execute states.
    void TypeDigit(int row, int digit);
    // r, w, x or s on a row: that cell takes its next state.
    void Advance(int row, int column);
    // R, W, X or S: the column of every row takes the next state of the
    // current row's cell.
    void AdvanceColumn(int row, int column);

    // The new mode of a file whose mode is `mode`.
    mode_t Apply(mode_t mode) const;
    // Whether Apply can change anything at all (false when all is "leave").
    bool ChangesSomething() const;

    // The mode bit of a cell.
    static mode_t Bit(int row, int column);

private:
    explicit CAttributeGrid(AttrTargets targets) : m_targets(targets) {}
    AttrTargets m_targets;
    std::array<std::array<int, kAttrColumns>, kAttrRows> m_state{};
};
