// The main() of every test program: a fixed locale and time zone, so that no
// result depends on the machine, then GoogleTest. (Set here rather than as
// CTest properties, where a list of variables does not survive test
// discovery.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
