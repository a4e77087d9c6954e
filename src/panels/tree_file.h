// The tree data file: a 32-bit little-endian volume number, then one record
// per node in pre-order, each a depth character ('0' + depth), the name in
// UTF-8 and a line feed. Reading trusts nothing: a depth outside '0'..'0'+63,
// a depth that skips a level or a second root, a line over 300 bytes or a
// missing line feed ends the file at that record, and a file of another
// volume is ignored. Writing goes to a new file in the same directory that is
// renamed over the old one, so a failure never leaves a truncated file.
#pragma once

#include "foundation/estring.h"
#include "foundation/options.h"
#include "panels/tree.h"

#include <cstdio>

inline constexpr int kTreeMaxNameBytes = 300;
inline constexpr const char* kTreeWriteError = "Error writing tree data file:";

// `TreeDir` + "ox2tree.dat" when that key is set, else "oxtree.dat" in
// $HOME/.oxl (the directory is made, mode 0700, when missing).
Estring TreeDataPath();

// Fills the tree from the file (or leaves a lone root when nothing can be
// read) and marks it loaded.
void LoadTree(CTree& tree, const Estring& path,
              const TTreeSettings& settings = TTreeSettings::FromOptions(Options()));
// The same from an open stream (null: nothing to read).
void LoadTreeFrom(CTree& tree, std::FILE* file,
                  const TTreeSettings& settings = TTreeSettings::FromOptions(Options()));

// Writes a loaded, non-temporary tree; 0 on success (the tree is then loaded
// and not modified), else the errno value, for a message made of
// kTreeWriteError and Estring::ErrorText(error). A tree that must not be
// written gives 0 and is left alone.
[[nodiscard]] int SaveTree(CTree& tree, const Estring& path);
