// The xz filter over any bytes.
#include "decompress_fuzz.h"
#include "foundation/xz_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecompressOne<CStreamReadFilterXz>(data, size);
    return 0;
}
