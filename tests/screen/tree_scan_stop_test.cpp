// The "Scanning directories" scan of the running program stops on the Break
// key (pressed through the real key path while it runs) and on Esc; what was
// found so far is kept and saved, and the break request is idle afterwards.
#include "console/key_table.h"
#include "panels/tree.h"
#include "panels/tree_file.h"
#include "screen_kit.h"
#include "shell/tree_setup.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

class TreeScanStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 3; ++j)
                m_dir.MakeDir("top/d" + std::to_string(i) + "/e" + std::to_string(j));
        Options().TreeDir = Westring(m_dir.MakeDir("data").c_str());
    }

    // Scans, calling `during` after each directory; the directories scanned.
    int Scan(const std::function<void(int)>& during) {
        CTreeSetup setup(m_screen.Console());
        int scanned = 0;
        setup.Scan((m_dir / "top").c_str(), [&](int count) {
            scanned = count;
            if (during) during(count);
        });
        return scanned;
    }

    THeadlessScreen m_screen;
    TTempDir m_dir;
    TOptionsGuard m_options;
};

TEST_F(TreeScanStopTest, TheBreakKeyStopsTheScan) {
    const int scanned = Scan([&](int count) {
        if (count == 3) m_screen.Console().HandleKey({kBreakKeyval, 0, 127, true, 0});
    });
    EXPECT_EQ(scanned, 3) << "stopped right after the directory during which Break came";
    EXPECT_EQ(BreakRequest().load(), BreakState::Idle);
    CTree saved(TTreeKey{});
    LoadTree(saved, TreeDataPath());
    int nodes = 0;
    for (const TTreeNode* n = saved.Root(); n; n = NextTreeNode(n))
        ++nodes;
    EXPECT_GT(nodes, 1) << "what was found is saved";
    EXPECT_LT(nodes, 1 + 6 + 18) << "but not everything";
}

TEST_F(TreeScanStopTest, EscStopsTheScanAndAFullScanCountsEverything) {
    m_screen.Keys("<Esc>");
    EXPECT_EQ(Scan({}), 1);
    EXPECT_EQ(Scan({}), 1 + 6 + 18);
}

} // namespace
