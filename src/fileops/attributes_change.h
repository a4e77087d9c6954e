// Changing the permissions, owner and group of one file: the owner and
// group first (chown, only when they differ), then the mode (chmod, only
// when it differs from the file's mode as it is after the chown, which may
// have cleared set-id bits). Modes are computed from each file's own mode at
// the time of the change, so "leave as is" keeps what the file has.
#pragma once

#include "fileops/attributes_grid.h"
#include "fileops/file_changes.h"

#include <optional>
#include <string>
#include <sys/stat.h>

struct TAttributeRequest {
    CAttributeGrid grid = CAttributeGrid::ForSeveral();
    std::optional<uid_t> owner; // empty: as each file has it
    std::optional<gid_t> group;
};

// Result code (0 done, positive skipped, negative cancel); on success
// `after` (when given) describes the file as it is now.
[[nodiscard]] int ChangeAttributes(IFileChanges& fs, IChangeUi& ui, const std::string& path,
                                   const TAttributeRequest& request, struct stat* after = nullptr);

// A user or group by name, or by number when no such name exists.
std::optional<uid_t> LookupUser(const Westring& text);
std::optional<gid_t> LookupGroup(const Westring& text);
// The name of a user or group, or its number when it has none.
Westring UserName(uid_t uid);
Westring GroupName(gid_t gid);
