// The commands that change archives or take members out of them, through
// the external archivers: extracting (F5 from an archive panel), adding and
// moving in (F5/F6 into an archive panel), deleting members (F8), making an
// archive of the selected files (Shift+F7), viewing and editing a member
// through a temporary copy (F3/F4). The file commands ask the hooks first;
// each returns false when the panels involved are not its business.
#pragma once

#include "foundation/text_convert.h"

#include "foundation/westring.h"

#include <string>
#include <vector>

class CMainLoop;
class CFilePanel;
class CArchiveSource;
struct TArchiverName;

enum class ArchiveMove { Copy, Move };
enum class MemberUse { View, ViewAlternate, Edit };

// F5/F6: true when an archive panel is involved (the command ran or was
// refused); false for two local panels.
bool ArchiveCopyHook(CMainLoop& shell, ArchiveMove move);
// F8 in an archive panel.
bool ArchiveDeleteHook(CMainLoop& shell);
// F3/F4 on a member of an archive panel.
bool ArchiveMemberHook(CMainLoop& shell, MemberUse use);
// Shift+F7: a new archive of the selected files of a local panel.
void MakeArchiveCommand(CMainLoop& shell);
// The type Shift+F7 offers first: the one used last.
int& LastArchiveType();

// --- shared by the archive command files ---------------------------------

// The archive a panel shows, or null.
CArchiveSource* ShownArchive(CFilePanel& panel);
// The selected entries (tagged, else the one under the cursor, never "..")
// as names for the archiver: member paths for an archive panel, plain
// names for a local one. `indexes` gets their panel positions.
std::vector<TArchiverName> SelectedNames(CFilePanel& panel, std::vector<int>& indexes);
// A stored name that would lead out of a target directory ("../x", "/x");
// empty when all of `names` (and the members under directories among them)
// stay inside.
std::wstring UnsafeMemberName(const CArchiveSource& archive,
                              const std::vector<TArchiverName>& names);
// Untags one panel entry (after the archiver took it).
void UntagEntry(CFilePanel& panel, int index);
// The archive read again, the panel staying in the same directory inside it
// when that still exists. False when it can no longer be read.
bool RereadArchive(CFilePanel& panel);
// "s" for more than one: " %d file%c".
std::wstring FileCount(size_t count);
