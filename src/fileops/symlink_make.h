// Making symbolic links: one link (absolute or relative target, the error
// box naming the link and its target), and the link command's placing of
// one or several links from what the user typed.
#pragma once

#include "fileops/file_changes.h"

#include <string>
#include <vector>

enum class LinkTarget { Absolute, Relative };

// The text a new link at linkPath gets for target. Relative texts are made
// from the physical directories (links in them resolved) where those exist,
// so the text reaches the target whatever links the typed paths went through.
std::string LinkTextFor(const std::string& linkPath, const std::string& target, LinkTarget kind);

// 1 when done or skipped, 0 when cancelled.
[[nodiscard]] int MakeOneLink(IFileChanges& fs, IChangeUi& ui, const std::string& linkPath,
                              const std::string& target, LinkTarget kind);

inline constexpr const wchar_t* kLinkNeedsDirectory = L"Destination must be a valid directory";

// Tagged entries go into a directory; a single entry's destination names
// the link unless it is an existing directory.
enum class LinkPlacement { IntoDirectory, AsNamed };

// The link command: a link to each of targets (full paths), placed as
// said; IntoDirectory needs an existing directory, otherwise nothing is
// made. A relative destination is taken from baseDirectory. Stops at a
// cancel; false when nothing could start (the message was shown).
bool MakeLinks(IFileChanges& fs, IChangeUi& ui, const std::vector<std::string>& targets,
               const std::string& destination, const std::string& baseDirectory, LinkTarget kind,
               LinkPlacement placement);
