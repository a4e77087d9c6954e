// Writing "ox.ini" in its fixed order through a temporary file.
#include "shell/config.h"

#include "foundation/options.h"
#include "foundation/replace_file.h"
#include "foundation/text_convert.h"
#include "panels/filter_rule.h"
#include "shell/config_keys.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Indexed by rule-section number, so this order is the order of the first sections in the file;
// ConfigurationText casts each index back to a RuleSection for RuleText.
const char* const kRuleHeaders[kRuleSectionCount] = {
    "[Associations]", "[Viewer Associations]", "[Editor Associations]",
    "[Colours]",      "[Directory Colours]",
};

// Collects the whole file in memory; the text is small and one write keeps
// the error handling in one place.
class CIniText {
public:
    // Closing first gives every finished section its blank line: Section("[A]"), Line("x"),
    // Section("[B]") yields "\n[A]\nx\n\n\n[B]\n".
    void Section(const char* header) {
        Close();
        m_text += "\n";
        m_text += header;
        m_text += "\n";
        m_open = true;
    }
    void Line(const Estring& line) {
        m_text += line;
        m_text += "\n";
    }
    void Pair(const char* key, const Estring& value) { Line(Estring(key) + "=" + value); }
    // Adds the blank line only while a section is open, so a second Close in a row writes nothing.
    void Close() {
        if (m_open) m_text += "\n";
        m_open = false;
    }
    const Estring& Text() const { return m_text; }

private:
    Estring m_text;
    bool m_open = false;
};

} // namespace

Estring ConfigurationText() {
    CIniText ini;
    for (int s = 0; s < kRuleSectionCount; ++s) {
        ini.Section(kRuleHeaders[s]);
        for (const TFilterRule& rule : AllRuleLists()[s])
            ini.Line(RuleText(rule, static_cast<RuleSection>(s)).ToUtf8());
    }
    // Each variable becomes one Name=Value line.
    ini.Section("[Environment]");
    for (const TEnvVar& v : Options().Environment)
        ini.Pair(v.Name.Text(), v.Value);
    for (int a = 0; a < kArchiverCount; ++a) {
        const TArchiverRecord& r = Options().Archivers[a];
        // One section per archiver, named after the entry of kArchiverNames at the same index.
        ini.Section((Estring("[Archiver:") + kArchiverNames[a] + "]").Text());
        ini.Pair("Compress", r.Compress);
        // CompressUpdate is the only archiver key left out when empty; the others are written even
        // when blank.
        if (!r.CompressUpdate.IsEmpty()) ini.Pair("CompressUpdate", r.CompressUpdate);
        ini.Pair("CompressListfileSwitch", r.CompressListfileSwitch);
        ini.Pair("Extract", r.Extract);
        ini.Pair("ExtractListfileSwitch", r.ExtractListfileSwitch);
        ini.Pair("Delete", r.Delete);
        ini.Pair("CompressDirSpec", r.CompressDirSpec);
        ini.Pair("ExtractDirSpec", r.ExtractDirSpec);
    }
    ini.Section("[General Options]");
    // Keys typed Ignored are never written.
    for (const TConfigKey& k : ConfigKeys())
        if (k.type != KeyType::Ignored) ini.Pair(k.name, ConfigValueText(k, Options()));
    // Only filled stored-path slots are written, keyed by slot number: slot 3 gives "d3=" followed
    // by its UTF-8 path.
    for (int d = 0; d < kStoredPathCount; ++d)
        if (!Options().StoredPaths[d].IsEmpty())
            ini.Line(Estring::Format("d%d=", d) + Options().StoredPaths[d].ToUtf8());
    // Ends the last section with its blank line.
    ini.Close();
    return ini.Text();
}

int SaveConfiguration(const Estring& path, int currentLines) {
    ReloadConfigurationLists(path);
    // A zero Lines setting stays zero; otherwise a positive current line count replaces it.
    if (Options().Lines != 0 && currentLines > 0) Options().Lines = currentLines;
    // Paths shorter than three characters fail with EINVAL before any directory is made or file
    // written.
    if (path.Length() < 3) return EINVAL;
    const Estring dir = path.DirPart();
    if (!dir.IsEmpty()) ::mkdir(dir.Text(), 0700); // usually there already
    // The temporary file is the name with its last three characters
    // replaced by "!!!", beside the file.
    TReplaceOptions options;
    const Estring name = path.NamePart();
    // "ox.ini" gives "ox.!!!"; a name shorter than three characters leaves tempName at its
    // default.
    if (name.Length() >= 3) options.tempName = name.DropLast(3) + "!!!";
    return ReplaceFileContents(path, ToStdString(ConfigurationText()), options);
}
