// Fuzz target of the TAR reader behind the decompression filters: the first
// byte picks gzip, bzip2 or xz, the rest is the file.
#include "archive_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ArchiveReadResult (*const readers[])(CArchiveReadContext&) = {
        ReadTarGzipArchive, ReadTarBzip2Archive, ReadTarXzArchive};
    return FuzzOneReader(data + 1, size - 1, "input.tar.z", readers[data[0] % 3]);
}
