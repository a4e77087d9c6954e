// Entering an archive from a panel: the file under the cursor is read by
// the archive model and, when it is an archive, the panel shows its top;
// ".." at the top leads back here with the cursor on the archive's file.
#include "shell/file_panel.h"

#include "archives/archive_source.h"
#include "dialogs/message_box.h"
#include "dialogs/progress.h"

bool CFilePanel::EnterArchive() {
    const entry* e = m_panel.At(m_panel.Cursor());
    if (!e || e->IsDirectory() || e->IsParent()) return false;
    const TLocation here = m_panel.Location();
    // A member of an archive must be extracted before it can be read.
    if (!IsLocal(here)) return false;
    const Westring file = ChildPath(here.path, e->name);
    TArchiveOpenResult opened;
    {
        DirReadProgress progress;
        opened = OpenArchiveSource(file, here,
                                   [&progress](int entries) { return progress.Report(entries); });
    }
    if (!opened.source) {
        if (opened.message.IsEmpty()) return false;
        Westring message;
        message.FromUtf8(opened.message);
        MessageBox(message, file);
        m_view.Invalidate();
        return true;
    }
    ChangeLocation(TLocation{opened.source, Westring(L"/")});
    return true;
}
