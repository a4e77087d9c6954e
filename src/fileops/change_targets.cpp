/*
 * Picks the entries that a file command acts on and builds their byte paths from the panel's
 * directory and entry names, both converted to UTF-8.
 */
#include "fileops/change_targets.h"

#include "fileops/file_changes.h"

#include <cstdio>

std::vector<entry*> ChangeTargets(CPanel& panel) {
    std::vector<entry*> targets;
    // If the only tagged entries are "..", the list ends up empty and the entry under the cursor
    // is used instead.
    if (panel.TaggedCount() > 0) {
        for (int i = 0; i < panel.Count(); ++i)
            if (panel.At(i)->tagged && !panel.At(i)->IsParent()) targets.push_back(panel.At(i));
        if (!targets.empty()) return targets;
    }
    // A null entry at the cursor gives an empty list.
    entry* e = panel.At(panel.Cursor());
    if (e && !e->IsParent()) targets.push_back(e);
    return targets;
}

std::string PanelDirectory(const CPanel& panel) {
    return panel.Directory().ToUtf8().Text();
}

std::string EntryName(const entry& e) {
    return Westring(e.name).ToUtf8().Text();
}

std::string EntryPath(const CPanel& panel, const entry& e) {
    return JoinName(PanelDirectory(panel), EntryName(e));
}

Westring FileCountText(int count) {
    char text[32];
    // Only counts above one get the plural, so 0 gives "0 file".
    std::snprintf(text, sizeof text, "%d file%s", count, count > 1 ? "s" : "");
    return Westring(text);
}
