// The permission grid: digits, letters, upper-case columns and the new mode
// for one file and for several.
#include "fileops/attributes_grid.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(AttributeGrid, DigitsOnTheRowsOfOneFile) {
    struct Case {
        int digits[3];
        mode_t from;
        mode_t expected;
    };
    const Case cases[] = {
        {{7, 5, 5}, S_IFREG | 0000, S_IFREG | 0755},
        {{6, 4, 0}, S_IFREG | 0777, S_IFREG | 0640},
        {{0, 0, 0}, S_IFDIR | 0755, S_IFDIR | 0000},
        // Digits leave the special bits alone.
        {{7, 0, 0}, S_IFREG | 04000, S_IFREG | 04700},
    };
    for (const Case& c : cases) {
        CAttributeGrid grid = CAttributeGrid::ForOne(c.from);
        for (int row = 0; row < 3; ++row)
            grid.TypeDigit(row, c.digits[row]);
        EXPECT_EQ(grid.Apply(c.from), c.expected)
            << c.digits[0] << c.digits[1] << c.digits[2] << " from " << std::oct << c.from;
    }
}

TEST(AttributeGrid, OneFileStartsFromItsModeAndKeepsIt) {
    const mode_t mode = S_IFREG | 06751;
    const CAttributeGrid grid = CAttributeGrid::ForOne(mode);
    EXPECT_EQ(grid.State(0, kAttrSpecialColumn), 1); // set-user-id
    EXPECT_EQ(grid.State(1, kAttrSpecialColumn), 1); // set-group-id
    EXPECT_EQ(grid.State(2, kAttrSpecialColumn), 0); // sticky
    EXPECT_EQ(grid.State(2, 0), 0);
    EXPECT_EQ(grid.State(2, 2), 1);
    EXPECT_EQ(grid.Apply(mode), mode);
}

TEST(AttributeGrid, LettersCycleTwoStatesForOneFileAndThreeForSeveral) {
    CAttributeGrid one = CAttributeGrid::ForOne(0);
    const int expectOne[] = {1, 0, 1};
    for (int s : expectOne) {
        one.Advance(1, 1); // w on the group row
        EXPECT_EQ(one.State(1, 1), s);
    }
    CAttributeGrid several = CAttributeGrid::ForSeveral();
    const int expectSeveral[] = {2, 0, 1, 2};
    for (int s : expectSeveral) {
        several.Advance(1, 1);
        EXPECT_EQ(several.State(1, 1), s);
    }
}

TEST(AttributeGrid, UpperCaseLetterGivesTheColumnTheNextStateOfTheCurrentRow) {
    CAttributeGrid grid = CAttributeGrid::ForOne(0740); // x: user 1, group 0, other 0
    grid.AdvanceColumn(0, 2);                           // X on the user row: next of 1 is 0
    EXPECT_EQ(grid.Apply(0740), 0640u);
    grid.AdvanceColumn(1, 2); // X on the group row: next of 0 is 1, for all rows
    EXPECT_EQ(grid.Apply(0640), 0751u);
}

TEST(AttributeGrid, SeveralFilesLeaveWhatIsOneAndForceWhatIsZeroOrTwo) {
    CAttributeGrid grid = CAttributeGrid::ForSeveral();
    EXPECT_FALSE(grid.ChangesSomething());
    EXPECT_EQ(grid.Apply(S_IFREG | 0640), S_IFREG | 0640u);
    EXPECT_EQ(grid.Apply(S_IFREG | 0755), S_IFREG | 0755u);
    grid.TypeDigit(2, 4);   // other: r set, w and x cleared
    grid.SetState(0, 1, 1); // user write left as is
    grid.Advance(0, 3);     // s on the user row: 1 -> 2 (set-user-id set)
    EXPECT_TRUE(grid.ChangesSomething());
    EXPECT_EQ(grid.Apply(S_IFREG | 0600), S_IFREG | 04604u);
    EXPECT_EQ(grid.Apply(S_IFREG | 0777), S_IFREG | 04774u);
}
