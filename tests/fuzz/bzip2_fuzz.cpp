// The bzip2 filter over any bytes.
#include "decompress_fuzz.h"
#include "foundation/bzip2_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecompressOne<CStreamReadFilterBZip2>(data, size);
    return 0;
}
