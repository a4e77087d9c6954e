/*
 * Fills a TFileStamp from stat, which follows links; a missing path or a non-directory component
 * reads as absent with no error, and other failures give errno.
 */
#include "editor/file_stamp.h"

#include <cerrno>
#include <sys/stat.h>

TFileStamp StampOf(const std::string& path, int* error) {
    TFileStamp s;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (error) *error = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
        return s;
    }
    if (error) *error = 0;
    s.exists = true;
    s.sec = st.st_mtim.tv_sec;
    s.nsec = st.st_mtim.tv_nsec;
    s.size = st.st_size;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.mode = st.st_mode;
    return s;
}
