// Directory compare: the files of panel A are matched by exact name with the
// files of panel B, and the files that differ by the chosen rules are
// tagged in both: newer or older, larger or smaller, different contents, or
// present on one side only, always within the mask. Directories are never
// tagged. Contents are compared through a callback (which reads both files
// and may be cancelled); a failed or cancelled content comparison aborts the
// whole compare and leaves both sides without tags.
// Works on plain arrays of entry pointers, so any listing can be compared.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"
#include "panels/filter.h"
#include "panels/selection.h"

#include <functional>

enum class CompareTime : int { Ignore = 0, Newer = 1, Older = 2, Different = 3 };
enum class CompareSize : int { Ignore = 0, Larger = 1, Smaller = 2, Different = 3 };

struct TCompareRules {
    CompareTime time = CompareTime::Newer;
    CompareSize size = CompareSize::Ignore;
    bool unmatched = true;
    bool contents = false;
};

// Contents of two files with the same name: 0 equal, 1 different, -1 error
// or cancelled.
using TContentComparer = std::function<int(const entry& a, const entry& b)>;

struct TCompareSide {
    entry* const* entries;
    int count;
    TTagTotals& totals;
};

enum class CompareOutcome { Done, Aborted };

// Tags the differences (totals are kept exact); Aborted when a content
// comparison failed or was cancelled, and then nothing is tagged.
CompareOutcome CompareDirectories(TCompareSide a, TCompareSide b, const TCompareRules& rules,
                                  const CFilter& mask, const TContentComparer& contents);
