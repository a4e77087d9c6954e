// Changing the case of file names on disk. A name gets its new case by a
// rename that never replaces anything: when the new name is taken by the
// same file (a file system that ignores case, or another hard link of it)
// the rename goes through a temporary name and is undone when the last step
// fails; when another file has the new name, the rename is refused with
// EEXIST. So no change of case can lose a file.
#pragma once

#include "fileops/file_changes.h"
#include "fileops/name_case.h"

#include <cstdint>
#include <functional>
#include <string>

struct TCaseSettings {
    CaseMode name = CaseMode::Lower;
    CaseMode extension = CaseMode::Lower;
    bool recurse = false;
    bool directories = true;
    bool files = true;
};

// The new form of a byte name; names that are not valid UTF-8 change only
// in their ASCII letters.
std::string CaseOfName(const std::string& name, CaseMode nameMode, CaseMode extensionMode);

class CNameCaseChanger {
public:
    CNameCaseChanger(IFileChanges& fs, IChangeUi& ui, const TCaseSettings& settings)
        : m_fs(fs), m_ui(ui), m_settings(settings) {}

    // Called with each directory being processed and the running count.
    void SetProgress(std::function<void(const std::string& directory, int64_t count)> progress) {
        m_progress = std::move(progress);
    }

    // One entry of directory (and, recursing, everything below it).
    // Result code: 0 done, positive skipped, negative cancelled.
    [[nodiscard]] int Change(const std::string& directory, const std::string& name);
    // Entries processed so far.
    int64_t Count() const { return m_count; }

    // rename from -> to without replacing anything (see above); 0 or errno.
    [[nodiscard]] static int RenameCase(IFileChanges& fs, const std::string& from,
                                        const std::string& to);

private:
    int ChangeContents(const std::string& directory);

    IFileChanges& m_fs;
    IChangeUi& m_ui;
    TCaseSettings m_settings;
    std::function<void(const std::string&, int64_t)> m_progress;
    int64_t m_count = 0;
};
