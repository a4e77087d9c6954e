// Fuzz target of the single-file gzip, bzip2 and xz readers: the first byte
// picks the reader, the rest is the file.
#include "archive_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ArchiveReadResult (*const readers[])(CArchiveReadContext&) = {ReadGzipFile, ReadBzip2File,
                                                                  ReadXzFile};
    return FuzzOneReader(data + 1, size - 1, "input.tgz", readers[data[0] % 3]);
}
