// The macro expansion of command templates.
#include "exec/template_expand.h"

#include "exec/shell_quote.h"
#include "exec/temp_name.h"
#include "foundation/options.h"
#include "foundation/westring.h"

#include <cwctype>
#include <unistd.h>

namespace {

std::string ToUtf8(const std::wstring& text) {
    Westring w(text.c_str());
    const Estring e = w.ToUtf8();
    return std::string(e.Text(), static_cast<size_t>(e.Length()));
}

std::wstring FromUtf8(const std::string& text) {
    Westring w;
    (void)w.FromUtf8(text.c_str(), static_cast<int>(text.size()));
    return std::wstring(w.Text(), static_cast<size_t>(w.Length()));
}

bool DefaultLookup(const std::string& name, std::string& value) {
    Estring v;
    // False when the name is not in the environment table; value is then left untouched.
    if (!LookupEnvironment(name.c_str(), v)) return false;
    value.assign(v.Text(), static_cast<size_t>(v.Length()));
    return true;
}

// An empty name gives an empty result even with a directory, and an absolute name is returned as
// is; otherwise exactly one slash joins them: "/home" and "a" give "/home/a", "/" and "a" give
// "/a".
std::wstring JoinPath(const std::wstring& dir, const std::wstring& name) {
    if (name.empty()) return {};
    if (name.front() == L'/') return name;
    if (!dir.empty() && dir.back() == L'/') return dir + name;
    return dir + L'/' + name;
}

// A relative name that starts with '-' is written so no program reads it as
// an option.
std::wstring SafeName(const std::wstring& name) {
    return !name.empty() && name.front() == L'-' ? L"./" + name : name;
}

// Walks the template once: template text gathers in m_literal until a macro, substituted text
// gathers in m_pending until template text follows, and each is flushed into m_out, the literal
// with $NAME expansion and the pending text as one shell-quoted word, so the two never mix.
class CExpander {
public:
    CExpander(const TTemplateContext& c, const std::wstring* fileName, ExpandMode mode,
              size_t templateLength)
        : m_c(c), m_fileName(fileName), m_mode(mode), m_templateLength(templateLength) {}

    int Run(const std::wstring& t);
    const std::wstring& Output() const { return m_out; }

private:
    // Side 0 is the left panel, any other the right; a null panel gives empty names and
    // directories.
    ITemplatePanel* Panel(int side) const { return side == 0 ? m_c.left : m_c.right; }
    std::wstring CursorName(int side) const {
        std::wstring name;
        // The bool from CurrentName is dropped; whatever it left in name is used.
        if (ITemplatePanel* p = Panel(side)) (void)p->CurrentName(name);
        return name;
    }
    std::wstring Dir(int side) const {
        ITemplatePanel* p = Panel(side);
        return p ? p->Directory() : std::wstring();
    }
    void FlushPending() {
        // Quoting an empty pending text adds nothing, so a flush with nothing pending is harmless.
        m_out += QuoteForShell(m_pending);
        m_pending.clear();
    }
    void AppendLiteral(wchar_t c) { m_literal += c; }
    void FlushLiteral();
    bool Member(int side, std::wstring& name);
    bool ListFile(int side, const std::wstring& file);
    void TaggedList(int side, bool withDir, const std::wstring& file, bool otherPanel);
    bool Ask(const std::wstring& t, size_t& i);

