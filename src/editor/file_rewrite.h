// Saving a file without ever leaving it half-written. The new content goes
// through the program's one file replacement (foundation/replace_file.h):
// a new file created exclusively in the same directory, flushed to the disk
// and renamed over the old one, keeping the old file's permission bits (and
// its owner and group where the process may set them). A symbolic link
// stays a link: the file it leads to is replaced.
// Where a rename would lose what users rely on, the file is written in
// place instead, but only once the new content is known to fit:
//   - a file with several hard links (a new file would split them);
//   - a directory the user may not write, holding a file they may write;
//   - something that is not a plain file (a device, say).
// In place, the part beyond the old size is written first; when that fails
// (no space) the file is cut back to its old size, so it is as it was.
// Any failure of the rename way removes the new file and leaves the old.
#pragma once

#include "foundation/replace_file.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The system calls of a rewrite; tests put failing ones in their place.
// Those of the way in place come on top of the replacement's.
class IRewriteCalls : public IFileCalls {
public:
    virtual ssize_t WriteAt(int fd, const void* data, size_t count, off_t offset);
    virtual int Truncate(int fd, off_t length);
};
IRewriteCalls& SystemRewriteCalls();

enum class RewriteWay { Renamed, InPlace, Created };

struct TRewriteResult {
    int error = 0; // 0 or the errno value
    RewriteWay way = RewriteWay::Renamed;
    std::string target; // the file written (a link's target)
};

// Writes data as the new content of path (created when missing, with
// newFileMode, or with 0666 less the umask when that is 0).
[[nodiscard]] TRewriteResult RewriteFile(const std::string& path, std::string_view data,
                                         IRewriteCalls* calls = nullptr, mode_t newFileMode = 0);

// The same with the content made piece by piece: content calls write with
// each piece in order and returns 0, or the first error write gave (or one
// of its own). The rename way writes the pieces as they come; the way in
// place gathers them first, since it must know the size before it starts.
using TWritePiece = std::function<int(std::string_view)>;
using TContentWriter = std::function<int(const TWritePiece& write)>;
[[nodiscard]] TRewriteResult RewriteFile(const std::string& path, const TContentWriter& content,
                                         IRewriteCalls* calls = nullptr, mode_t newFileMode = 0);

// The file a path leads to through symbolic links (the path itself when it
// is none); a link to a missing file gives that missing file.
std::string FollowLinks(const std::string& path);
