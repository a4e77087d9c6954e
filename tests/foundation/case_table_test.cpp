// The case table against Python's own case mapping: for every code point up
// to U+104FF whose upper (lower) form is a single character in both Python
// and the table's source, the two must agree.
#include "foundation/case_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Python's Unicode version may be older than the data file the table was
// built from, so code points Python does not know are left out.
const char* kScript = R"(
import sys, unicodedata
for c in range(0x10500):
    if 0xD800 <= c <= 0xDFFF or unicodedata.category(chr(c)) == 'Cn':
        continue
    u, l = chr(c).upper(), chr(c).lower()
    print('%x %x %x' % (c, ord(u) if len(u) == 1 else 0, ord(l) if len(l) == 1 else 0))
)";

TEST(CaseTable, AgreesWithPython) {
    char dir[] = "/tmp/ox-case-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string script = std::string(dir) + "/case.py";
    const std::string expected = std::string(dir) + "/case.txt";
    std::ofstream(script) << kScript;
    const std::string command = "python3 " + script + " > " + expected;
    ASSERT_EQ(std::system(command.c_str()), 0) << "python3 is needed to check the case table";

    std::ifstream in(expected);
    unsigned code = 0, upper = 0, lower = 0;
    int checked = 0;
    int mismatches = 0;
    while (in >> std::hex >> code >> upper >> lower) {
        const wchar_t c = static_cast<wchar_t>(code);
        if (upper && CaseUpper(c) != static_cast<wchar_t>(upper) && ++mismatches <= 20)
            ADD_FAILURE() << std::hex << "upper U+" << code << ": "
                          << static_cast<unsigned>(CaseUpper(c)) << " vs " << upper;
        if (lower && CaseLower(c) != static_cast<wchar_t>(lower) && ++mismatches <= 20)
            ADD_FAILURE() << std::hex << "lower U+" << code << ": "
                          << static_cast<unsigned>(CaseLower(c)) << " vs " << lower;
        ++checked;
    }
    EXPECT_GT(checked, 50000) << "python produced too little to compare";
    EXPECT_EQ(mismatches, 0);
    std::remove(script.c_str());
    std::remove(expected.c_str());
    rmdir(dir);
}

TEST(CaseTable, OutOfRangeMapsToItself) {
    for (wchar_t c :
         {wchar_t(-1), wchar_t(-65), wchar_t(0x10500), wchar_t(0x1E900), wchar_t(0x7FFFFFFF)}) {
        EXPECT_EQ(CaseUpper(c), c);
        EXPECT_EQ(CaseLower(c), c);
    }
    EXPECT_EQ(CaseUpper(L'a'), L'A');
    EXPECT_EQ(CaseLower(wchar_t(0x10400)), wchar_t(0x10428)) << "plane bits carried";
    EXPECT_EQ(CaseUpper(L'1'), L'1');
    EXPECT_EQ(CaseUpper(0), 0);
}

} // namespace
