// Writers of small archives straight from the published layouts, for the
// formats that have no creator on this system (RAR, ACE, HA, LHA) and for
// the hostile or unusual headers no archiver writes (ZIP with stubs and
// ZIP64 records, TAR with base-256 sizes, pax fractions, broken fields).
// Members are stored, never compressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian appenders.
void Put16(std::string& s, uint32_t v);
void Put32(std::string& s, uint32_t v);
void Put64(std::string& s, uint64_t v);
uint16_t DosDate(int year, int month, int day);
uint16_t DosTime(int hour, int minute, int second);

// TAR.
struct TTarMember {
    std::string name;
    std::string data;
    char type = '0';
    uint32_t mode = 0644;
    int64_t mtime = 1300000000;
    std::string prefix;
    std::string link;
    uint32_t uid = 1000, gid = 1000;
    bool base256Size = false;
};
std::string TarHeader(const TTarMember& m);
std::string TarMember(const TTarMember& m); // header plus padded data
std::string TarExtension(char type, const std::string& data, const std::string& name = "././@x");
std::string PaxRecord(const std::string& key, const std::string& value);
std::string TarEnd();

// ZIP.
struct TZipMember {
    std::string name;
    std::string data;
    uint16_t flags = 0;
    int host = 3; // 3 Unix, 0 MS-DOS
    uint32_t mode = 0100644;
    uint16_t date = 0, time = 0;
    std::string extra; // central directory extra field
};
struct TZipOptions {
    std::string stub;                // bytes in front (a self-extractor)
    bool offsetsFromZipData = false; // offsets count from the end of the stub
    std::string comment;
    bool zip64 = false; // ZIP64 locator and record
    bool saturated = true; // with zip64: the end record's offset is 0xFFFFFFFF
};
std::string ZipArchive(const std::vector<TZipMember>& members, const TZipOptions& options = {});
std::string ZipExtraBlock(uint16_t id, const std::string& data);

// RAR 1.5-4 (stored members; header CRCs filled in).
struct TRarMember {
    std::string name;    // byte name (or the byte part of a Unicode name)
    std::string unicode; // encoded part after the NUL, when flagged Unicode
    bool unicodeFlag = false;
    std::string data;
    bool directory = false;
    int host = 2; // 2 Windows, 3 Unix
    uint32_t attributes = 0x20;
    uint16_t date = 0, time = 0;
};
std::string RarArchive(const std::vector<TRarMember>& members, const std::string& stub = "");
// The encoded part for a name whose characters share the high byte: the
// byte name holds the low bytes; one run with a correction rebuilds them.
std::string RarEncodeWithCorrection(const std::wstring& name, std::string& byteName);
// The encoded part that spells every character as two bytes.
std::string RarEncodeTwoBytes(const std::wstring& name);

// ACE 1.0 (stored members).
struct TAceMember {
    std::string name;
    std::string data;
    uint32_t attributes = 0x20;
    uint16_t date = 0, time = 0;
};
std::string AceArchive(const std::vector<TAceMember>& members, const std::string& stub = "");

// HA (stored members; directories with method 14).
struct THaMember {
    std::string path; // directories separated by "/", written as 0xFF
    std::string name;
    std::string data;
    bool directory = false;
    uint16_t date = 0, time = 0;
};
std::string HaArchive(const std::vector<THaMember>& members);

// LHA header level 0 or 1 ("-lh0-", stored).
struct TLhaMember {
    std::string name; // "\\" or "/" separated
    std::string data;
    int level = 0;
    uint16_t date = 0, time = 0;
    std::string directoryExt; // level 1: directory name extended header (0xFF separated)
};
std::string LhaArchive(const std::vector<TLhaMember>& members, const std::string& stub = "");
