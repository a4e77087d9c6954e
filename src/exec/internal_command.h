// The command line's internal commands, recognised by pattern (letter case
// ignored): "cd" followed by '.' or a blank, "vcd" alone or followed by a
// blank, "set name=value". "cd" alone is no internal command (it runs in the
// shell). The cd argument may be quoted or backslash-escaped, may start with
// "~" and hold "$NAME"; "-" is the panel's previous directory and an empty
// argument the home directory.
#pragma once

#include <string>

enum class InternalKind { None, Cd, Vcd, Set };

struct TInternalCommand {
    InternalKind kind = InternalKind::None;
    std::wstring argument; // cd, vcd: the text after the command, trimmed
    std::wstring name;     // set
    std::wstring value;    // set
};

TInternalCommand ParseInternalCommand(const std::wstring& text);

// The directory a cd argument names, as an absolute path without "." and
// ".." steps. False when it names none (a "-" without a previous directory).
bool ResolveCdTarget(const std::wstring& argument, const std::wstring& current,
                     const std::wstring& previous, const std::wstring& home, std::wstring& target);

// "/a/./b/../c//" -> "/a/c".
std::wstring NormalisePath(const std::wstring& absolute);
