/*
 * Turns user and group ids into names for display, with one std::map per kind as a cache, so the
 * system database is asked once per id. An id the database cannot resolve is cached as its decimal
 * number. The returned references stay valid while the object lives, because std::map does not
 * move its elements on insert.
 */
#include "panels/view_owner_names.h"

#include "foundation/text_convert.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

size_t BufferSize(int which) {
    const long n = sysconf(which);
    // sysconf gives -1 when no limit is set; the buffer then falls back to 16384 bytes.
    return n > 0 ? static_cast<size_t>(n) : 16384;
}

std::wstring LookUpUser(uint32_t uid) {
    std::vector<char> buf(BufferSize(_SC_GETPW_R_SIZE_MAX));
    passwd pw{};
    passwd* found = nullptr;
    // An error or an unknown id (found null) both yield the number.
    if (getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found)
        return ToWstring(Westring(found->pw_name));
    return std::to_wstring(uid);
}

std::wstring LookUpGroup(uint32_t gid) {
    std::vector<char> buf(BufferSize(_SC_GETGR_R_SIZE_MAX));
    group gr{};
    group* found = nullptr;
    if (getgrgid_r(gid, &gr, buf.data(), buf.size(), &found) == 0 && found)
        return ToWstring(Westring(found->gr_name));
    return std::to_wstring(gid);
}

} // namespace

const std::wstring& COwnerNames::User(uint32_t uid) {
    auto it = m_users.find(uid);
    if (it == m_users.end()) it = m_users.emplace(uid, LookUpUser(uid)).first;
    return it->second;
}

const std::wstring& COwnerNames::Group(uint32_t gid) {
    auto it = m_groups.find(gid);
    if (it == m_groups.end()) it = m_groups.emplace(gid, LookUpGroup(gid)).first;
    return it->second;
}
