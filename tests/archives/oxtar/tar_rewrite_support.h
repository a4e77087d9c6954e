// What the TAR rewrite tests share: archives made by the real tar in a
// temporary directory that is the working directory meanwhile (the rewrite
// takes names relative to it), listings by the real tar, and content that
// does not compress away, so that the new archive is written in many pieces.
#pragma once

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The output of a shell command.
inline std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    ::pclose(p);
    return out;
}

// Bytes that gzip cannot shrink (a fixed generator: the same each run).
inline std::string Noise(size_t size, unsigned seed = 1) {
    std::string out(size, '\0');
    unsigned x = seed;
    for (char& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return out;
}

// A temporary directory that is the working directory for its lifetime.
class TTarDir : public TTempDir {
public:
    TTarDir() : TTempDir("oxtar-test") {
        char cwd[4096];
        m_saved = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        EXPECT_EQ(::chdir(Path().c_str()), 0);
    }
    ~TTarDir() { (void)::chdir(m_saved.c_str()); }
    // Runs a shell command here; true when it exited with 0.
    bool Shell(const std::string& command) const {
        return std::system(("cd '" + Path() + "' && " + command + " 2>/dev/null").c_str()) == 0;
    }
    // "mode size name" of every member, one a line, as the real tar lists them.
    std::string Listing(const std::string& archive) const {
        return Capture("cd '" + Path() + "' && tar -tvf '" + archive +
                       "' 2>&1 | awk '{print $1, $3, $6}'");
    }
    // One member's content, extracted by the real tar.
    std::string Member(const std::string& archive, const std::string& member) const {
        return Capture("cd '" + Path() + "' && tar -xOf '" + archive + "' '" + member + "'");
    }

private:
    std::string m_saved;
};
