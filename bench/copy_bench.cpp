// Copies a file or tree, or deletes a tree, through the same engines the
// copy and delete commands use (a user who answers nothing, progress
// recorded as on screen), and prints the elapsed seconds.
//   copy_bench copy SRC DST [--buffer BYTES] [--no-kernel]
//   copy_bench delete DIR
#include "fileops/copy_engine.h"
#include "fileops/delete_engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stands in for a user who answers nothing, so a run never waits on the terminal: questions are
// printed and refused, tree deletions are always agreed to, and cancellation is never reported.
class CSilentUi : public IFileOpUi {
public:
    int Ask(const Westring& text, const Westring& detail, uint8_t) override {
        // Printing the question to standard error shows why a run stopped, while standard output
        // keeps only the timing line; the return value 27 is the answer given to every question.
        std::fprintf(stderr, "question: %s %s\n", text.ToUtf8().Text(), detail.ToUtf8().Text());
        return 27;
    }
    // Answering 'y' lets DeleteTree go into every non-empty directory without asking.
    int AskDeleteTree(const Westring&, bool) override { return 'y'; }
    bool CancelPending() override { return false; }
    void ShowDeleting(const Westring&) override {}
    void CloseDeleting() override {}
};

// The kernel copy switched off, to measure the read/write loop alone.
class CNoKernelCopy : public IFileSystem {
public:
    explicit CNoKernelCopy(IFileSystem& real) : r(real) {}
    // Held by reference, so the wrapped file system must outlive this object; here it is the one
    // RealFileSystem() returns.
    IFileSystem& r;
    int Lstat(const std::string& p, struct stat& s) override { return r.Lstat(p, s); }
    int Stat(const std::string& p, struct stat& s) override { return r.Stat(p, s); }
    int Fstat(int fd, struct stat& s) override { return r.Fstat(fd, s); }
    int OpenRead(const std::string& p, FollowLinks f, int& fd) override {
        return r.OpenRead(p, f, fd);
    }
    int CreateNew(const std::string& p, mode_t m, int& fd) override {
        return r.CreateNew(p, m, fd);
    }
    int OpenSpecialWrite(const std::string& p, int& fd) override {
        return r.OpenSpecialWrite(p, fd);
    }
    int SetBlocking(int fd) override { return r.SetBlocking(fd); }
    int LockShared(int fd) override { return r.LockShared(fd); }
    int Close(int fd) override { return r.Close(fd); }
    int ReadAt(int fd, void* b, size_t n, uint64_t o, size_t& g) override {
        return r.ReadAt(fd, b, n, o, g);
    }
    int Write(int fd, const void* d, size_t n, size_t& w) override { return r.Write(fd, d, n, w); }
    // The only call not passed on: it reports zero bytes copied and returns ENOSYS, the errno for
    // a function that is not implemented.
    int CopyRange(int, uint64_t, int, size_t, size_t& c) override {
        c = 0;
        return ENOSYS;
    }
    int SeekData(int fd, uint64_t f, uint64_t& a) override { return r.SeekData(fd, f, a); }
    int SeekHole(int fd, uint64_t f, uint64_t& a) override { return r.SeekHole(fd, f, a); }
    int SetPosition(int fd, uint64_t o) override { return r.SetPosition(fd, o); }
    int Truncate(int fd, uint64_t s) override { return r.Truncate(fd, s); }
    int WaitWritable(int fd, int ms) override { return r.WaitWritable(fd, ms); }
    int SetFileTimes(int fd, const struct timespec t[2]) override { return r.SetFileTimes(fd, t); }
    int SetFileMode(int fd, mode_t m) override { return r.SetFileMode(fd, m); }
    int SetPathTimes(const std::string& p, const struct timespec t[2], FollowLinks f) override {
        return r.SetPathTimes(p, t, f);
    }
    int SetPathMode(const std::string& p, mode_t m) override { return r.SetPathMode(p, m); }
    int SetOwner(const std::string& p, uid_t u, gid_t g) override { return r.SetOwner(p, u, g); }
    int MakeDirectory(const std::string& p, mode_t m) override { return r.MakeDirectory(p, m); }
    int RemoveDirectory(const std::string& p) override { return r.RemoveDirectory(p); }
    int Unlink(const std::string& p) override { return r.Unlink(p); }
    int OpenDirectory(const std::string& p, int& fd) override { return r.OpenDirectory(p, fd); }
    int UnlinkAt(int d, const std::string& n) override { return r.UnlinkAt(d, n); }
    int Rename(const std::string& a, const std::string& b, ReplaceTarget t) override {
        return r.Rename(a, b, t);
    }
    int Symlink(const std::string& t, const std::string& p) override { return r.Symlink(t, p); }
    int ReadLink(const std::string& p, std::string& t) override { return r.ReadLink(p, t); }
    int MakeNode(const std::string& p, mode_t m, dev_t d) override { return r.MakeNode(p, m, d); }
    int WriteAccess(const std::string& p) override { return r.WriteAccess(p); }
    int WriteAccessAt(int d, const std::string& n, uid_t u) override {
        return r.WriteAccessAt(d, n, u);
    }
    uid_t EffectiveUser() override { return r.EffectiveUser(); }
    int RealPath(const std::string& p, std::string& o) override { return r.RealPath(p, o); }
    int ListDirectory(const std::string& p, std::vector<TDirEntry>& n) override {
        return r.ListDirectory(p, n);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: copy_bench copy SRC DST [--buffer N] [--no-kernel]\n"
                             "       copy_bench delete DIR\n");
        return 2;
    }
    // Any first word other than "copy" takes the delete path, not only "delete".
    const bool copy = std::strcmp(argv[1], "copy") == 0;
    unsigned buffer = 0;
    bool noKernel = false;
    // Options follow the positional arguments: SRC and DST for copy (from index 4), DIR for delete
    // (from index 3). For example, "copy a b --buffer 65536" reads --buffer at i = 4, and the ++i
    // below takes 65536 as its value.
    for (int i = copy ? 4 : 3; i < argc; ++i) {
        // A trailing "--buffer" with no value and any unknown word are skipped without an error;
        // atoi gives 0 for a value that is not a number, which keeps the default size.
        if (std::strcmp(argv[i], "--buffer") == 0 && i + 1 < argc)
            buffer = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--no-kernel") == 0)
            noKernel = true;
    }
    CSilentUi ui;
    CNoKernelCopy plain(RealFileSystem());
    // The static_cast gives both branches of the conditional the same IFileSystem& type, so the
    // context binds to whichever file system was chosen.
    TFileOpContext ctx(noKernel ? static_cast<IFileSystem&>(plain) : RealFileSystem(), ui);
    if (buffer) ctx.settings.bufferSize = buffer;
    // Built on ctx.fs, so description files also go through the chosen file system.
    CDescriptions descriptions(ctx.fs);
    TCopyProgress progress;
    ctx.descriptions = &descriptions;
    ctx.progress = &progress;
    ctx.settings.confirmations = 0x1F;
    // The delete engine is built first because the copy engine takes it as an argument.
    CDeleteEngine deleter(ctx);
    CCopyEngine engine(ctx, deleter);
    progress.StartClock();
    const auto start = std::chrono::steady_clock::now();
    int rc;
    // For copy, rc is the engine's own result. For delete, DeleteTree's result of 1 maps to 0 and
    // any other result maps to 1.
    if (copy)
        rc = engine.CopyFile(argv[2], argv[3], 1, 1);
    else
        rc = deleter.DeleteTree(argv[2]) == 1 ? 0 : 1;
    (void)descriptions.Flush();
    // The measured time includes the descriptions flush above.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A failed run prints its code and no time, so a timing line always belongs to a completed
    // operation.
    if (rc != 0) {
        std::fprintf(stderr, "failed: %d\n", rc);
        return 1;
    }
    std::printf("%.4f\n", took.count());
    return 0;
}
