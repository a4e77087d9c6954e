// Associations: which command opens, views or edits a file. The three lists
// are the configuration's rule lists ("[Associations]", "[Viewer
// Associations]", "[Editor Associations]"), walked from the top: a plain
// match ends the walk, a flagged match ("::") is collected and the walk goes
// on; several collected commands are offered in the " Choose command " list.
#pragma once

#include "console/console.h"
#include "panels/filter_rule.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The commands a lookup may run: one (no choice needed) or several (the
// user chooses); empty when nothing matches.
std::vector<std::wstring> MatchingAssociations(const TFilterRuleList& list, const entry& file);

// Picks one of several commands; nullopt on Esc.
using TCommandChooser =
    std::function<std::optional<std::wstring>(const std::vector<std::wstring>& commands)>;

// The command for a file, the chooser asked when several flagged
// associations match; nullopt when there is no association or none was
// chosen.
std::optional<std::wstring> FindAssociation(const TFilterRuleList& list, const entry& file,
                                            const TCommandChooser& choose);

// The " Choose command " list on the console.
std::optional<std::wstring> ChooseCommandDialog(CConsole& console,
                                                const std::vector<std::wstring>& commands);
