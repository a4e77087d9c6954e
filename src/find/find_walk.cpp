/*
 * Walks a directory tree depth first for one find request: each directory is read to its end
 * before any subdirectory is opened, so only one directory descriptor is open at a time, and one
 * path string is lengthened and cut back as the walk goes down and up. Run opens the start and
 * calls Walk, which guards against loops and pseudo file systems. ReadEntries splits each name
 * into a subdirectory to visit and a possible result for Found or Consider. With a names-only
 * filter most entries are settled from readdir's name and type, without a stat.
 */
#include "find/find_walk.h"

#include "find/content_search.h"
#include "panels/dir_search.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// File systems that are views of the kernel: walking them finds nothing a
// user looks for, and reading some of their files can block.
bool IsPseudoFileSystem(int fd) {
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case EFIVARFS_MAGIC:
    case 0x62656570UL: // configfs
    case 0x65735543UL: // fusectl
    case 0x19800202UL: // mqueue
        return true;
    default:
        return false;
    }
}

// Holds the state of one walk: m_ancestors lists the device and inode of each directory open above
// the current one, and m_ascii and m_decoded are reused for every name, so a pointer from WideName
// lasts only until its next call.
class CWalker {
public:
    CWalker(const TFindRequest& request, const CFilter& filter, IFoundSink& sink,
            const std::atomic<bool>& cancel, TWalkStats& stats)
        : m_request(request), m_filter(filter), m_sink(sink), m_cancel(cancel), m_stats(stats),
          m_namesOnly(filter.NamesOnly()), m_uid(geteuid()), m_gid(getegid()) {
        if (!request.text.empty())
            m_content = std::make_unique<CContentSearch>(request.text, request.codePage,
                                                         request.SearchOptions());
    }

