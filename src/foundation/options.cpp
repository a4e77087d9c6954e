// The live settings block and the built-in archiver commands.
#include "foundation/options.h"

#include "foundation/path_expand.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Exactly kArchiverCount names in type-code order; a shorter initializer list would still compile
// and leave the last entries null.
const std::array<const char*, kArchiverCount> kArchiverNames = {
    "ZIP", "RAR",  "LHARC", "ARJ", "ACE",      "HA",        "GZIP",
    "TAR", "7ZIP", "BZIP2", "XZ",  "TAR/GZIP", "TAR/BZIP2", "TAR/XZ",
};

namespace {

// Field order: Extract, ExtractListfileSwitch, ExtractDirSpec, Compress,
// CompressUpdate, CompressListfileSwitch, CompressDirSpec, Delete.
struct TArchiverDefaults {
    const char* fields[8];
};

// One row per type code, in the same order as kArchiverNames; each row holds the eight fields in
// the order listed above, which is not the member order of TArchiverRecord.
const TArchiverDefaults kDefaults[kArchiverCount] = {
    {{"unzip --z", "", "!/*", "zip -r", "", "-@ < ", "!", "zip -d"}},
    {{"rar x -std", "@", "!", "rar a -std -r0", "", "@", "!", "rar d -std -r"}},
    {{"lha x /s", "", "!/*", "lha a /s /e", "", "", "!/*", "lha d /s"}},
    {{"arj x", "!", "!/*", "arj a -r", "", "!", "!/*", "arj d"}},
    {{"unace x", "@", "!", "unace a -r", "", "@", "!", "unace d"}},
    {{"ha x", "", "!/*", "ha ar", "", "", "!/*", "ha d"}},
    {{"gzip -dc %a > %f", "", "", "gzip -c %f > %a", "", "", "", ""}},
    {{"tar -xf", "--files-from=", "!", "tar -rf", "", "--files-from=", "!", "tar --delete -f"}},
    {{"7z x", "@", "!", "7z a", "", "@", "!", "7z d"}},
    {{"bzip2 -dc %a > %f", "", "", "bzip2 -c %f > %a", "", "", "", ""}},
    {{"xz -dc %a > %f", "", "", "xz -c %f > %a", "", "", "", ""}},
    {{"tar -xzf", "--files-from=", "!", "tar -czf", "oxtar -u %a %f", "--files-from=", "!",
      "oxtar -d %a %f"}},
    {{"tar -xjf", "--files-from=", "!", "tar --bzip2 -cf", "oxtar -ub %a %f", "--files-from=", "!",
      "oxtar -db %a %f"}},
    {{"tar --xz -xf", "--files-from=", "!", "tar --xz -cf", "oxtar -ux %a %f", "--files-from=", "!",
      "oxtar -dx %a %f"}},
};

// Copies each row into a record by field name, so only the table's own field order has to match
// the list above.
std::array<TArchiverRecord, kArchiverCount> BuildDefaults() {
    std::array<TArchiverRecord, kArchiverCount> records;
    for (int i = 0; i < kArchiverCount; ++i) {
        const char* const* f = kDefaults[i].fields;
        TArchiverRecord& r = records[i];
        r.Extract = f[0];
        r.ExtractListfileSwitch = f[1];
        r.ExtractDirSpec = f[2];
        r.Compress = f[3];
        r.CompressUpdate = f[4];
        r.CompressListfileSwitch = f[5];
        r.CompressDirSpec = f[6];
        r.Delete = f[7];
    }
    return records;
}

} // namespace

const std::array<TArchiverRecord, kArchiverCount>& DefaultArchivers() {
    // Built once, on the first call; every TOptions copies it as its Archivers default, so a new
    // block starts with these commands.
    static const std::array<TArchiverRecord, kArchiverCount> records = BuildDefaults();
    return records;
}

TOptions& Options() {
    static TOptions options;
    return options;
}

bool LookupEnvironment(const char* name, Estring& value) {
    const std::vector<TEnvVar>& table = Options().Environment;
    // Walked from the end so the last line of a name wins; an unusable line is skipped, letting an
    // earlier line of that name or the process environment answer.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->Usable && std::strcmp(it->Name.Text(), name) == 0) {
            value = it->Expanded;
            return true;
        }
    }
    if (const char* env = std::getenv(name)) {
        value = env;
        return true;
    }
    return false;
}

bool AddEnvironmentVariable(const Estring& name, const Estring& value) {
    std::vector<TEnvVar>& table = Options().Environment;
    // The running total sits in the last entry, so no walk is needed; the guard keeps the unsigned
    // subtraction from wrapping once the total reaches the maximum.
    const size_t total = table.empty() ? 0 : table.back().ExpandedSoFar;
    const size_t room = total < kMaxEnvironmentTotal ? kMaxEnvironmentTotal - total : 0;
    // The limit is the smaller of the per-value cap and the room left: with 2,000,000 bytes
    // already used, room is 97,152, below 131,072, so 97,152 becomes the limit.
    TEnvVar entry{name, value, Estring(), true, total};
    // Expanded before it joins the table: it sees only the lines above it.
    entry.Usable = ExpandPathBounded(value, std::min(kMaxEnvironmentValue, room), entry.Expanded);
    // A failed expansion leaves Expanded empty, so an unusable line adds nothing to the running
    // total.
    entry.ExpandedSoFar += static_cast<size_t>(entry.Expanded.Length());
    table.push_back(std::move(entry));
    return table.back().Usable;
}
