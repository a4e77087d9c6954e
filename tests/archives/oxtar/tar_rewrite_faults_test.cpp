// The TAR rewrite under faults, with what is on disk afterwards as the
// assertion: the old archive byte for byte as it was, nothing left beside it,
// exit status 1 and a message saying why. Faults come through the rewrite's
// system calls (no space after some bytes, I/O errors writing, at fsync and
// close and reading, the rename refused, the temporary file not creatable, a
// file to add vanishing, unreadable or changing between being listed and
// being read, the archive removed or changed before the rename), through the
// real permission checks as the user nobody, and through damaged archives
// (truncated anywhere, a byte changed, a checksum wrong).
#include "archives/oxtar/tar_calls.h"
#include "archives/oxtar/tar_rewrite.h"

#include "tar_rewrite_support.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

enum class Call { Create, Write, Fsync, Close, Rename, OpenOld, ReadOld, OpenAdd, ReadAdd };

// Fails one kind of call with `error` once `after` bytes (writes and reads)
// or calls (the others) have passed; `effect` runs first (a file removed or
// changed at that moment), with error 0 the call then goes on as usual.
class CFaultyTarCalls : public ITarCalls {
public:
    CFaultyTarCalls(Call call, int error, size_t after, std::function<void()> effect)
        : m_call(call), m_error(error), m_after(after), m_effect(std::move(effect)) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const Call call = (flags & O_CREAT)            ? Call::Create
                          : std::strstr(path, "a.tgz") ? Call::OpenOld
                                                       : Call::OpenAdd;
        if (Pass(call, 1) < 0) return -1;
        const int fd = ITarCalls::Open(path, flags, mode);
        if (call == Call::OpenOld) m_oldFd = fd;
        if (call == Call::Create) m_newFd = fd;
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t count) override {
        const ssize_t room = Pass(Call::Write, count);
        return room < 0 ? -1 : ITarCalls::Write(fd, data, static_cast<size_t>(room));
    }
    ssize_t Read(int fd, void* data, size_t count) override {
        const ssize_t room = Pass(fd == m_oldFd ? Call::ReadOld : Call::ReadAdd, count);
        return room < 0 ? -1 : ITarCalls::Read(fd, data, static_cast<size_t>(room));
    }
    int Fsync(int fd) override { return Pass(Call::Fsync, 1) < 0 ? -1 : ITarCalls::Fsync(fd); }
    int Close(int fd) override {
        const int rc = ITarCalls::Close(fd); // the descriptor goes either way
        return fd == m_newFd && Pass(Call::Close, 1) < 0 ? -1 : rc;
    }
    int Rename(const char* from, const char* to) override {
        return Pass(Call::Rename, 1) < 0 ? -1 : ITarCalls::Rename(from, to);
    }

private:
    // How many of `amount` bytes (or calls) may pass; -1 when the call fails.
    ssize_t Pass(Call call, size_t amount) {
        if (call != m_call || m_fired) return static_cast<ssize_t>(amount);
        if (m_passed < m_after) {
            const size_t n = std::min(amount, m_after - m_passed);
            m_passed += n;
            return static_cast<ssize_t>(n);
        }
        m_fired = true;
        if (m_effect) m_effect();
        if (m_error == 0) return static_cast<ssize_t>(amount);
        errno = m_error;
        return -1;
    }

    Call m_call;
    int m_error;
    size_t m_after;
    std::function<void()> m_effect;
    size_t m_passed = 0;
    bool m_fired = false;
    int m_oldFd = -1;
    int m_newFd = -1;
};

