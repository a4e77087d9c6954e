// Writing "ox.ini" in its fixed order through a temporary file.
#include "shell/config.h"

#include "foundation/options.h"
#include "panels/filter_rule.h"
#include "shell/config_keys.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kRuleHeaders[kRuleSectionCount] = {
    "[Associations]", "[Viewer Associations]", "[Editor Associations]",
    "[Colours]",      "[Directory Colours]",
};

// Collects the whole file in memory; the text is small and one write keeps
// the error handling in one place.
class CIniText {
public:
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
    void Close() {
        if (m_open) m_text += "\n";
        m_open = false;
    }
    const Estring& Text() const { return m_text; }

private:
    Estring m_text;
    bool m_open = false;
};

Estring BuildText() {
    CIniText ini;
    for (int s = 0; s < kRuleSectionCount; ++s) {
        ini.Section(kRuleHeaders[s]);
        for (const TFilterRule& rule : AllRuleLists()[s])
            ini.Line(RuleText(rule, static_cast<RuleSection>(s)).ToUtf8());
    }
    ini.Section("[Environment]");
    for (const TEnvVar& v : Options().Environment)
        ini.Pair(v.Name.Text(), v.Value);
    for (int a = 0; a < kArchiverCount; ++a) {
        const TArchiverRecord& r = Options().Archivers[a];
        ini.Section((Estring("[Archiver:") + kArchiverNames[a] + "]").Text());
        ini.Pair("Compress", r.Compress);
        if (!r.CompressUpdate.IsEmpty()) ini.Pair("CompressUpdate", r.CompressUpdate);
        ini.Pair("CompressListfileSwitch", r.CompressListfileSwitch);
        ini.Pair("Extract", r.Extract);
        ini.Pair("ExtractListfileSwitch", r.ExtractListfileSwitch);
        ini.Pair("Delete", r.Delete);
        ini.Pair("CompressDirSpec", r.CompressDirSpec);
        ini.Pair("ExtractDirSpec", r.ExtractDirSpec);
    }
    ini.Section("[General Options]");
    for (const TConfigKey& k : ConfigKeys())
        if (k.type != KeyType::Ignored) ini.Pair(k.name, ConfigValueText(k, Options()));
    for (int d = 0; d < kStoredPathCount; ++d)
        if (!Options().StoredPaths[d].IsEmpty())
            ini.Line(Estring::Format("d%d=", d) + Options().StoredPaths[d].ToUtf8());
    ini.Close();
    return ini.Text();
}

// Writes all of text to fd; 0 or errno.
int WriteAll(int fd, const Estring& text) {
    const char* p = text.Text();
    size_t left = static_cast<size_t>(text.Length());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

int SaveConfiguration(const Estring& path, int currentLines) {
    ReloadConfigurationLists(path);
    if (Options().Lines != 0 && currentLines > 0) Options().Lines = currentLines;
    if (path.Length() < 3) return EINVAL;
    const Estring dir = path.DirPart();
    if (!dir.IsEmpty()) ::mkdir(dir.Text(), 0700); // usually there already
    const Estring temp = path.DropLast(3) + "!!!";
    // A leftover from an interrupted save is ours to replace; O_EXCL then
    // makes sure nothing planted at that name is followed.
    ::unlink(temp.Text());
    const int fd = ::open(temp.Text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    struct stat old {};
    if (::stat(path.Text(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    int error = WriteAll(fd, BuildText());
    if (::close(fd) != 0 && error == 0) error = errno;
    // rename replaces the old file in one step: there is no moment without one.
    if (error == 0 && ::rename(temp.Text(), path.Text()) != 0) error = errno;
    if (error != 0) ::unlink(temp.Text());
    return error;
}
