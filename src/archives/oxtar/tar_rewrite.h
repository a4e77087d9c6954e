// Rewriting a compressed TAR archive: every member is copied to a new
// archive beside the old one, except the members being deleted or replaced;
// replacements and additions are then read from the disk (directories with
// everything below them). The new archive goes through the program's file
// replacement (an exclusive temporary file, fsync, rename), so it takes the
// old one's place only when everything succeeded, keeps its permissions and
// owner, and a link to the archive stays a link. A failure of any kind (no
// space, an I/O error, a damaged or truncated old archive, a file to add
// that vanished, the archive removed or changed meanwhile) leaves the old
// archive as it was and no temporary file behind.
//
// A replaced member keeps the form of its stored name: "./x" stays "./x"
// (and "./d/" passes its "./" to the members written below it).
#pragma once

#include <string>
#include <vector>

class ITarCalls;

enum class TarCompression { Gzip, Bzip2, Xz };
enum class TarRewrite { Update, Delete };

struct TTarRewriteJob {
    TarRewrite mode = TarRewrite::Update;
    TarCompression compression = TarCompression::Gzip;
    std::string archive;
    std::vector<std::string> names; // files on disk (update) or members (delete)
    ITarCalls* calls = nullptr;     // null: the real system calls
};

// 0 on success; otherwise 1 with `error` saying why.
[[nodiscard]] int RewriteTar(const TTarRewriteJob& job, std::string& error);
