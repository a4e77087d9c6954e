// The configuration file ("ox.ini"): read from any bytes, every complaint
// carries a text, the expanded environment stays within its bounds, and
// load -> save -> load -> save writes the same bytes twice. Saving re-reads
// the rule lists and the environment from the file on disk first, so the
// "file" is handed to both readers.
#include "foundation/options.h"
#include "fuzz_support.h"
#include "shell/config.h"

#include <cstdlib>
#include <cstring>

namespace {

// What SaveConfiguration would write after loading `bytes`.
Estring SavedText(const uint8_t* data, size_t size, bool check) {
    std::FILE* in = OpenInput(data, size);
    const std::vector<TConfigMessage> messages = LoadConfigurationFrom(in);
    if (in) std::fclose(in);
    if (check) {
        for (const TConfigMessage& m : messages)
            if (m.text.IsEmpty()) std::abort();
        size_t total = 0;
        for (const TEnvVar& v : Options().Environment) {
            if (static_cast<size_t>(v.Expanded.Length()) > kMaxEnvironmentValue) std::abort();
            total += static_cast<size_t>(v.Expanded.Length());
        }
        if (total > kMaxEnvironmentTotal) std::abort();
    }
    in = OpenInput(data, size);
    ReloadConfigurationListsFrom(in);
    if (in) std::fclose(in);
    return ConfigurationText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Estring first = SavedText(data, size, true);
    const Estring second = SavedText(reinterpret_cast<const uint8_t*>(first.Text()),
                                     static_cast<size_t>(first.Length()), false);
    if (first.Length() != second.Length() ||
        std::memcmp(first.Text(), second.Text(), static_cast<size_t>(first.Length())) != 0)
        std::abort();
    return 0;
}
