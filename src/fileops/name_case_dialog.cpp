/*
 * Runs the case command. Settings are read from the options, edited in the dialog through
 * radio-button indices and check boxes, and stored back before any rename. The target names are
 * collected as bytes first, then each goes to one CNameCaseChanger. A tagged window shows the
 * share done when several entries are handled. A recursion window, created on the first progress
 * callback, shows the directory being walked and the count. Afterwards the panel is re-read, and
 * for a single target the cursor is moved to its new name.
 */
#include "fileops/name_case_dialog.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/path_shorten.h"
#include "dialogs/progress.h"
#include "dialogs/simple_elements.h"
#include "dialogs/toggles.h"
#include "fileops/change_targets.h"
#include "foundation/options.h"

#include <memory>

namespace {

constexpr int kNameWidth = 26;

std::u32string U32(const Westring& text) {
    return std::u32string(text.Text(), text.Text() + text.Length());
}

std::u32string U32Path(const std::string& path) {
    return U32(ShownName(path));
}

// Gives the radio-button index of a mode. kModes holds the reverse mapping in the same order, so
// the two must change together.
int ModeIndex(CaseMode mode) {
    switch (mode) {
    case CaseMode::Lower:
        return 0;
    case CaseMode::Upper:
        return 1;
    case CaseMode::Mixed:
        return 2;
    case CaseMode::None:
        return 3;
    }
    return 3;
}

constexpr CaseMode kModes[] = {CaseMode::Lower, CaseMode::Upper, CaseMode::Mixed, CaseMode::None};

// " Changing file case " while a directory's contents are processed.
class CRecursionWindow {
public:
    void Show(const std::string& directory, int64_t count) {
        if (!m_dialog) {
            // Created only when progress is first reported, which happens only when a directory's
            // contents are walked. Renaming plain files therefore never opens it.
            m_dialog = std::make_unique<Dialog>(-1, -3, 60, 5);
            m_dialog->SetTitle(-1, " Changing file case ");
        }
        const uint8_t colour = m_dialog->NormalColour();
        std::u32string line = U"Processing files in " + ShortenPath(U32Path(directory), 36);
        // Padded to 56 columns so a shorter path fully covers the previous one; the count is
        // padded to 20 for the same reason.
        line.resize(56, U' ');
        m_dialog->WriteWide(1, 0, line, colour);
        std::string number = std::to_string(count);
        number.resize(20, ' ');
        m_dialog->WriteText(1, 2, number, colour);
    }

private:
    std::unique_ptr<Dialog> m_dialog;
};

// " Changing file case " over tagged entries: the directory and a bar.
class CTaggedWindow {
public:
    explicit CTaggedWindow(const std::string& directory) : m_dialog(-1, -3, 60, 5) {
        m_dialog.SetTitle(-1, " Changing file case ");
        m_dialog.WriteWide(1, 0, ShortenPath(U32Path(directory), 56), m_dialog.NormalColour());
        m_dialog.Add<ProgressIndicator>(1, 2, 56, &m_fraction);
        m_dialog.DrawAll();
    }
    void Set(int done, int total) {
        // With a total of zero the bar stays empty and nothing is divided; 3 of 4 gives 0.75.
        m_fraction = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
        m_dialog.DrawAll();
    }

private:
    Dialog m_dialog;
    float m_fraction = 0.0f;
};

TCaseSettings SettingsFromOptions() {
    const TOptions& o = Options();
    TCaseSettings s;
    // CaseMod holds the name mode, then the extension mode. A missing character defaults to lower,
    // and an unknown one becomes None through CaseModeFromChar.
    s.name = CaseModeFromChar(o.CaseMod.Length() > 0 ? o.CaseMod.Text()[0] : 'l');
    s.extension = CaseModeFromChar(o.CaseMod.Length() > 1 ? o.CaseMod.Text()[1] : 'l');
    s.recurse = o.CaseModRecurse;
    s.directories = o.CaseModDirs;
    s.files = o.CaseModFiles;
    return s;
}

void StoreSettings(const TCaseSettings& s) {
    TOptions& o = Options();
    // Written back as the enum's own characters, which CaseModeFromChar reads again on the next
    // run.
    const char mod[3] = {static_cast<char>(s.name), static_cast<char>(s.extension), 0};
    o.CaseMod = mod;
    o.CaseModRecurse = s.recurse;
    o.CaseModDirs = s.directories;
    o.CaseModFiles = s.files;
}

} // namespace

