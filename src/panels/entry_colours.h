// The colour of an entry in a panel: the colour class of its kind (file,
// directory, tagged, under the cursor) and, for entries not under the
// cursor or tagged, the first matching "[Colours]" rule (files) or
// "[Directory Colours]" rule (directories). A rule's colour is a
// foreground index 0-15 drawn on the panel's background, or a whole
// attribute byte when its high nibble is set. Rules are compiled once when
// they are set; an invalid expression never matches. Without rules set
// here, the configuration's "[Colours]" lists (filter_rule.h) are used.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"
#include "panels/filter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TEntryColourRule {
    Westring expression;
    uint8_t colour = 7;
};

class CEntryColours {
public:
    void SetRules(const std::vector<TEntryColourRule>& fileRules,
                  const std::vector<TEntryColourRule>& dirRules);

    // Attribute of the entry; atCursor in an active panel shows the cursor.
    uint8_t AttrOf(const entry& e, bool atCursor) const;

private:
    struct TCompiled {
        std::unique_ptr<CFilter> filter;
        uint8_t colour;
    };
    static void Compile(const std::vector<TEntryColourRule>& rules, std::vector<TCompiled>& out);
    int RuleColour(const entry& e) const; // -1 when no rule matches

    std::vector<TCompiled> m_fileRules;
    std::vector<TCompiled> m_dirRules;
};

// The process-wide rule set the panels use (the configuration fills it).
CEntryColours& EntryColours();
