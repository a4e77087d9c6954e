// User and group names for the unix style, looked up once per id and kept
// for the life of the cache: a directory of thousands of files owned by a
// handful of users costs a handful of look-ups. An id without a name reads
// as its decimal number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class COwnerNames {
public:
    const std::wstring& User(uint32_t uid);
    const std::wstring& Group(uint32_t gid);

private:
    std::map<uint32_t, std::wstring> m_users;
    std::map<uint32_t, std::wstring> m_groups;
};
