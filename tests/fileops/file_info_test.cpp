// The rows of the information window for a file, a dangling link and a
// FIFO: order, texts, the K form of the size, owners that do not exist.
#include "change_test_support.h"
#include "fileops/file_info.h"

#include <fcntl.h>
#include <map>

namespace {

// Indexes the rows by label; a label that appeared twice would keep only its last value. A failed
// FileInfoRows is reported as a test failure and yields an empty map.
std::map<std::wstring, std::wstring> RowsOf(const std::string& path, bool thousandSep = false) {
    std::vector<TInfoRow> rows;
    EXPECT_TRUE(FileInfoRows(path, TInfoStyle{thousandSep, 60}, rows)) << path;
    std::map<std::wstring, std::wstring> byLabel;
    for (const TInfoRow& r : rows)
        byLabel[r.label] = r.value;
    return byLabel;
}

// Keeps the rows' order, which RowsOf loses, for tests that check the sequence of labels.
std::vector<std::wstring> LabelsOf(const std::string& path) {
    std::vector<TInfoRow> rows;
    EXPECT_TRUE(FileInfoRows(path, TInfoStyle{}, rows));
    std::vector<std::wstring> labels;
    for (const TInfoRow& r : rows)
        labels.push_back(r.label);
    return labels;
}

} // namespace

TEST(FileInfo, RegularFile) {
    CTempDir dir;
    WriteFile(dir / "f", std::string(123456, 'x'));
    // 04751 adds setuid to rwxr-x--x, which the Mode row shows as the s in rwsr-x--x.
    chmod((dir / "f").c_str(), 04751);
    // The modification time is a day after the access time plus half a second. It shows as .5,
    // while the whole-second access time shows no fraction.
    const struct timespec times[2] = {{946684800, 0}, {946771200, 500000000}};
    utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0);
    EXPECT_EQ(
        LabelsOf(dir / "f"),
        (std::vector<std::wstring>{L"Size", L"Access Time", L"Modified Time", L"Changed Time",
                                   L"Mode", L"Hard Links", L"Inode", L"Type", L"Owner", L"Group"}));
    auto rows = RowsOf(dir / "f");
    EXPECT_EQ(rows[L"Size"], L"123456");
    EXPECT_EQ(rows[L"Access Time"], L"2000-01-01  0:00:00");
    EXPECT_EQ(rows[L"Modified Time"], L"2000-01-02  0:00:00.5");
    EXPECT_EQ(rows[L"Mode"], L"rwsr-x--x");
    EXPECT_EQ(rows[L"Hard Links"], L"1");
    EXPECT_EQ(rows[L"Type"], L"Regular file");
    EXPECT_EQ(rows[L"Owner"].rfind(L"root(0)", 0), 0u) << "root(0), then maybe its full name";
    EXPECT_EQ(rows[L"Group"], L"root(0)");
    // With separators, the size also gets a K form: 123456 / 1024 = 120.56, shown as 120K.
    EXPECT_EQ(RowsOf(dir / "f", true)[L"Size"], L"123,456 (120K)");
}

TEST(FileInfo, LargeSizeShowsTheShortFormToo) {
    CTempDir dir;
    WriteFile(dir / "big", "");
    ASSERT_EQ(truncate((dir / "big").c_str(), 5000000), 0);
    // Even without separators, a size this large adds the K form: 5000000 / 1024 = 4882.8, cut to
    // 4882K. The 123456-byte file above shows none.
    EXPECT_EQ(RowsOf(dir / "big")[L"Size"], L"5000000 (4882K)");
}

TEST(FileInfo, DanglingLinkIsDescribedNotFollowed) {
    CTempDir dir;
    ASSERT_EQ(symlink("/no/such/target", (dir / "dangling").c_str()), 0);
    const std::vector<std::wstring> labels = LabelsOf(dir / "dangling");
    // Indices 7 and 8 put Target straight after Type, where a regular file has Owner next.
    ASSERT_GE(labels.size(), 10u);
    EXPECT_EQ(labels[7], L"Type");
    EXPECT_EQ(labels[8], L"Target");
    auto rows = RowsOf(dir / "dangling");
    EXPECT_EQ(rows[L"Type"], L"Symbolic Link");
    EXPECT_EQ(rows[L"Target"], L"/no/such/target");
    // Mode is the link's own mode, since the target does not exist to be read.
    EXPECT_EQ(rows[L"Mode"], L"rwxrwxrwx");
}

TEST(FileInfo, FifoDirectoryAndUnknownOwners) {
    CTempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(chown((dir / "pipe").c_str(), 54321, 54322), 0);
    auto rows = RowsOf(dir / "pipe");
    EXPECT_EQ(rows[L"Type"], L"Named Pipe (FIFO)");
    // Ids with no matching user or group show as the bare number, without the name(id) form seen
    // for root(0).
    EXPECT_EQ(rows[L"Owner"], L"54321");
    EXPECT_EQ(rows[L"Group"], L"54322");
    EXPECT_EQ(RowsOf(dir.Path())[L"Type"], L"Directory");
    std::vector<TInfoRow> none;
    // A missing path makes FileInfoRows return false and leaves the vector empty.
    EXPECT_FALSE(FileInfoRows(dir / "missing", TInfoStyle{}, none));
    EXPECT_TRUE(none.empty());
}

TEST(FileInfo, TypeNames) {
    EXPECT_EQ(FileTypeName(S_IFCHR), L"Character device");
    EXPECT_EQ(FileTypeName(S_IFBLK), L"Block device");
    EXPECT_EQ(FileTypeName(S_IFSOCK), L"Socket");
    EXPECT_EQ(FileTypeName(0), L"Unknown");
}
