// Fuzz target of the TAR rewrite of the oxtar helper: the input is the old
// archive (any compression), from which member "x" is deleted. Whatever
// the input, a failure leaves it byte for byte as it was with nothing beside
// it, and a success writes an archive that reads back to its end.
#include "archives/oxtar/tar_rewrite.h"

#include "fuzz_support.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {

int FilesIn(const std::string& dir) {
    int count = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && (e->d_name[1] != '.' || e->d_name[2])))
                ++count;
        ::closedir(d);
    }
    return count;
}

bool ReadsToTheEnd(const std::string& path) {
    archive* a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_gnutar(a);
    bool ok = archive_read_open_filename(a, path.c_str(), 65536) == ARCHIVE_OK;
    archive_entry* e;
    int r = ARCHIVE_OK;
    while (ok && ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN))
        ok = archive_read_data_skip(a) >= ARCHIVE_WARN;
    archive_read_free(a);
    return ok && r == ARCHIVE_EOF;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("a.tgz", data, size);
    TTarRewriteJob job;
    job.mode = TarRewrite::Delete;
    job.archive = path;
    job.names = {"x"};
    std::string error;
    const int rc = RewriteTar(job, error);
    if (FilesIn(FuzzScratchDirectory()) != 1) std::abort(); // a temporary file left
    if (rc != 0) {
        if (error.empty()) std::abort();
        if (ReadScratchFile(path) != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
    } else if (!ReadsToTheEnd(path)) {
        std::abort();
    }
    ::unlink(path.c_str());
    return 0;
}
