// Measuring a directory for the tree: the same total and subdirectory names
// as a panel read of it (whatever the panel hides or filters), nothing
// reported for a failed or stopped measurement, and which subdirectories of
// a panel still need measuring.
#include "panels/dir_sizes.h"

#include "foundation/options.h"

#include "test_support.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Records the reports; answers sizes from a small table.
class CRecordingTree : public IPanelTreeLink {
public:
    // Answers from the preset table and gives -1 for any path not in it.
    int64_t DirectorySize(const Westring& path) override {
        const std::string p = path.ToUtf8().Text();
        for (const auto& [known, size] : sizes)
            if (known == p) return size;
        return -1;
    }
    // Each report overwrites the last one; reads counts them, and the subdirectory names are
    // sorted so the two reports can be compared directly.
    void DirectoryRead(const Westring& directory, const FnStringCollection& subdirs,
                       uint64_t totalSize) override {
        ++reads;
        lastDir = directory.ToUtf8().Text();
        total = totalSize;
        names.clear();
        for (int i = 0; i < subdirs.Count(); ++i)
            names.push_back(Westring(*subdirs.At(i)).ToUtf8().Text());
        std::sort(names.begin(), names.end());
    }
    std::vector<std::pair<std::string, int64_t>> sizes;
    int reads = 0;
    std::string lastDir;
    uint64_t total = 0;
    std::vector<std::string> names;
};

class DirSizesTest : public ::testing::Test {
protected:
    // The top level holds 100 + 20 + 3 = 123 bytes of plain files; deeper.bin's 5000 bytes sit one
    // level down, and the three links point to a directory, a file and nothing.
    void SetUp() override {
        Write("a.txt", 100);
        Write("b.log", 20);
        Write(".hidden", 3);
        ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_dir + "/.cache").c_str(), 0755), 0);
        Write("sub/deeper.bin", 5000);
        ASSERT_EQ(symlink("sub", (m_dir + "/dirlink").c_str()), 0);
        ASSERT_EQ(symlink("a.txt", (m_dir + "/filelink").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", (m_dir + "/dangling").c_str()), 0);
    }
    void Write(const std::string& name, size_t bytes) {
        std::ofstream(m_dir + "/" + name) << std::string(bytes, 'x');
    }
    Westring Dir() const { return Westring(m_dir.c_str()); }

    TOptionsGuard m_options;
    TTempDir m_temp;
    // Members are built in declaration order, so m_temp exists before m_dir reads its path.
    const std::string m_dir = m_temp.Path();
};

TEST_F(DirSizesTest, MeasuresExactlyWhatAPanelReadReports) {
    struct TCase {
        bool hidden;
        const char* filter;
    };
    // Hidden on and off, plus a filter that would hide b.log: the expected total and names stay
    // the same in every case, so neither the hidden setting nor the filter narrows the
    // measurement.
    for (const TCase c : {TCase{true, "*"}, TCase{false, "*"}, TCase{false, "*.txt"}}) {
        SCOPED_TRACE(std::string("Hidden=") + (c.hidden ? "on" : "off") + " filter " + c.filter);
        Options().Hidden = c.hidden;
        CRecordingTree read;
        CPanel panel;
        panel.SetTreeLink(&read);
        ASSERT_TRUE(panel.SetFilter(Westring(c.filter)));
        ASSERT_EQ(panel.Reread(Dir()), 0);

        CRecordingTree measured;
        ASSERT_EQ(MeasureDirectory(Dir(), measured), 0);
        EXPECT_EQ(measured.reads, 1);
        EXPECT_EQ(measured.lastDir, m_dir);
        // .hidden counts even with Hidden off; filelink and dangling add nothing.
        EXPECT_EQ(measured.total, 123u) << "files only: no links, nothing deeper";
        EXPECT_EQ(measured.total, read.total);
        EXPECT_EQ(measured.names, read.names);
        // The link to a directory and the hidden .cache both count as subdirectories.
        EXPECT_EQ(measured.names, (std::vector<std::string>{".cache", "dirlink", "sub"}));
    }
}

TEST_F(DirSizesTest, FailedOrStoppedMeasurementReportsNothing) {
    CRecordingTree tree;
    // Failures come back as errno values: ENOENT for a missing path, ENOTDIR for a file.
    EXPECT_EQ(MeasureDirectory(Westring((m_dir + "/missing").c_str()), tree), ENOENT);
    EXPECT_EQ(MeasureDirectory(Westring((m_dir + "/a.txt").c_str()), tree), ENOTDIR);
    EXPECT_EQ(tree.reads, 0);

    // Enough names for the stop question to be asked.
    for (int i = 0; i < 600; ++i)
        Write("f" + std::to_string(i), 1);
    CCancelAfter stopAtTheSecondQuestion(1);
    // The stopper is asked twice, and the measurement then ends with -1.
    EXPECT_EQ(MeasureDirectory(Dir(), tree, stopAtTheSecondQuestion), -1);
    EXPECT_EQ(stopAtTheSecondQuestion.Asked(), 2);
    EXPECT_EQ(tree.reads, 0) << "a partial total never reaches the tree";
    EXPECT_EQ(MeasureDirectory(Dir(), tree, NeverCancel()), 0);
    // 723 is the 123 bytes from SetUp plus the 600 one-byte files.
    EXPECT_EQ(tree.total, 723u);
}

// known and zero are new directories; only known has a size in the tree's table.
TEST_F(DirSizesTest, UnknownSubdirectoriesOfAPanel) {
    ASSERT_EQ(mkdir((m_dir + "/known").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_dir + "/zero").c_str(), 0755), 0);
    Options().Hidden = false;
    CRecordingTree tree;
    tree.sizes = {{m_dir + "/known", 77}};
    CPanel panel;
    ASSERT_EQ(panel.Reread(Dir()), 0);
    std::vector<std::string> paths;
    for (const Westring& p : UnknownSizeSubdirectories(panel, tree))
        paths.push_back(p.ToUtf8().Text());
    std::sort(paths.begin(), paths.end());
    // Not "..", not files, not the link, not the hidden one the panel does not
    // show, not the one the tree knows.
    EXPECT_EQ(paths, (std::vector<std::string>{m_dir + "/sub", m_dir + "/zero"}));
}

} // namespace
