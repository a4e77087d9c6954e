/*
 * Tries mkdir with mode 0777 until it succeeds, stops at once on EEXIST, and sends any other error
 * to the error box, where Retry loops again.
 */
#include "fileops/make_directory.h"

#include <cerrno>

int MakeOneDirectory(TFileOpContext& ctx, const std::string& path) {
    for (;;) {
        const int rc = ctx.fs.MakeDirectory(path, 0777);
        if (rc == 0) return 0;
        // EEXIST is never retried; Lstat picks the message, so a link to a directory counts as a
        // file.
        if (rc == EEXIST) {
            struct stat st;
            if (ctx.fs.Lstat(path, st) == 0 && S_ISDIR(st.st_mode))
                ctx.Tell("Directory already exists", std::string());
            else
                ctx.Tell("File already exists named", path);
            return rc;
        }
        const ErrorChoice choice = AskAboutError(ctx, rc, path);
        if (choice == ErrorChoice::Cancel) return kOpCancel;
        if (choice == ErrorChoice::Skip) return rc;
    }
}
