// The gzip filter over any bytes.
#include "decompress_fuzz.h"
#include "foundation/gzip_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecompressOne<CStreamReadFilterGzip>(data, size);
    return 0;
}