    const TTemplateContext& m_c;
    const std::wstring* m_fileName;
    ExpandMode m_mode;
    // The template's length, counted with the output against kTemplateListLimit when a tagged list
    // is built.
    size_t m_templateLength;
    std::wstring m_out;
    std::wstring m_pending;
    std::wstring m_literal;
    // 0, or kExpandPerFile once a t macro is seen; returned by Run unless a macro cancels.
    int m_result = 0;
};

// "$NAME" in the template's own text: the name runs to white space, '$' or
// '/', is looked up upper-cased, and a '$' right after it goes with it.
void CExpander::FlushLiteral() {
    // In PrePass the text goes out unchanged, since the whole result is expanded again in a later
    // pass.
    if (m_mode == ExpandMode::PrePass) {
        m_out += m_literal;
        m_literal.clear();
        return;
    }
    // Without a lookup in the context, DefaultLookup reads the environment table.
    const auto& lookup = m_c.lookup ? m_c.lookup : DefaultLookup;
    const std::wstring& s = m_literal;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != L'$') {
            m_out += s[i++];
            continue;
        }
        // The name ends at white space, '$' or '/': "$home/x" looks up HOME and keeps "/x"; in
        // "$A$B" the '$' after A goes with it, so only "B" follows A's value.
        size_t end = i + 1;
        while (end < s.size() && !std::iswspace(static_cast<wint_t>(s[end])) && s[end] != L'$' &&
               s[end] != L'/')
            ++end;
        std::wstring name = s.substr(i + 1, end - i - 1);
        for (wchar_t& ch : name)
            ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
        std::string value;
        // An empty or unknown name is copied as written, e.g. a lone "$ " or "$NOPE".
        if (name.empty() || !lookup(ToUtf8(name), value)) {
            m_out += s.substr(i, end - i);
            i = end;
            continue;
        }
        m_out += FromUtf8(value);
        i = end;
        if (i < s.size() && s[i] == L'$') ++i;
    }
    m_literal.clear();
}

// An archive member is extracted first; its temporary file is the name.
bool CExpander::Member(int side, std::wstring& name) {
    ITemplatePanel* p = Panel(side);
    // Outside an archive, without a name or with a '/' in it the name is used as it stands; only a
    // failed extraction or an empty temporary path returns false, which cancels the whole
    // expansion.
    if (!p || !p->InArchive() || name.empty() || name.find(L'/') != std::wstring::npos) return true;
    std::wstring temp;
    if (!p->ExtractMember(name, temp) || temp.empty()) return false;
    name = temp;
    return true;
}

// Writes every tagged name of the panel, each shell-quoted and ended by "\r\n", or the file alone
// when none is tagged, to a new temporary file, and adds the file's path to the pending text;
// entries are not consumed here.
bool CExpander::ListFile(int side, const std::wstring& file) {
    std::string path;
    const int fd = CreateTemporaryFile(m_c.tempDirectory, path);
    if (fd < 0) return false;
    std::string content;
    ITemplatePanel* p = Panel(side);
    bool any = false;
    if (p) {
        for (int i = 0; i < p->Count(); ++i) {
            if (!p->Tagged(i)) continue;
            any = true;
            content += ToUtf8(QuoteForShell(p->Name(i))) + "\r\n";
        }
    }
    if (!any) content += ToUtf8(QuoteForShell(file)) + "\r\n";
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        // Short writes are continued; an error or a zero write stops, and the incomplete file is
        // removed and the macro cancels.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    if (done != content.size()) {
        unlink(path.c_str());
        return false;
    }
    m_pending += FromUtf8(path);
    return true;
}

void CExpander::TaggedList(int side, bool withDir, const std::wstring& file, bool otherPanel) {
    ITemplatePanel* p = Panel(side);
    const std::wstring dir = Dir(side);
    bool anyTagged = false;
    if (p)
        for (int i = 0; i < p->Count() && !anyTagged; ++i)
            anyTagged = p->Tagged(i);
    if (m_mode != ExpandMode::Full || !anyTagged) {
        if (!otherPanel) m_pending += QuoteForShell(withDir ? JoinPath(dir, file) : SafeName(file));
        return;
    }
    for (int i = 0; i < p->Count(); ++i) {
        if (!p->Tagged(i)) continue;
        const std::wstring name = p->Name(i);
        const std::wstring word =
            QuoteForShell(withDir ? JoinPath(dir, name) : SafeName(name)) + L' ';
        // A name that would push the template, the output and the pending text past
        // kTemplateListLimit ends the list, and neither it nor any later tagged name is consumed.
        if (m_templateLength + m_out.size() + m_pending.size() + word.size() > kTemplateListLimit)
            break;
        m_pending += word;
        p->Consume(i);
    }
}

