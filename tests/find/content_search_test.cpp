// Contents as file find sees them: the viewer's search cases run through
// files, each file read in the encoding detected from its bytes (the code
// page cases through the find's code page translation), so case, whole
// words and code pages behave exactly as in the viewer.
#include "find/content_search.h"

#include "../viewer/search_cases.h"
#include "find_fixture.h"
#include "viewer/view_file.h"

namespace {

using namespace search_cases;

TEST(ContentSearch, TheViewersCasesInFiles) {
    find_test::TTree tree;
    int checked = 0;
    for (const TCase& c : Cases()) {
        if (c.options.reverse || c.options.hexBytes) continue; // the viewer's own
        // Whether the file holds the text at all: known when a hit was
        // found, or when the search started at the beginning of the text.
        if (c.position < 0 && c.from > c.textStart) continue;
        SCOPED_TRACE(c.name);
        tree.File("case", c.bytes);
        const bool translated = c.encoding.format == TextFormat::CodePage;
        const int codePage = translated ? c.encoding.codePage : 0;
        CViewFile file;
        ASSERT_EQ(file.OpenBytes(tree / "case"), 0);
        const TFileText how = FileTextOf(file, codePage);
        EXPECT_EQ(how.encoding.format, c.encoding.format);
        EXPECT_EQ(how.textStart, c.textStart);
        const CContentSearch search(c.text, codePage, c.options);
        EXPECT_EQ(search.Contains(tree / "case"), c.position >= 0);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(ContentSearch, FilesThatCannotBeReadHoldNothing) {
    find_test::TTree tree;
    const CContentSearch search(U"x", 0, TSearchOptions{});
    EXPECT_FALSE(search.Contains(tree / "missing"));
    tree.Dir("dir");
    EXPECT_FALSE(search.Contains(tree / "dir"));
}

TEST(ContentSearch, AnUntranslatedLatinFileIsReadInTheTextCodePage) {
    // A byte that is no UTF-8 makes it a code page file; its é is found.
    find_test::TTree tree;
    tree.File("latin", "caf\xE9 au lait");
    const CContentSearch search(U"CAF\u00C9", 0, TSearchOptions{false, false, false, false});
    EXPECT_TRUE(search.Contains(tree / "latin"));
}

} // namespace
