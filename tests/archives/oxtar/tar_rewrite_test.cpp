// The TAR rewrite on archives made by the real tar, checked by the real tar:
// replaced members keep a stored "./" (files and directories with what is
// below them), every compression, deleting either form of a name, names
// that are not ASCII, the permissions, owner and a link to the archive kept;
// and the real oxtar program doing the same through its command line.
#include "archives/oxtar/tar_rewrite.h"

#include "tar_rewrite_support.h"

#include <sys/stat.h>

namespace {

// Builds a rewrite job for RewriteTar. Compression defaults to Gzip, so tests on .tgz archives can
// leave it out.
TTarRewriteJob Job(TarRewrite mode, const std::string& archive, std::vector<std::string> names,
                   TarCompression compression = TarCompression::Gzip) {
    TTarRewriteJob job;
    job.mode = mode;
    job.compression = compression;
    job.archive = archive;
    job.names = std::move(names);
    return job;
}

// Each case makes the archive with the real tar in one compression. It then replaces one file and
// one directory, and reads the result back with tar.
TEST(TarRewrite, ReplacedMembersKeepTheirStoredDotSlashInEveryCompression) {
    struct TCase {
        const char* create;
        const char* archive;
        TarCompression compression;
    } const cases[] = {
        {"tar -czf", "a.tgz", TarCompression::Gzip},
        {"tar -cjf", "a.tar.bz2", TarCompression::Bzip2},
        {"tar -cJf", "a.tar.xz", TarCompression::Xz},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.archive);
        TTarDir dir;
        // As the listings below show, entries ending in "/" become directories and "name=text"
        // entries become files holding that text.
        dir.MakeTree({"x=old x\n", "d/", "d/a=old a\n", "d/b=b\n", "y=y\n"});
        // x and d are stored with a leading "./" while y is stored bare, so one archive holds both
        // forms of a name.
        ASSERT_TRUE(dir.Shell(std::string(c.create) + " " + c.archive + " ./x ./d y"));
        dir.Write("x", "new x\n");
        dir.Write("d/a", "new a\n");
        // d/c exists only on disk, so updating d must add it under the stored "./d/" form.
        dir.Write("d/c", "c\n");
        std::string error;
        // The names passed carry no "./" and must still match the stored "./x" and "./d".
        ASSERT_EQ(RewriteTar(Job(TarRewrite::Update, c.archive, {"x"}, c.compression), error), 0)
            << error;
        ASSERT_EQ(RewriteTar(Job(TarRewrite::Update, c.archive, {"d"}, c.compression), error), 0)
            << error;
        // The untouched y keeps its first place. The replaced members follow in the order they
        // were updated, x and then the whole d tree, each keeping its "./". Sizes come from the
        // new texts: "new x\n" is 6 bytes and "c\n" is 2.
        EXPECT_EQ(dir.Listing(c.archive), "-rw-r--r-- 2 y\n"
                                          "-rw-r--r-- 6 ./x\n"
                                          "drwxr-xr-x 0 ./d/\n"
                                          "-rw-r--r-- 6 ./d/a\n"
                                          "-rw-r--r-- 2 ./d/b\n"
                                          "-rw-r--r-- 2 ./d/c\n");
        EXPECT_EQ(dir.Member(c.archive, "./x"), "new x\n");
        EXPECT_EQ(dir.Member(c.archive, "./d/a"), "new a\n");
        // A name stored bare stays bare.
        ASSERT_EQ(RewriteTar(Job(TarRewrite::Update, c.archive, {"y"}, c.compression), error), 0);
        // After its own update y no longer sits first, so only its line is searched for rather
        // than the whole listing.
        EXPECT_NE(dir.Listing(c.archive).find("-rw-r--r-- 2 y\n"), std::string::npos);
    }
}

