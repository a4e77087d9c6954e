/*
 * Tags the files of two listings that differ. CompareDirectories first untags side A. It then tags
 * or untags every entry of B as an unmatched candidate while indexing B's files by name, and walks
 * A. Unmatched A files are tagged; matched pairs are untagged and then retagged by time, size and
 * contents through TimeAndSizeFlags and the caller's comparer. Each TagEntry call keeps the side's
 * TTagTotals up to date.
 */
#include "panels/dir_compare.h"

#include <cwchar>
#include <string>
#include <unordered_map>

namespace {

int CompareTimes(const entry& a, const entry& b) {
    if (a.mtimeSec != b.mtimeSec) return a.mtimeSec < b.mtimeSec ? -1 : 1;
    if (a.mtimeNsec != b.mtimeNsec) return a.mtimeNsec < b.mtimeNsec ? -1 : 1;
    return 0;
}

void UntagAll(TCompareSide side) {
    for (int i = 0; i < side.count; ++i)
        (void)TagEntry(*side.entries[i], TagMode::Untag, side.totals);
}

// The flags of a and b by time and size: bit set = tag that side.
void TimeAndSizeFlags(const entry& a, const entry& b, const TCompareRules& rules, bool& flagA,
                      bool& flagB) {
    // Flags are only set here, never cleared, so the caller starts both at false. Newer tags the
    // side whose time is later, and Different tags both sides.
    const int time = CompareTimes(a, b);
    switch (rules.time) {
    case CompareTime::Ignore:
        break;
    case CompareTime::Newer:
        flagA |= time > 0;
        flagB |= time < 0;
        break;
    case CompareTime::Older:
        flagA |= time < 0;
        flagB |= time > 0;
        break;
    case CompareTime::Different:
        flagA |= time != 0;
        flagB |= time != 0;
        break;
    }
    switch (rules.size) {
    case CompareSize::Ignore:
        break;
    case CompareSize::Larger:
        flagA |= a.size > b.size;
        flagB |= b.size > a.size;
        break;
    case CompareSize::Smaller:
        flagA |= a.size < b.size;
        flagB |= b.size < a.size;
        break;
    case CompareSize::Different:
        flagA |= a.size != b.size;
        flagB |= a.size != b.size;
        break;
    }
}

} // namespace

CompareOutcome CompareDirectories(TCompareSide a, TCompareSide b, const TCompareRules& rules,
                                  const CFilter& mask, const TContentComparer& contents) {
    UntagAll(a);
    std::unordered_map<std::wstring, entry*> filesOfB;
    for (int i = 0; i < b.count; ++i) {
        entry& e = *b.entries[i];
        const bool file = !e.IsDirectory();
        const bool tag = rules.unmatched && file && !IsSpecialName(e.name) && mask.Matches(e);
        (void)TagEntry(e, tag ? TagMode::Tag : TagMode::Untag, b.totals);
        // Only files enter the map; with duplicate names, emplace keeps the first.
        if (file) filesOfB.emplace(e.name, &e);
    }
    bool aborted = false;
    for (int i = 0; i < a.count && !aborted; ++i) {
        entry& ea = *a.entries[i];
        // Directories and descript.ion stay as UntagAll left them.
        if (ea.IsDirectory() || std::wcscmp(ea.name, L"descript.ion") == 0) continue;
        const auto match = filesOfB.find(ea.name);
        if (match == filesOfB.end()) {
            if (rules.unmatched && mask.Matches(ea)) (void)TagEntry(ea, TagMode::Tag, a.totals);
            continue;
        }
        // The B file may carry an unmatched tag from the first pass, so both files are untagged
        // before the rules decide.
        entry& eb = *match->second;
        (void)TagEntry(ea, TagMode::Untag, a.totals);
        (void)TagEntry(eb, TagMode::Untag, b.totals);
        bool flagA = false, flagB = false;
        TimeAndSizeFlags(ea, eb, rules, flagA, flagB);
        // Contents are read only while a side is still untagged. A size difference counts as
        // different without reading, and a missing comparer counts as equal.
        if (rules.contents && !(flagA && flagB)) {
            int differ = ea.size != eb.size ? 1 : 0;
            if (!differ) differ = contents ? contents(ea, eb) : 0;
            if (differ < 0) {
                aborted = true;
                break;
            }
            if (differ) flagA = flagB = true;
        }
        if (flagA && mask.Matches(ea)) (void)TagEntry(ea, TagMode::Tag, a.totals);
        if (flagB && mask.Matches(eb)) (void)TagEntry(eb, TagMode::Tag, b.totals);
    }
    // On abort both sides lose every tag, including tags set before the failure.
    if (aborted) {
        UntagAll(a);
        UntagAll(b);
        return CompareOutcome::Aborted;
    }
    return CompareOutcome::Done;
}
