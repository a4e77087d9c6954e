// Helpers of the archive tests: a temporary directory, running the real
// archivers, and listings in one comparable form, ours and those of the
// standard tools (bsdtar -tv, lsar -j).
#pragma once

#include "archives/archive.h"

#include <cstdint>
#include <string>
#include <vector>

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Runs a shell command; its standard output, and whether it exited 0.
bool RunCommand(const std::string& command, std::string* output = nullptr);
bool HaveTool(const char* name);
// Sets the modification time (seconds since 1970, UTC).
void SetTime(const std::string& path, int64_t seconds);

// One member as a listing shows it.
struct TListed {
    std::string name; // full path, no trailing "/"
    uint64_t size = 0;
    bool directory = false;
    bool link = false;
    std::string target;
    std::string mode; // "-rw-r--r--", empty when not known
    int64_t uid = -1, gid = -1;
    std::string date; // as bsdtar prints it ("Jun 26  2011" or "Jun 26 12:34")
    int64_t mtime = 0;
};

// Our listing of an archive, every entry the store holds, in store order;
// the type through *type.
std::vector<TListed> ListOurs(const std::string& path, int* type = nullptr);
std::vector<TListed> ParseBsdtarListing(const std::string& text);
std::vector<TListed> ParseLsarJson(const std::string& text);
// The date column bsdtar would print for this time (UTC, "%b %e  %Y").
std::string BsdtarDate(int64_t seconds);
std::string ModeString(uint32_t mode, bool directory, bool link);
// Sorted by name, for comparing listings made in different orders.
std::vector<TListed> ByName(std::vector<TListed> list);
std::string Describe(const std::vector<TListed>& list);
