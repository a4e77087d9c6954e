// The viewer on the headless console: what the screen shows after keys.
#include "screen_kit.h"
#include "viewer/viewer.h"
#include "viewer_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerScreen, Smoke) {
    THeadlessScreen screen(80, 25);
    TTempDir dir;
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = dir.Write("a.txt", text);
    CViewer viewer(screen.Console());
    ASSERT_EQ(viewer.Open(Westring(path.c_str())), 0);
    screen.Keys("<PgDn><End><Esc>");
    viewer.Run();
    std::cout << screen.Dump();
}

} // namespace