TEST(TarRewrite, MembersBelowAStoredDotSlashDirectoryWithoutItsOwnEntry) {
    // With --no-recursion the archive holds ./d/a alone and has no entry for ./d/. Updating d
    // still writes a "./d/" directory entry, following its member's stored form, and "new\n" gives
    // size 4.
    TTarDir dir;
    dir.MakeTree({"d/", "d/a=old\n"});
    ASSERT_TRUE(dir.Shell("tar --no-recursion -czf a.tgz ./d/a"));
    dir.Write("d/a", "new\n");
    std::string error;
    ASSERT_EQ(RewriteTar(Job(TarRewrite::Update, "a.tgz", {"d"}), error), 0) << error;
    EXPECT_EQ(dir.Listing("a.tgz"), "drwxr-xr-x 0 ./d/\n-rw-r--r-- 4 ./d/a\n");
}

// "x" and "./x" remove the same member, and "d" or "./d/" removes the directory together with
// ./d/a. "./y" shows that the dot-slash form also matches a bare stored name. The members that are
// left keep their original order.
TEST(TarRewrite, DeletingTakesEitherFormOfANameAndADirectoryWithItsMembers) {
    struct TCase {
        const char* name;
        const char* left;
    } const cases[] = {
        {"x", "drwxr-xr-x 0 ./d/\n-rw-r--r-- 2 ./d/a\n-rw-r--r-- 2 y\n"},
        {"./x", "drwxr-xr-x 0 ./d/\n-rw-r--r-- 2 ./d/a\n-rw-r--r-- 2 y\n"},
        {"d", "-rw-r--r-- 2 ./x\n-rw-r--r-- 2 y\n"},
        {"./d/", "-rw-r--r-- 2 ./x\n-rw-r--r-- 2 y\n"},
        {"./y", "-rw-r--r-- 2 ./x\ndrwxr-xr-x 0 ./d/\n-rw-r--r-- 2 ./d/a\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTarDir dir;
        dir.MakeTree({"x=x\n", "d/", "d/a=a\n", "y=y\n"});
        ASSERT_TRUE(dir.Shell("tar -czf a.tgz ./x ./d y"));
        std::string error;
        ASSERT_EQ(RewriteTar(Job(TarRewrite::Delete, "a.tgz", {c.name}), error), 0) << error;
        EXPECT_EQ(dir.Listing("a.tgz"), c.left);
    }
}

TEST(TarRewrite, NamesThatAreNotAsciiInPaxAndGnuArchives) {
    // The real tar writes the same UTF-8 name under both formats. An update and then a delete must
    // find that name and keep it byte for byte.
    for (const char* format : {"pax", "gnu"}) {
        SCOPED_TRACE(format);
        TTarDir dir;
        dir.MakeTree({"caf\xc3\xa9.txt=old\n", "x=x\n"});
        ASSERT_TRUE(
            dir.Shell(std::string("tar --format=") + format + " -czf a.tgz caf\xc3\xa9.txt x"));
        dir.Write("caf\xc3\xa9.txt", "new\n");
        std::string error;
        ASSERT_EQ(RewriteTar(Job(TarRewrite::Update, "a.tgz", {"caf\xc3\xa9.txt"}), error), 0)
            << error;
        EXPECT_EQ(dir.Member("a.tgz", "caf\xc3\xa9.txt"), "new\n");
        ASSERT_EQ(RewriteTar(Job(TarRewrite::Delete, "a.tgz", {"x"}), error), 0) << error;
        // Deleting x leaves only the updated member, 4 bytes from "new\n".
        EXPECT_EQ(dir.Listing("a.tgz"), "-rw-r--r-- 4 caf\xc3\xa9.txt\n");
    }
}

// The three spellings "d", "d/a" and "./d" name the same files, and the archive being rewritten
// lives inside d.
TEST(TarRewrite, AddingANameTwiceOrADirectoryHoldingTheArchiveWritesEachFileOnce) {
    TTarDir dir;
    dir.MakeTree({"d/", "d/a=a\n"});
    ASSERT_TRUE(dir.Shell("tar -czf d/in.tgz d/a"));
    const std::string before = dir.Read("d/in.tgz");
    std::string error;
    // The new archive is written inside d while d is added: it is left out,
    // the old one (complete) goes in as a member.
    ASSERT_EQ(RewriteTar(Job(TarRewrite::Update, "d/in.tgz", {"d", "d/a", "./d"}), error), 0)
        << error;
    // Each file appears once. The member d/in.tgz has the size of the archive read before the
    // rewrite, so the old, complete archive went in and not the one being written.
    EXPECT_EQ(dir.Listing("d/in.tgz"), "drwxr-xr-x 0 d/\n-rw-r--r-- 2 d/a\n-rw-r--r-- " +
                                           std::to_string(before.size()) + " d/in.tgz\n");
    EXPECT_EQ(dir.Member("d/in.tgz", "d/in.tgz"), before);
    // Only a and in.tgz remain in d, so no temporary file is left once the new archive takes the
    // old one's place.
    EXPECT_EQ(dir.List("d"), (std::vector<std::string>{"a", "in.tgz"}));
}

// The rewrite is given link.tgz, a symbolic link to real/a.tgz, which has mode 0604 and owner and
// group 65534.
TEST(TarRewrite, ThePermissionsOwnerAndALinkToTheArchiveAreKept) {
    TTarDir dir;
    dir.MakeTree({"x=x\n", "y=y\n", "real/"});
    ASSERT_TRUE(dir.Shell("tar -czf real/a.tgz x y"));
    ASSERT_EQ(::chmod((dir / "real/a.tgz").c_str(), 0604), 0);
    ASSERT_EQ(::chown((dir / "real/a.tgz").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink("real/a.tgz", (dir / "link.tgz").c_str()), 0);
    std::string error;
    ASSERT_EQ(RewriteTar(Job(TarRewrite::Delete, "link.tgz", {"x"}), error), 0) << error;
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "link.tgz").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    ASSERT_EQ(::stat((dir / "real/a.tgz").c_str(), &st), 0);
    // Masking with 07777 drops the file-type bits, so only the permission bits (with setuid,
    // setgid and sticky) are compared.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(dir.Listing("real/a.tgz"), "-rw-r--r-- 2 y\n");
    // The new archive took the target's place inside real, and no second file was left there.
    EXPECT_EQ(dir.List("real"), std::vector<std::string>{"a.tgz"});
}

// Runs the built oxtar binary from OX_BINARY_DIR inside the archive's directory, once to update
// and once on a cut archive.
TEST(TarRewrite, TheRealProgramKeepsDotSlashAndRefusesATruncatedArchive) {
    TTarDir dir;
    dir.MakeTree({"x=old\n", "big"});
    dir.Write("big", Noise(200000));
    ASSERT_TRUE(dir.Shell("tar -czf a.tgz ./x big"));
    dir.Write("x", "edited\n");
    const std::string oxtar = std::string(OX_BINARY_DIR) + "/bin/oxtar";
    // "; echo $?" appends the exit status to the captured stdout and stderr, so "0\n" means
    // success with nothing printed.
    EXPECT_EQ(Capture("cd '" + dir.Path() + "' && '" + oxtar + "' -u a.tgz x 2>&1; echo $?"),
              "0\n");
    // big keeps its first place, and ./x follows with "edited\n", 7 bytes, still carrying its
    // "./".
    EXPECT_EQ(dir.Listing("a.tgz"), "-rw-r--r-- 200000 big\n-rw-r--r-- 7 ./x\n");
    EXPECT_EQ(dir.Member("a.tgz", "./x"), "edited\n");

    const std::string whole = dir.Read("a.tgz");
    // cut.tgz holds only the first half of the gzip archive's bytes.
    dir.Write("cut.tgz", whole.substr(0, whole.size() / 2));
    // The delete reports the truncated gzip input under the file's name and exits with status 1.
    EXPECT_EQ(Capture("cd '" + dir.Path() + "' && '" + oxtar + "' -d cut.tgz x 2>&1; echo $?"),
              "oxtar: cut.tgz: truncated gzip input\n1\n");
    // The cut archive is left exactly as it was written, and the next check shows that no new file
    // appeared beside it.
    EXPECT_EQ(dir.Read("cut.tgz"), whole.substr(0, whole.size() / 2));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.tgz", "big", "cut.tgz", "x"}));
}

} // namespace