    bool Run() {
        const Estring start = m_request.start.ToUtf8();
        std::string path(start.Text(), static_cast<size_t>(start.Length()));
        if (path.empty()) path.assign(1, '.');
        const int fd = OpenDirectory(path);
        // A start that cannot be opened is counted as unreadable and still reports a finished walk
        // unless cancel is set by then.
        if (fd < 0) return !Cancelled();
        struct stat st;
        if (fstat(fd, &st) == 0) m_startDevice = st.st_dev;
        // The start's own device is the first parent device, so the start is never refused as a
        // pseudo file system; when the start lies inside one, m_insidePseudo turns that check off
        // for the whole walk.
        m_insidePseudo = IsPseudoFileSystem(fd);
        Walk(path, fd, st);
        return !Cancelled();
    }

private:
    bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    int OpenDirectory(const std::string& path) {
        // open follows a symbolic link, which is how a link to a directory is entered; O_DIRECTORY
        // makes anything that is not a directory fail here and count as unreadable.
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) ++m_stats.unreadable;
        return fd;
    }

    // Reads the directory open on fd (and takes it over), then walks the
    // subdirectories found in it; only one directory is open at a time.
    void Walk(std::string& path, int fd, const struct stat& self) {
        // A directory whose device and inode match one open above was reached by a link back up:
        // for /a/b/up pointing to /a, the pair of /a is already listed, so the walk counts a loop
        // and stops there.
        for (const auto& a : m_ancestors) {
            if (a.first == self.st_dev && a.second == self.st_ino) {
                ++m_stats.loops;
                close(fd);
                return;
            }
        }
        const dev_t parentDevice = m_ancestors.empty() ? m_startDevice : m_ancestors.back().first;
        // fstatfs is asked only on crossing to another device, about once per mount point rather
        // than for every directory.
        if (self.st_dev != parentDevice && !m_insidePseudo && IsPseudoFileSystem(fd)) {
            close(fd);
            return;
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            ++m_stats.unreadable;
            close(fd);
            return;
        }
        ++m_stats.directories;
        std::vector<std::string> subdirectories;
        ReadEntries(path, dir, subdirectories);
        closedir(dir);
        m_sink.DirectoryDone();
        if (subdirectories.empty() || Cancelled()) return;

        m_ancestors.emplace_back(self.st_dev, self.st_ino);
        // One path string serves the whole walk: with path "/usr" and base 4, child "lib" makes
        // "/usr/lib", and resize(4) gives "/usr" back.
        const size_t base = path.size();
        for (const std::string& name : subdirectories) {
            if (Cancelled()) break;
            if (path.empty() || path.back() != '/') path.push_back('/');
            path += name;
            const int sub = OpenDirectory(path);
            struct stat st;
            if (sub >= 0) {
                if (fstat(sub, &st) == 0)
                    Walk(path, sub, st);
                else
                    close(sub);
            }
            path.resize(base);
        }
        m_ancestors.pop_back();
    }

    // The wide form of a name: ASCII widened directly, the rest decoded.
    const wchar_t* WideName(const char* utf8) {
        // Copies ASCII bytes into m_ascii until the end, a byte of 0x80 or more, or 255 copied
        // characters; "notes.txt" returns m_ascii, while "café" or a 300-byte ASCII name is
        // decoded into m_decoded.
        size_t i = 0;
        for (; utf8[i]; ++i) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0x80 || i >= kAsciiRoom - 1) break;
            m_ascii[i] = c;
        }
        if (!utf8[i]) {
            m_ascii[i] = 0;
            return m_ascii;
        }
        (void)m_decoded.FromUtf8(utf8);
        return m_decoded.Text();
    }

    void ReadEntries(const std::string& path, DIR* dir, std::vector<std::string>& subdirectories) {
        const int fd = dirfd(dir);
        const bool descend = m_request.recurse;
        for (;;) {
            if (Cancelled()) return;
            errno = 0;
            const dirent* d = readdir(dir);
            if (!d) return;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (name[0] == '.' && !m_request.hidden) continue;
            ++m_stats.entries;
            const wchar_t* wide = WideName(name);
            const unsigned char type = d->d_type;
            // With names only, a name that does not match needs no look at
            // the file unless it may be a directory to go into.
            bool match = m_namesOnly && m_filter.Matches(wide);
            // DT_UNKNOWN comes from file systems that give no type in the entry; such a name may
            // be a directory and has to be stat'ed.
            const bool mayDescend = descend && (type == DT_DIR || type == DT_UNKNOWN ||
                                                (type == DT_LNK && m_request.followLinks));
            if (m_namesOnly && !match && !mayDescend) continue;
            // A DT_DIR entry is queued without a stat; loops and pseudo file systems are checked
            // when Walk opens it.
            if (m_namesOnly && type == DT_DIR) {
                if (descend) subdirectories.emplace_back(name);
                if (match) Found(path, name, true);
                continue;
            }
            // A matching regular file with no text to look for becomes a result without a stat;
            // Examine reads its properties later.
            if (m_namesOnly && match && type == DT_REG && !m_content) {
                Found(path, name, false);
                continue;
            }
            struct stat st;
            // The stat is taken relative to the open directory and does not follow links, so st
            // describes a link itself; a name gone since readdir is skipped.
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            EntryPtr e(NewEntry(wide));
            FillEntryFromStat(*e, st, fd, name, m_uid, m_gid);
            if (!m_namesOnly) match = m_filter.Matches(*e);
            const bool isDirectory = S_ISDIR(st.st_mode);
            // Whether a link leads to a directory comes from the entry's IsDirectory after
            // FillEntryFromStat, since S_ISDIR of st is false for any link.
            const bool linkToDirectory = S_ISLNK(st.st_mode) && e->IsDirectory();
            if (descend && (isDirectory || (linkToDirectory && m_request.followLinks)))
                subdirectories.emplace_back(name);
            if (match) Consider(path, name, *e);
        }
    }

    static std::string Join(const std::string& dirPath, const char* name) {
        std::string full = dirPath;
        if (full.empty() || full.back() != '/') full.push_back('/');
        full += name;
        return full;
    }

    // A result by its name and kind; what else there is to know about it
    // is read when it is shown.
    void Found(const std::string& dirPath, const char* name, bool directory) {
        // With a text, directories are never results; they hold no contents to search.
        if (directory && m_content) return;
        m_sink.Found(MakeUnexaminedItem(Join(dirPath, name), directory));
    }

    void Consider(const std::string& dirPath, const char* name, const entry& e) {
        const std::string full = Join(dirPath, name);
        if (m_content) {
            // Only regular files (a link's target) with something in them;
            // pseudo files that report no size are not read.
            if (e.IsDirectory() || (e.attrib & kAttrBrokenLink) || !S_ISREG(e.mode) || e.size == 0)
                return;
            // Contains gets a callback that reads the cancel flag, and the flag is read again
            // after it, so a walk cancelled during the read reports nothing for this file.
            if (!m_content->Contains(full, [this] { return Cancelled(); })) return;
            if (Cancelled()) return;
        }
        m_sink.Found(MakeFoundItem(full, e));
    }

    static constexpr size_t kAsciiRoom = 256;

    const TFindRequest& m_request;
    const CFilter& m_filter;
    IFoundSink& m_sink;
    const std::atomic<bool>& m_cancel;
    TWalkStats& m_stats;
    const bool m_namesOnly;
    const uid_t m_uid;
    const gid_t m_gid;
    std::unique_ptr<CContentSearch> m_content;
    std::vector<std::pair<dev_t, ino_t>> m_ancestors;
    dev_t m_startDevice = 0;
    bool m_insidePseudo = false;
    wchar_t m_ascii[kAsciiRoom];
    Westring m_decoded;
};

} // namespace

bool WalkTree(const TFindRequest& request, const CFilter& filter, IFoundSink& sink,
              const std::atomic<bool>& cancel, TWalkStats* stats) {
    TWalkStats local;
    CWalker walker(request, filter, sink, cancel, stats ? *stats : local);
    return walker.Run();
}
