// One repaint shows one state of the screen: while another thread rewrites
// the whole screen (under the console lock, as the application thread does),
// every repaint collected holds the same character on every line it copies.
// threads-test
#include "console/pending_damage.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Repaint, CollectedLinesAreFromOneStateOfTheScreen) {
    TConsoleFixture f(40, 12);
    CPendingDamage damage;
    std::mutex damageMutex;
    damage.SetSize(40, 12);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (char32_t ch = U'A'; !stop; ch = ch == U'Z' ? U'A' : ch + 1) {
            std::lock_guard lock(ConsoleMutex());
            for (int line = 0; line < 12; ++line)
                f.console->WriteRepeated(0, line, 40, TCell{ch, 7});
            std::lock_guard damageLock(damageMutex);
            damage.AddAll();
        }
    });
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        const TRepaint repaint = CollectRepaint(*f.console, damage, damageMutex);
        if (repaint.snapshots.empty()) continue;
        const char32_t first = repaint.snapshots.front().cells.front().ch;
        for (const CConsole::TDrawSnapshot& s : repaint.snapshots)
            for (const TCell& cell : s.cells)
                ASSERT_EQ(cell.ch, first) << "line " << s.rect.line << " of round " << round;
        ++checked;
    }
    stop = true;
    writer.join();
    EXPECT_GT(checked, 0);
}

TEST(Repaint, SpansOutsideANewSizeAreLeftOut) {
    TConsoleFixture f(40, 12);
    CPendingDamage damage;
    std::mutex damageMutex;
    damage.SetSize(80, 25); // recorded for a larger screen
    const TRepaint repaint = CollectRepaint(*f.console, damage, damageMutex);
    ASSERT_EQ(repaint.snapshots.size(), 12u);
    for (const CConsole::TDrawSnapshot& s : repaint.snapshots)
        EXPECT_EQ(s.rect.width, 40);
    EXPECT_TRUE(damage.Empty());
}

} // namespace
