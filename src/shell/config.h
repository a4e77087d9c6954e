// The configuration file "ox.ini": loading it at start-up into the settings
// (Options(), the console's colours and shadow switch, the five rule lists)
// and writing it back. Reading never prints: every complaint is returned as
// a message for the caller to show. Writing goes through a temporary file
// (the name with its last three characters replaced by "!!!") renamed over
// the old file, so a failed write leaves the previous file as it was.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <cstdio>
#include <vector>

inline constexpr int kConfigMaxLine = 4096;

struct TConfigMessage {
    Westring text;   // "Bad directive (...) in ox.ini, line 7", "Error in association", ...
    Westring detail; // the offending line, or the file name; may be empty
};

// $HOME/.oxl/ox.ini.
Estring DefaultConfigurationPath();

// Every setting to its default: the options block, colours, shadows, and
// empty rule lists.
void ResetConfiguration();

// Start-up: defaults, then the file; then the checks on the screen and
// mouse values. A missing file is no error. The caller applies the font and
// the screen size (`Lines`, `Columns`) to the console.
std::vector<TConfigMessage> LoadConfiguration(const Estring& path);
// The same from an open stream (null: nothing to read).
std::vector<TConfigMessage> LoadConfigurationFrom(std::FILE* file);

// Empties the rule lists and the environment and reads them (and the
// archiver sections) again from the file, leaving the general options as
// they are. Rule lines inside "[General Options]" are read too: skipping
// them would drop those associations at the next save.
void ReloadConfigurationLists(const Estring& path);
void ReloadConfigurationListsFrom(std::FILE* file);

// The whole text SaveConfiguration writes, from the settings as they are.
Estring ConfigurationText();

// "Save Setup" and AutoSave. The caller has already copied the panel state
// into the panel keys; currentLines is the console's height (used when
// `Lines` is set). The per-user directory is made (mode 0700) when missing.
// Returns 0 or the errno value of the failure.
[[nodiscard]] int SaveConfiguration(const Estring& path, int currentLines);
