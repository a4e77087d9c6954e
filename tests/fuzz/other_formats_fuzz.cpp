// Fuzz target of the last-resort listing through libarchive (RAR 5, LHA
// levels 2/3, ISO 9660, CAB, CPIO).
#include "archive_fuzz_support.h"

namespace {
ArchiveReadResult ReadOther(CArchiveReadContext& context) {
    int type = 0;
    return ReadOtherArchive(context, type);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzOneReader(data, size, "input.other", ReadOther);
}
