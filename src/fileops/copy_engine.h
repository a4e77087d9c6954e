// Copying and moving files and whole trees. CopyFile and MoveFile are the
// per-file operations every caller uses (the copy and move commands, file
// find, synchronisation): each decides about an existing destination with
// the user (overwrite, merge, "All" answers kept in the context), shows the
// file in the progress record and returns the per-item result code.
// Guarantees:
// - a source is removed by a move only after its copy was written and
//   closed without error, and a directory only when it is empty;
// - a failed or cancelled copy removes only the file this copy created;
//   an overwrite is written to a temporary name and renamed over the old
//   destination only on success, so a failure keeps the old file;
// - "the same file" is decided on device and inode, so another name for the
//   source (a link, a bind mount, a hard link) is never deleted or written
//   over, and no copy recurses into its own destination;
// - FIFOs, sockets and device nodes met in a tree are made anew, never read.
#pragma once

#include "fileops/delete_engine.h"
#include "fileops/file_op_context.h"

#include <string>
#include <sys/stat.h>
#include <vector>

// Some entries of a directory stayed behind (each was reported already).
inline constexpr int kOpIncomplete = 0x10002;

class CCopyEngine {
public:
    CCopyEngine(TFileOpContext& ctx, CDeleteEngine& deleter);

    // src to dst as "(index of count)"; flags are CopyFlag bits. Items the
    // user chose are copied at the outer level; the engine recurses itself.
    [[nodiscard]] int CopyFile(const std::string& src, const std::string& dst, int index, int count,
                               unsigned flags = 0);
    [[nodiscard]] int MoveFile(const std::string& src, const std::string& dst, int index, int count,
                               unsigned flags = 0);

    // Bytes per kernel copy request (tests make it small).
    void SetKernelChunk(size_t bytes) { m_kernelChunk = bytes; }

private:
    struct TIdentity {
        dev_t dev;
        ino_t ino;
        bool operator==(const TIdentity&) const = default;
    };
    static TIdentity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

    int CopyLoop(const std::string& src, const std::string& dst, Operation op, unsigned flags);
    int CopyItem(const std::string& src, const std::string& dst, bool overwrite, Operation op,
                 unsigned flags);
    int CopyDirectory(const std::string& src, const struct stat& st, const std::string& dst,
                      bool overwrite, Operation op, unsigned flags);
    int CopyEntries(const std::string& src, const struct stat& st, const std::string& dst,
                    Operation op, unsigned flags);
    int CopyLink(const std::string& src, const std::string& dst, bool overwrite, Operation op);
    int CopySpecial(const std::string& src, const struct stat& st, const std::string& dst,
                    bool overwrite, Operation op);
    int CopyRegular(const std::string& src, const struct stat& st, const std::string& dst,
                    bool overwrite, Operation op, unsigned flags);
    int CopyData(int in, int out, const std::string& src, bool special, const struct stat& st);
    // Bytes from..to (or to the end) of in to out at its position.
    int CopySpan(int in, int out, const std::string& src, uint64_t from, uint64_t to, bool special);
    int WriteAll(int out, const char* data, size_t size, bool special);
    int Finish(const std::string& src, const std::string& dst, Operation op);
    int MergeDirectories(const std::string& src, const std::string& dst, unsigned flags);
    int RemoveMovedDirectory(const std::string& src);
    int MoveOverExisting(const std::string& src, const std::string& dst, const struct stat& srcSt,
                         const struct stat& dstSt);
    int AskOverwrite(const std::string& dst, uint8_t buttons);
    int CannotOverwriteItself(const std::string& src, int code);
    bool SameItem(const std::string& src, const std::string& dst, unsigned flags);
    bool IntoItself(const struct stat& srcDir, const std::string& dst);
    bool Created(const TIdentity& id) const;
    mode_t PermissionsFor(const struct stat& st) const;
    std::string DestinationName(const std::string& dir, const std::string& name,
                                const std::string& srcEntry);

    TFileOpContext& m_ctx;
    CDeleteEngine& m_deleter;
    int m_depth = 0;                     // 0: an item the user chose
    std::vector<TIdentity> m_created;    // directories made for the current item
    std::vector<TIdentity> m_sourceDirs; // the source directories being listed
    std::vector<char> m_buffer;
    size_t m_kernelChunk = 8u << 20;
    bool m_readErrorReported = false;
    int m_ioErrors = 0; // read errors in a row
    uid_t m_uid;
    gid_t m_gid;
};
