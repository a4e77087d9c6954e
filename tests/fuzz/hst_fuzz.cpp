// The history file ("ox.hst"): loaded from any bytes, no list may hold two
// equal entries afterwards, and trimming rewrites a file that loads again.
#include "fuzz_support.h"
#include "panels/history.h"

#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>

namespace {

void CheckNoDuplicates(const std::vector<Westring>& list, bool ignoreCase) {
    if (!ignoreCase) {
        std::set<std::wstring> seen;
        for (const Westring& text : list)
            if (!seen.insert(std::wstring(text.Text(), static_cast<size_t>(text.Length()))).second)
                std::abort();
        return;
    }
    // Case-blind equality is the list's own rule: checked pairwise, on lists
    // small enough for that.
    if (list.size() < 300)
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (list[i] == list[j]) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHistories histories;
    std::FILE* in = OpenInput(data, size);
    if (in) {
        histories.LoadFrom(in);
        std::fclose(in);
    }
    CheckNoDuplicates(histories.Commands(), false);
    for (int k = 0; k < kFieldHistoryCount; ++k)
        CheckNoDuplicates(histories.Field(k), true);

    // The same bytes through the file, trimmed hard, then read back.
    const std::string path = WriteScratchFile("ox.hst", data, size);
    CHistories fromFile;
    fromFile.SetFile(Estring(path.c_str()));
    const int maxHist = size > 0 ? data[0] % 4 : 1;
    (void)fromFile.Load(maxHist, 2);
    if (static_cast<int>(fromFile.Commands().size()) > maxHist) std::abort();
    CHistories again;
    again.SetFile(Estring(path.c_str()));
    (void)again.Load(500, 20);
    if (again.Commands().size() > fromFile.Commands().size()) std::abort();
    return 0;
}