bool CExpander::Ask(const std::wstring& t, size_t& i) {
    std::wstring prompt = L"?";
    // An optional prompt in double quotes right after the letter; without a closing quote the
    // prompt stays "?" and i is not moved.
    if (i < t.size() && t[i] == L'"') {
        const size_t close = t.find(L'"', i + 1);
        if (close != std::wstring::npos) {
            prompt = t.substr(i + 1, close - i - 1);
            if (static_cast<int>(prompt.size()) > m_c.promptWidth)
                prompt.resize(static_cast<size_t>(std::max(0, m_c.promptWidth)));
            i = close + 1;
        }
    }
    std::wstring answer;
    // A context without ask, or a refused prompt, cancels the whole expansion.
    if (!m_c.ask || !m_c.ask(prompt, answer)) return false;
    // The answer stays unquoted here and is quoted with the rest of the pending text at the next
    // flush.
    m_pending += answer;
    return true;
}

int CExpander::Run(const std::wstring& t) {
    const wchar_t M = m_c.macroChar;
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] != M) {
            // Literal text and substitutions alternate: only one is pending.
            FlushPending();
            AppendLiteral(t[i++]);
            continue;
        }
        // Template text before the macro is expanded now, so $NAME never reaches the substituted
        // names.
        FlushLiteral();
        const size_t start = i++;
        int side = m_c.activeSide;
        bool otherSelected = false;
        // '<' chooses the left panel and '>' the right; choosing the inactive one makes the macro
        // use that panel's cursor name even in ForFile mode.
        if (i < t.size() && (t[i] == L'<' || t[i] == L'>')) {
            side = t[i] == L'<' ? 0 : 1;
            otherSelected = side != m_c.activeSide;
            ++i;
        }
        // A macro character at the very end gives letter 0, which reaches the default case and
        // yields the file's name; the macro ExpandTemplate appends relies on this.
        const wchar_t letter = i < t.size() ? t[i] : 0;
        const int other = 1 - side;
        std::wstring file = (m_mode == ExpandMode::ForFile && m_fileName && !otherSelected)
                                ? *m_fileName
                                : CursorName(side);
        // Copies the macro text from start to end unchanged and drops anything pending.
        const auto copyMacro = [&](size_t end) {
            m_pending.clear();
            m_out += t.substr(start, end - start);
            i = end;
        };
        // In PrePass every macro but i is copied whole with its suffix, e.g. "!tx" or "!Lf", so
        // the later pass sees it intact; for any other letter only the macro character and side
        // marker are copied and the letter stays text; a t still marks the result as per-file.
        if (m_mode == ExpandMode::PrePass && letter != L'i') {
            size_t end = i;
            if (letter == L'@' || letter == L'f' || letter == L'F' || letter == L'p' ||
                letter == L's' || letter == L'P' || letter == L'S' || letter == L'x' ||
                letter == L'n' || letter == M) {
                end = i + 1;
            } else if (letter == L't' || letter == L'l' || letter == L'L') {
                end = i + 1;
                if (end < t.size() && (t[end] == L'f' || (letter == L't' && t[end] == L'x'))) ++end;
                if (letter == L't') m_result = kExpandPerFile;
            }
            copyMacro(end);
            continue;
        }
        switch (letter) {
        case L'@':
            ++i;
            if (!ListFile(side, file)) return kExpandCancelled;
            break;
        case L'f':
            ++i;
            if (!Member(side, file)) return kExpandCancelled;
            // JoinPath keeps an absolute name, such as a temporary path that starts with '/', as
            // it is.
            m_pending += JoinPath(Dir(side), file);
            break;
        case L'F': {
            ++i;
            // F always takes the other panel's cursor name, never the caller's file.
            std::wstring name = CursorName(other);
            if (!Member(other, name)) return kExpandCancelled;
            m_pending += JoinPath(Dir(other), name);
            break;
        }
        case L'l':
        case L'L': {
            ++i;
            bool withDir = letter == L'L';
            // 'L' always includes the directory, 'l' only with the f suffix; 'l' lists the chosen
            // panel, 'L' the other one.
            if (i < t.size() && t[i] == L'f') {
                withDir = true;
                ++i;
            }
            // What was substituted before is quoted on its own; the list's
            // names are quoted already.
            FlushPending();
            TaggedList(letter == L'l' ? side : other, withDir, file, letter == L'L');
            // The list's names were quoted one by one, so they go straight to the output without
            // another quoting.
            m_out += m_pending;
            m_pending.clear();
            break;
        }
        case L'p':
        case L's':
        case L'P':
        case L'S': {
            ++i;
            std::wstring dir = Dir(letter == L'p' || letter == L's' ? side : other);
            // s and S make sure of a trailing slash, so "/usr" becomes "/usr/" and an empty
            // directory becomes "/"; p and P keep it as it is.
            if ((letter == L's' || letter == L'S') && (dir.empty() || dir.back() != L'/'))
                dir += L'/';
            m_pending += dir;
            break;
        }
        case L't': {
            ++i;
            m_result = kExpandPerFile;
            // t uses the caller's file in every mode, or an empty name when there is none; "tf"
            // adds the directory and "tx" drops the extension.
            std::wstring name = m_fileName ? *m_fileName : std::wstring();
            if (!Member(side, name)) return kExpandCancelled;
            if (i < t.size() && t[i] == L'f') {
                ++i;
                m_pending += JoinPath(Dir(side), name);
            } else if (i < t.size() && t[i] == L'x') {
                ++i;
                m_pending += SafeName(WithoutExtension(name));
            } else {
                m_pending += SafeName(name);
            }
            break;
        }
        case L'x':
            ++i;
            // e.g. "a.tar.gz" gives "a.tar".
            m_pending += SafeName(WithoutExtension(file));
            break;
        case L'i':
            ++i;
            if (!Ask(t, i)) return kExpandCancelled;
            if (m_mode == ExpandMode::PrePass) {
                // Expanded again later: the macro character in the answer
                // must come through that pass literally.
                m_out += EscapeMacroChar(QuoteForShell(m_pending), M);
                m_pending.clear();
            }
            break;
        case L'n':
            // n adds nothing.
            ++i;
            break;
        default:
            if (letter == M) {
                ++i;
                // The pending text is flushed first, so the single macro character stands outside
                // the quoted word; in PrePass "!!" was copied through and becomes one '!' in the
                // later pass.
                FlushPending();
                m_out += M;
                break;
            }
            // Any other letter: the file's name; the letter stays template text.
            if (!Member(side, file)) return kExpandCancelled;
            m_pending += SafeName(file);
            break;
        }
    }
    // Only one of the two can hold text here, so this order keeps the output in template order.
    FlushLiteral();
    FlushPending();
    return m_result;
}

} // namespace

std::wstring WithoutExtension(const std::wstring& name) {
    // ".bashrc" and "d/.x" stay as they are, "a.b/c" too because its dot comes before the slash,
    // and "x.tar.gz" gives "x.tar".
    const size_t dot = name.rfind(L'.');
    const size_t slash = name.rfind(L'/');
    if (dot == std::wstring::npos || dot == 0 || (slash != std::wstring::npos && dot < slash) ||
        (slash != std::wstring::npos && dot == slash + 1))
        return name;
    return name.substr(0, dot);
}

int ExpandTemplate(std::wstring& text, const std::wstring* fileName,
                   const TTemplateContext& context, ExpandMode mode) {
    std::wstring t = text;
    if (mode == ExpandMode::ForFile && t.find(context.macroChar) == std::wstring::npos) {
        if (!t.empty()) t += L' ';
        t += context.macroChar;
    }
    CExpander expander(context, fileName, mode, t.size());
    const int result = expander.Run(t);
    // On cancel text is left as it was; lists already written and entries already consumed are not
    // undone here.
    if (result != kExpandCancelled) text = expander.Output();
    return result;
}
