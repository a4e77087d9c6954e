// The system calls of a TAR rewrite that tests replace to see what is left on
// disk after a fault: those of the program's file replacement (creating,
// writing, flushing and renaming the new archive) and the reads of the old
// archive and of the files added from the disk. Files to add are opened
// through Open too (read-only), so a test can make one vanish or become
// unreadable between being listed and being read.
#pragma once

#include "foundation/replace_file.h"

class ITarCalls : public IFileCalls {
public:
    virtual ssize_t Read(int fd, void* data, size_t count);
};
ITarCalls& SystemTarCalls();

// Reads until `count` bytes or the end of the file, retrying after signals;
// the bytes read, or -1 with errno.
ssize_t ReadFull(ITarCalls& calls, int fd, void* data, size_t count);
