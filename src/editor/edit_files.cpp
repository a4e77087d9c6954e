/*
 * EditWith runs Options().Editor or Editor2 through the runner installed by
 * SetExternalEditorRunner and kept in a function-local static; with an empty command or no runner
 * it falls back to EditFile.
 */
#include "editor/edit_files.h"

#include "editor/editor.h"
#include "foundation/options.h"
#include "viewer/field_dialog.h"

namespace {

constexpr int kEditFileHistory = 11;

TExternalEditorRunner& Runner() {
    static TExternalEditorRunner runner;
    return runner;
}

} // namespace

void SetExternalEditorRunner(TExternalEditorRunner runner) {
    Runner() = std::move(runner);
}

void EditWith(EditorChoice choice, const Westring& path) {
    const Estring& command =
        choice == EditorChoice::Configured ? Options().Editor : Options().Editor2;
    if (!command.IsEmpty() && Runner()) {
        Runner()(command, path);
        return;
    }
    EditFile(path);
}

void EditFile(const Westring& path) {
    (void)Edit(path, TTextEncoding{}, 0);
}

bool AskFileToEdit(Westring& name) {
    return AskFileName("Edit the file:", kEditFileHistory, name);
}