TEST(TarRewriteFaults, EveryFaultLeavesTheArchiveAsItWasAndNothingBesideIt) {
    struct TCase {
        const char* what;
        Call call;
        int error;
        size_t after;
        const char* message; // a part of the error
        std::function<void(TTarDir&)> effect;
    };
    const std::vector<TCase> cases = {
        {"no space at once", Call::Write, ENOSPC, 0, "a.tgz: No space left on device", {}},
        {"no space after 100 KB", Call::Write, ENOSPC, 100000, "No space left on device", {}},
        {"I/O error writing", Call::Write, EIO, 70000, "a.tgz: Input/output error", {}},
        {"I/O error at fsync", Call::Fsync, EIO, 0, "a.tgz: Input/output error", {}},
        {"I/O error at close", Call::Close, EIO, 0, "a.tgz: Input/output error", {}},
        {"quota at close", Call::Close, EDQUOT, 0, "Disk quota exceeded", {}},
        {"rename refused", Call::Rename, EXDEV, 0, "a.tgz: Invalid cross-device link", {}},
        {"no temporary file",
         Call::Create,
         EACCES,
         0,
         "cannot write the new archive: Permission",
         {}},
        {"archive unreadable", Call::OpenOld, EACCES, 0, "a.tgz: Permission denied", {}},
        {"I/O error reading the archive",
         Call::ReadOld,
         EIO,
         50000,
         "a.tgz: Input/output error",
         {}},
        {"file to add unreadable", Call::OpenAdd, EACCES, 0, "new.txt: Permission denied", {}},
        {"I/O error reading the file to add",
         Call::ReadAdd,
         EIO,
         0,
         "new.txt: Input/output error",
         {}},
        {"file to add vanishing before it is read", Call::OpenAdd, 0, 0,
         "new.txt: No such file or directory",
         [](TTarDir& dir) { ::unlink((dir / "new.txt").c_str()); }},
        {"file to add shrinking while it is read", Call::ReadAdd, 0, 0,
         "new.txt: changed while it was read",
         [](TTarDir& dir) { ::truncate((dir / "new.txt").c_str(), 5); }},
        {"file to add growing while it is read", Call::ReadAdd, 0, 0,
         "new.txt: changed while it was read",
         [](TTarDir& dir) { dir.Write("new.txt", "much longer than it was when listed\n"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTarDir dir;
        dir.Write("big", Noise(300000));
        dir.MakeTree({"x=x\n", "new.txt=new\n"});
        ASSERT_TRUE(dir.Shell("tar -czf a.tgz ./x big"));
        ASSERT_EQ(::chmod((dir / "a.tgz").c_str(), 0640), 0);
        const std::string before = dir.Read("a.tgz");
        std::vector<std::string> listed = dir.List();
        CFaultyTarCalls calls(c.call, c.error, c.after, [&] {
            if (c.effect) c.effect(dir);
        });
        TTarRewriteJob job;
        job.archive = "a.tgz";
        job.names = {"new.txt", "x"};
        job.calls = &calls;
        std::string error;
        EXPECT_EQ(RewriteTar(job, error), 1);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        if (!dir.Exists("new.txt"))
            listed.erase(std::find(listed.begin(), listed.end(), "new.txt"));
        EXPECT_TRUE(dir.Read("a.tgz") == before) << "the archive is as it was";
        struct stat st {};
        ASSERT_EQ(::stat((dir / "a.tgz").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.List(), listed) << "nothing left beside it";
    }
}

TEST(TarRewriteFaults, TheArchiveRemovedOrChangedBeforeTheRenameIsNotOverwritten) {
    struct TCase {
        const char* what;
        const char* message;
        std::function<void(TTarDir&)> effect;
        const char* expectedFiles;
    } const cases[] = {
        {"removed", "a.tgz: removed while it was rewritten",
         [](TTarDir& dir) { ::unlink((dir / "a.tgz").c_str()); }, "x"},
        {"moved away", "a.tgz: removed while it was rewritten",
         [](TTarDir& dir) { ::rename((dir / "a.tgz").c_str(), (dir / "moved.tgz").c_str()); },
         "moved.tgz x"},
        {"changed in place", "a.tgz: changed by someone else while it was rewritten",
         [](TTarDir& dir) {
             const int fd = ::open((dir / "a.tgz").c_str(), O_WRONLY | O_APPEND);
             ASSERT_EQ(::write(fd, "more", 4), 4);
             ::close(fd);
         },
         "a.tgz x"},
        {"replaced by another file", "a.tgz: changed by someone else while it was rewritten",
         [](TTarDir& dir) {
             dir.Write("other", "another archive");
             ::rename((dir / "other").c_str(), (dir / "a.tgz").c_str());
         },
         "a.tgz x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTarDir dir;
        dir.MakeTree({"x=x\n"});
        ASSERT_TRUE(dir.Shell("tar -czf a.tgz ./x"));
        const std::string before = dir.Read("a.tgz");
        CFaultyTarCalls calls(Call::Close, 0, 0, [&] { c.effect(dir); });
        TTarRewriteJob job;
        job.archive = "a.tgz";
        job.names = {"x"};
        job.calls = &calls;
        std::string error;
        EXPECT_EQ(RewriteTar(job, error), 1);
        EXPECT_EQ(error, c.message);
        std::string files;
        for (const std::string& name : dir.List())
            files += (files.empty() ? "" : " ") + name;
        EXPECT_EQ(files, c.expectedFiles);
        if (dir.Exists("moved.tgz")) {
            EXPECT_TRUE(dir.Read("moved.tgz") == before);
        }
        if (std::string(c.what) == "changed in place") {
            EXPECT_TRUE(dir.Read("a.tgz") == before + "more");
        }
        if (std::string(c.what) == "replaced by another file") {
            EXPECT_EQ(dir.Read("a.tgz"), "another archive");
        }
    }
}

// Damaged archives in every compression: cut short anywhere (also inside
// the checksum at the very end), a byte changed in the middle, the checksum
// itself wrong; and a second archive appended to the first. Each is refused
// and the archive left as it was, never rewritten shortened or altered.
TEST(TarRewriteFaults, ADamagedArchiveIsRefusedAndLeftAsItWas) {
    struct TCompression {
        const char* create;
        TarCompression compression;
    } const kinds[] = {{"tar -czf", TarCompression::Gzip},
                       {"tar -cjf", TarCompression::Bzip2},
                       {"tar -cJf", TarCompression::Xz}};
    for (const TCompression& kind : kinds) {
        TTarDir dir;
        dir.Write("big", Noise(150000));
        dir.MakeTree({"x=x\n", "y=y\n"});
        ASSERT_TRUE(dir.Shell(std::string(kind.create) + " whole big x y"));
        const std::string whole = dir.Read("whole");
        std::vector<std::pair<std::string, std::string>> damaged;
        for (size_t cut : {size_t{1}, size_t{2}, size_t{4}, size_t{8}, size_t{9}, size_t{20},
                           whole.size() / 4, whole.size() / 2, whole.size() - 30})
            damaged.emplace_back("cut " + std::to_string(cut), whole.substr(0, whole.size() - cut));
        std::string flipped = whole;
        flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x20);
        damaged.emplace_back("a byte changed", flipped);
        std::string checksum = whole;
        // gzip keeps its CRC in the last 8 bytes; bzip2 and xz near the end.
        checksum[whole.size() - 7] = static_cast<char>(checksum[whole.size() - 7] ^ 0x01);
        damaged.emplace_back("checksum wrong", checksum);
        // Not damage, but a rewrite would drop the second archive's members.
        damaged.emplace_back("another archive appended", whole + whole);
        for (const auto& [what, bytes] : damaged) {
            SCOPED_TRACE(std::string(kind.create) + ", " + what);
            dir.Write("a.tgz", bytes);
            TTarRewriteJob job;
            job.mode = TarRewrite::Delete;
            job.compression = kind.compression;
            job.archive = "a.tgz";
            job.names = {"x"};
            std::string error;
            EXPECT_EQ(RewriteTar(job, error), 1);
            EXPECT_NE(error.find("a.tgz: "), std::string::npos) << error;
            EXPECT_TRUE(dir.Read("a.tgz") == bytes);
            EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.tgz", "big", "whole", "x", "y"}));
        }
    }
}

TEST(TarRewriteFaults, PermissionDeniedAsAnUnprivilegedUser) {
    TTarDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0); // others may read, not create
    dir.MakeTree({"x=x\n"});
    dir.Write("secret", "s\n", 0600);
    ASSERT_TRUE(dir.Shell("tar -czf a.tgz x"));
    const std::string before = dir.Read("a.tgz");
    struct TCase {
        const char* what;
        TarRewrite mode;
        const char* name;
        const char* message;
    } const cases[] = {
        {"directory not writable", TarRewrite::Delete, "x",
         "a.tgz: cannot write the new archive: Permission denied"},
        {"file to add unreadable", TarRewrite::Update, "secret", "secret: Permission denied"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode == TarRewrite::Update) {
            ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        }
        const int rc = RunAsNobody([&] {
            TTarRewriteJob job;
            job.mode = c.mode;
            job.archive = "a.tgz";
            job.names = {c.name};
            std::string error;
            if (RewriteTar(job, error) != 1) return 2;
            return error == c.message ? 0 : 3;
        });
        EXPECT_EQ(rc, 0) << "2: no failure, 3: another message";
        EXPECT_TRUE(dir.Read("a.tgz") == before);
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.tgz", "secret", "x"}));
    }
}

TEST(TarRewriteFaults, NamesToDeleteThatAreNotThereOrEmptyChangeNothing) {
    TTarDir dir;
    dir.MakeTree({"x=x\n"});
    ASSERT_TRUE(dir.Shell("tar -czf a.tgz x"));
    const std::string before = dir.Read("a.tgz");
    for (const char* name : {"y", ""}) {
        SCOPED_TRACE(name);
        TTarRewriteJob job;
        job.mode = TarRewrite::Delete;
        job.archive = "a.tgz";
        job.names = {name, "x"};
        std::string error;
        EXPECT_EQ(RewriteTar(job, error), 1);
        EXPECT_EQ(error, *name ? "y: not found in archive" : "an empty name");
        EXPECT_TRUE(dir.Read("a.tgz") == before);
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.tgz", "x"}));
    }
}

} // namespace
