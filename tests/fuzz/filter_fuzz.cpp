// Filter expressions and wildcard masks. Input: the expression, a line feed,
// a name, a line feed, then (when present) the entry's fields little-endian:
// size (8 bytes), modification time (8, signed), attributes (2), mode (2),
// owner (4), group (4). The expression is compiled and matched against the
// entry and the bare name; the expression is also used as a mask on the name,
// where the matcher's step count must stay polynomial.
#include "foundation/wildcard.h"
#include "panels/filter.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class T> T Take(const uint8_t*& p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\n');
    const std::string expression = input.substr(0, first);
    std::string name;
    std::string fields;
    if (first != std::string::npos) {
        const size_t second = input.find('\n', first + 1);
        name = input.substr(first + 1,
                            second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) fields = input.substr(second + 1);
    }
    const Westring wideExpression(expression.c_str());
    const Westring wideName(name.c_str());

    EntryPtr e(NewEntry(wideName.Text()));
    if (fields.size() >= 28) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(fields.data());
        e->size = Take<uint64_t>(p);
        e->mtimeSec = Take<int64_t>(p);
        e->attrib = Take<uint16_t>(p);
        e->mode = Take<uint16_t>(p);
        e->owner = Take<uint32_t>(p);
        e->group = Take<uint32_t>(p);
    }

    CFilter filter;
    if (filter.Compile(wideExpression.Text())) {
        (void)filter.Matches(*e);
        (void)filter.Matches(wideName.Text());
    } else if (filter.Error().IsEmpty()) {
        std::abort(); // every failure explains itself
    }

    uint64_t steps = 0;
    const bool wide = WildcardMatchCounted(wideExpression.Text(), wideName.Text(), steps);
    const uint64_t p = static_cast<uint64_t>(wideExpression.Length()) + 2;
    const uint64_t n = static_cast<uint64_t>(wideName.Length()) + 2;
    if (steps > 64 * p * n) std::abort();
    // The 8-bit twin agrees on ASCII text.
    bool ascii = true;
    for (const unsigned char c : expression + name)
        ascii = ascii && c > 0 && c < 0x7F;
    if (ascii && WildcardMatch(expression.c_str(), name.c_str()) != wide) std::abort();
    return 0;
}
