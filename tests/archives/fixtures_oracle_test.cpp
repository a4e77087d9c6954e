// Archives written by real archivers (RAR 2.x-5, LHA, ZIP writers, 7-Zip):
// our listing must match, member for member, the listing bsdtar gave for
// each file (kept beside the fixtures): names, sizes, dates, modes, owners
// and link targets.
#include "archive_test_support.h"

#include "foundation/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

const std::string kFixtures = "/work/shared/fixtures/archives";

// The README: "## name (size)" followed by the listing in a fenced block.
std::map<std::string, std::string> OracleListings() {
    std::map<std::string, std::string> out;
    std::ifstream in(kFixtures + "/README.md");
    std::string line, current;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            current = line.substr(3, line.find(" (") - 3);
            out[current];
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        if (inBlock && !current.empty()) out[current] += line + "\n";
    }
    return out;
}

void ExpectSameListing(const std::string& file, const std::vector<TListed>& expected,
                       const std::vector<TListed>& ours) {
    const auto want = ByName(expected);
    const auto got = ByName(ours);
    ASSERT_EQ(want.size(), got.size()) << file << "\nbsdtar:\n"
                                       << Describe(want) << "ours:\n"
                                       << Describe(got);
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(file + ": " + want[i].name);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].directory, want[i].directory);
        EXPECT_EQ(got[i].link, want[i].link);
        EXPECT_EQ(got[i].target, want[i].target);
        if (!want[i].directory) {
            EXPECT_EQ(got[i].size, want[i].size);
        }
        EXPECT_EQ(got[i].date, want[i].date);
        // Formats without Unix modes leave ours empty; bsdtar makes one up.
        if (!got[i].mode.empty()) {
            EXPECT_EQ(got[i].mode, want[i].mode);
        }
        EXPECT_EQ(got[i].uid, want[i].uid);
        EXPECT_EQ(got[i].gid, want[i].gid);
    }
}

struct TFixtureCase {
    const char* file;
    int type;
};

} // namespace

TEST(ArchiveFixtures, ListLikeBsdtar) {
    const auto listings = OracleListings();
    if (listings.empty()) GTEST_SKIP() << "no fixtures at " << kFixtures;
    const TFixtureCase cases[] = {
        {"test_read_format_7zip_copy.7z", kArchive7Zip},
        {"test_read_format_7zip_empty_archive.7z", kArchive7Zip},
        {"test_read_format_7zip_lzma1.7z", kArchive7Zip},
        {"test_read_format_7zip_symbolic_name.7z", kArchive7Zip},
        {"test_read_format_lha_header0.lzh", kArchiveLharc},
        {"test_read_format_lha_header1.lzh", kArchiveLharc},
        {"test_read_format_lha_header2.lzh", kArchiveLharc},
        {"test_read_format_lha_lh0.lzh", kArchiveLharc},
        {"test_read_format_lha_withjunk.lzh", kArchiveLharc},
        {"test_read_format_rar.rar", kArchiveRar},
        {"test_read_format_rar5_stored.rar", kArchiveRar},
        {"test_read_format_rar5_unicode.rar", kArchiveRar},
        {"test_read_format_rar_compress_best.rar", kArchiveRar},
        {"test_read_format_rar_noeof.rar", kArchiveRar},
        {"test_read_format_rar_sfx.exe", kArchiveRar},
        {"test_read_format_rar_subblock.rar", kArchiveRar},
        {"test_read_format_rar_unicode.rar", kArchiveRar},
        {"test_read_format_zip_comment_stored_1.zip", kArchiveZip},
        {"test_read_format_zip_filename_utf8_ru.zip", kArchiveZip},
        {"test_read_format_zip_ux.zip", kArchiveZip},
        {"test_read_format_zip_zip64a.zip", kArchiveZip},
    };
    for (const TFixtureCase& c : cases) {
        ASSERT_TRUE(listings.count(c.file)) << c.file;
        int type = -2;
        const auto ours = ListOurs(kFixtures + "/" + c.file, &type);
        EXPECT_EQ(type, c.type) << c.file;
        ExpectSameListing(c.file, ParseBsdtarListing(listings.at(c.file)), ours);
    }
}

// A damaged archive shows the members read before the damage; encrypted
// RAR headers cannot be walked and say so.
TEST(ArchiveFixtures, DamagedRarArchives) {
    if (OracleListings().empty()) GTEST_SKIP() << "no fixtures at " << kFixtures;
    const auto invalid = ListOurs(kFixtures + "/test_read_format_rar_invalid1.rar");
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(invalid[0].name, "test");
    EXPECT_EQ(invalid[0].size, 3u);

    CArchive encrypted;
    EXPECT_EQ(encrypted.OpenArchive(
                  Westring((kFixtures + "/test_read_format_rar4_encrypted_filenames.rar").c_str())),
              kArchiveNone);
    EXPECT_STREQ(encrypted.ErrorMessage().Text(), "Error in RAR header");
}

// Names without the UTF-8 flag go through the archive-name code page; this
// archive's Unicode path blocks carry CRCs of some other name, so they are
// not believed.
TEST(ArchiveFixtures, ZipNamesThroughTheCodePage) {
    if (OracleListings().empty()) GTEST_SKIP() << "no fixtures at " << kFixtures;
    const int saved = Options().CodePage;
    Options().CodePage = 437;
    const auto ours = ByName(ListOurs(kFixtures + "/test_read_format_zip_7075_utf8_paths.zip"));
    Options().CodePage = saved;
    ASSERT_EQ(ours.size(), 4u);
    EXPECT_EQ(ours[0].name, "File 1.txt");
    EXPECT_EQ(ours[1].name, "File 2 - ö.txt");
    EXPECT_EQ(ours[2].name, "File 3 - ä.txt");
    EXPECT_EQ(ours[3].name, "File 4 - å.txt");
}
