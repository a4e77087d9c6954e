// Fuzz target of the ha reader.
#include "archive_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzOneReader(data, size, "input.ha", ReadHaArchive);
}