bool RunNameCaseDialog(const Westring& subject, TCaseSettings& settings) {
    int name = ModeIndex(settings.name);
    int extension = ModeIndex(settings.extension);
    bool recurse = settings.recurse;
    bool directories = settings.directories;
    bool files = settings.files;
    Dialog dialog(-1, -3, 36, 17);
    dialog.SetTitle(-1, " Change case of ");
    dialog.SetTitleWide(0, U32(subject));
    dialog.Add<StaticText>(2, 2, "Name");
    dialog.Add<RadioButton>(1, 3, Group::Start, &name, 0, "_Lower");
    dialog.Add<RadioButton>(1, 4, Group::Join, &name, 1, "_Upper");
    dialog.Add<RadioButton>(1, 5, Group::Join, &name, 2, "_Mixed");
    dialog.Add<RadioButton>(1, 6, Group::Join, &name, 3, "_None");
    dialog.Add<StaticText>(18, 2, "Extension");
    dialog.Add<RadioButton>(17, 3, Group::Start, &extension, 0, "Lo_wer");
    dialog.Add<RadioButton>(17, 4, Group::Join, &extension, 1, "U_pper");
    dialog.Add<RadioButton>(17, 5, Group::Join, &extension, 2, "M_ixed");
    dialog.Add<RadioButton>(17, 6, Group::Join, &extension, 3, "Non_e");
    dialog.Add<CheckBox>(1, 8, Group::Start, &recurse, "Recurse into directories");
    dialog.Add<CheckBox>(1, 9, Group::Join, &directories, "Change directories");
    dialog.Add<CheckBox>(1, 10, Group::Join, &files, "Change files");
    dialog.Add<PushButton>(6, 12, Group::Start, Key::Enter, "_OK");
    dialog.Add<PushButton>(17, 12, Group::Join, Key::Esc, "Cancel");
    const int code = dialog.Run();
    // Only Enter applies the choices; with any other code, settings is left untouched.
    if (code != Key::Enter) return false;
    dialog.StoreAll();
    settings.name = kModes[name];
    settings.extension = kModes[extension];
    settings.recurse = recurse;
    settings.directories = directories;
    settings.files = files;
    return true;
}

void NameCaseCommand(CPanel& panel, IFileChanges& fs, IChangeUi& ui) {
    const std::vector<entry*> targets = ChangeTargets(panel);
    if (targets.empty()) return;
    // Counts as several also when there is one target but tags exist. This decides the subject
    // text, whether the tagged window appears, and whether the cursor is moved afterwards.
    const bool several = targets.size() > 1 || panel.TaggedCount() > 0;
    Westring subject = FileCountText(static_cast<int>(targets.size()));
    if (!several) {
        const std::u32string name(targets[0]->name, targets[0]->name + targets[0]->nameLength);
        const std::u32string shortened = ShortenPath(name, kNameWidth);
        subject = std::wstring(shortened.begin(), shortened.end()).c_str();
    }
    TCaseSettings settings = SettingsFromOptions();
    if (!RunNameCaseDialog(subject, settings)) return;
    StoreSettings(settings);

    const std::string directory = PanelDirectory(panel);
    std::vector<std::string> names;
    // Every name is converted to bytes before the first rename runs.
    for (const entry* e : targets)
        names.push_back(EntryName(*e));
    {
        std::unique_ptr<CTaggedWindow> window;
        if (several) window = std::make_unique<CTaggedWindow>(directory);
        // Made after the tagged window, so gone before it.
        CRecursionWindow recursion;
        CNameCaseChanger changer(fs, ui, settings);
        changer.SetProgress(
            [&recursion](const std::string& dir, int64_t count) { recursion.Show(dir, count); });
        for (size_t i = 0; i < names.size(); ++i) {
            // Cancel is checked only between targets, never before the first. A negative result
            // from Change also stops the loop; a positive one moves on to the next target.
            if (i > 0 && ui.CancelPending()) break;
            if (changer.Change(directory, names[i]) < 0) break;
            if (window) window->Set(static_cast<int>(i + 1), static_cast<int>(names.size()));
        }
    }
    // The old name is kept so its new form can be found after Reread.
    const std::string cursorName = several ? std::string() : names[0];
    panel.Reread();
    if (!several) {
        // The new name is computed again from the settings. When the entry was skipped or not a
        // candidate, IndexOf may find nothing, and the cursor then stays where Reread left it.
        const std::string renamed = CaseOfName(cursorName, settings.name, settings.extension);
        const int index = panel.IndexOf(ShownName(renamed).Text());
        if (index >= 0) panel.SetCursor(index);
    }
}
