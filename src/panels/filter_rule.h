// A rule of the configuration: a filter expression compiled once, the value it
// gives (a command template for associations, a colour for colouring rules)
// and the second flag (set by "::"; for associations it asks for a choice
// among several matches). The five rule lists of the configuration are
// process-wide and in file order; lookups walk them from the top. A rule in a
// list always holds a filter that compiled.
#pragma once

#include "foundation/westring.h"
#include "panels/filter.h"

#include <array>
#include <vector>

struct TFilterRule {
    Westring expression;
    CFilter filter;
    Westring value;
    bool second = false;
};

using TFilterRuleList = std::vector<TFilterRule>;

// In the order of their configuration sections.
enum class RuleSection : int {
    Associations,       // "[Associations]"
    ViewerAssociations, // "[Viewer Associations]"
    EditorAssociations, // "[Editor Associations]"
    Colours,            // "[Colours]"
    DirectoryColours,   // "[Directory Colours]"
};
inline constexpr int kRuleSectionCount = 5;

inline std::array<TFilterRuleList, kRuleSectionCount>& AllRuleLists() {
    static std::array<TFilterRuleList, kRuleSectionCount> lists;
    return lists;
}
inline TFilterRuleList& RuleList(RuleSection s) {
    return AllRuleLists()[static_cast<int>(s)];
}

// The rule's line in the configuration file, value side: the colour
// sections keep a leading ':' inside the value, associations write "::".
inline Westring RuleText(const TFilterRule& rule, RuleSection s) {
    const bool colour = s == RuleSection::Colours || s == RuleSection::DirectoryColours;
    Westring text = rule.expression;
    text.Append(rule.second && !colour ? L"::" : L":");
    text.Append(rule.value);
    return text;
}
