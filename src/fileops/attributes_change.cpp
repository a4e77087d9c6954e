/*
 * Applies a TAttributeRequest to one path through IFileChanges, wrapped in RetryLoop so the UI can
 * retry or skip a failing step. It also converts between user and group names and numeric ids with
 * the reentrant passwd and group lookups. The file's status is read again after each change, so
 * the mode step and the caller's `after` both see the file as it really is.
 */
#include "fileops/attributes_change.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <vector>

namespace {

// Only the rwx, set-id and sticky bits are compared and passed to SetPathMode; the file-type bits
// of st_mode are masked away.
constexpr mode_t kPermissionBits = 07777;

// A decimal number, the whole text; empty otherwise.
std::optional<unsigned long> Number(const std::string& text) {
    // Only digits, at most ten of them. Signs, spaces and empty text give nothing.
    if (text.empty() || text.size() > 10) return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

std::vector<char> LookupBuffer() {
    // This is the scratch space for the *_r lookups. A lookup that needs more fails, and the
    // callers then fall back to the number.
    return std::vector<char>(16384);
}

} // namespace

int ChangeAttributes(IFileChanges& fs, IChangeUi& ui, const std::string& path,
                     const TAttributeRequest& request, struct stat* after) {
    struct stat now {};
    // Each attempt starts from a fresh Stat, so a retry computes owner, group and mode again from
    // the file as it is then.
    const int result = RetryLoop(
        ui,
        [&] {
            if (const int err = fs.Stat(path, now)) return err;
            // An owner or group that was not requested takes the file's current value, so chown
            // runs only when a requested one differs.
            const uid_t owner = request.owner.value_or(now.st_uid);
            const gid_t group = request.group.value_or(now.st_gid);
            if (owner != now.st_uid || group != now.st_gid) {
                if (const int err = fs.SetOwner(path, owner, group)) return err;
                if (const int err = fs.Stat(path, now)) return err;
            }
            // Cells left as "leave" keep the bits of now.st_mode. For example, mode 04755 with the
            // user special cell cleared gives 0755.
            const mode_t mode = request.grid.Apply(now.st_mode) & kPermissionBits;
            if (mode != (now.st_mode & kPermissionBits)) {
                if (const int err = fs.SetPathMode(path, mode)) return err;
                if (const int err = fs.Stat(path, now)) return err;
            }
            return 0;
        },
        path);
    // `after` is written only on success; after a skip or cancel it is left untouched.
    if (result == 0 && after) *after = now;
    return result;
}

std::optional<uid_t> LookupUser(const Westring& text) {
    const std::string name = text.ToUtf8().Text();
    std::vector<char> buffer = LookupBuffer();
    passwd pw{};
    passwd* found = nullptr;
    // The name is tried first, so a user whose name is all digits wins over the numeric id with
    // the same digits.
    if (!name.empty() && getpwnam_r(name.c_str(), &pw, buffer.data(), buffer.size(), &found) == 0 &&
        found)
        return found->pw_uid;
    // Only when no user has that name is the text read as a decimal id, so "1000" gives 1000.
    if (const auto n = Number(name)) return static_cast<uid_t>(*n);
    return std::nullopt;
}

std::optional<gid_t> LookupGroup(const Westring& text) {
    const std::string name = text.ToUtf8().Text();
    std::vector<char> buffer = LookupBuffer();
    group gr{};
    group* found = nullptr;
    if (!name.empty() && getgrnam_r(name.c_str(), &gr, buffer.data(), buffer.size(), &found) == 0 &&
        found)
        return found->gr_gid;
    if (const auto n = Number(name)) return static_cast<gid_t>(*n);
    return std::nullopt;
}

Westring UserName(uid_t uid) {
    std::vector<char> buffer = LookupBuffer();
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found)
        return Westring(found->pw_name);
    // An id with no passwd entry is shown as its decimal number.
    return Westring(std::to_string(uid).c_str());
}

Westring GroupName(gid_t gid) {
    std::vector<char> buffer = LookupBuffer();
    group gr{};
    group* found = nullptr;
    if (getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found)
        return Westring(found->gr_name);
    return Westring(std::to_string(gid).c_str());
}
