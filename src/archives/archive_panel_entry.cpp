#include "archives/archive_panel_entry.h"

EntryPtr MakePanelEntry(const TArchiveEntry& member) {
    const std::wstring_view name = member.DisplayName();
    EntryPtr e(NewEntry(name.data(), int(name.size())));
    e->size = member.size == kUnknownSize || member.IsDirectory() ? 0 : member.size;
    uint16_t attributes = uint16_t(member.attributes & 0x27);
    // A name kept whole because it climbs or is absolute is shown, never
    // entered: the panel's path arithmetic would resolve its "..".
    const bool enterable = name.find(L'/') == std::wstring_view::npos;
    if (member.IsDirectory() && enterable) attributes |= kAttrDirectory;
    if (member.IsLink()) attributes |= kAttrLink;
    if (!name.empty() && name[0] == L'.' && name != L"..") attributes |= kAttrHidden;
    e->attrib = attributes;
    uint32_t mode = member.mode;
    if ((mode & 0170000) == 0)
        mode |= member.IsDirectory() ? 0040000 : member.IsLink() ? 0120000 : 0100000;
    if ((mode & 07777) == 0) mode |= member.IsDirectory() ? 0755 : member.IsLink() ? 0777 : 0644;
    e->mode = uint16_t(mode);
    e->owner = member.owner;
    e->group = member.group;
    e->mtimeSec = member.mtimeSec;
    e->mtimeNsec = member.mtimeNsec;
    return e;
}

bool ListArchiveDirectory(const CArchive& archive, const Westring& dir,
                          std::vector<EntryPtr>& out) {
    std::vector<const TArchiveEntry*> members;
    if (!archive.List(dir, members)) return false;
    out.clear();
    out.reserve(members.size());
    for (const TArchiveEntry* m : members) {
        // A member stored as ".." would pose as the way out of the archive.
        const std::wstring_view name = m->DisplayName();
        if (name == L"." || name == L"..") continue;
        out.push_back(MakePanelEntry(*m));
    }
    return true;
}
