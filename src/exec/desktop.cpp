/*
 * Builds the shell command lines that open a directory in a graphical file manager or the manual
 * in a browser, and builds and writes desktop launcher files, without starting any process itself.
 * DesktopFromEnvironment collects the desktop name variables and a program finder.
 * GuiFileManagerCommand and ManualCommand use that finder to take the first installed program from
 * fixed tables and return a quoted background command, or an empty string when nothing is found.
 * For launchers, DefaultLauncherTitle suggests a title, LauncherText produces the file's text,
 * LauncherPath places it under the home's Desktop directory, and WriteLauncher puts it on disk.
 */
#include "exec/desktop.h"

#include "exec/run_request.h"
#include "exec/shell_quote.h"
#include "foundation/case_table.h"
#include "foundation/options.h"
#include "foundation/text_convert.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#ifndef OX_INSTALL_PREFIX
#define OX_INSTALL_PREFIX "/usr/local"
#endif

namespace {

// One candidate file manager: the program the finder looks up, an argument pattern where each '!'
// stands for the quoted directory, and the desktop name it belongs to, compared without regard to
// letter case.
struct TFileManagerRow {
    const char* program;
    const wchar_t* arguments;
    const char* desktop;
};

// Order matters: within a pass the first row whose program is found wins, so GNOME and Unity both
// get nautilus, and with no matching desktop nautilus is tried first.
constexpr TFileManagerRow kFileManagers[] = {
    {"nautilus", L"--browser !", "GNOME"},
    {"nautilus", L"--browser !", "Unity"},
    {"caja", L"--browser !", "mate"},
    {"dolphin", L"!", "KDE"},
    {"thunar", L"!", "XFCE"},
    {"pcmanfm", L"!", "LXDE"},
};

// The browsers, then the desktop's opener as the last resort.
constexpr const char* kBrowsers[] = {"x-www-browser", "firefox", "mozilla-firefox", "epiphany",
                                     "xdg-open"};

// An unset variable and an empty one both give "", so callers cannot tell them apart.
std::string Getenv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A launcher's Exec argument: in double quotes with '"', '`', '$' and '\'
// escaped, '%' doubled (field codes), then the string value's own escaping
// of the backslash. A shell-style backslash before a blank is not part of
// the launcher format and desktops would pass it on literally.
std::wstring ExecArgument(const std::wstring& text) {
    // First pass, traced: a"b% becomes "a\"b%%" (quoted, the quote escaped, the percent doubled).
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'`' || c == L'$' || c == L'\\') quoted += L'\\';
        if (c == L'%') quoted += L'%';
        quoted += c;
    }
    quoted += L'"';
    // Second pass doubles every backslash, including those just added: "a\"b%%" becomes "a\\"b%%",
    // and a literal backslash in the path ends up as four.
    std::wstring value;
    for (wchar_t c : quoted) {
        if (c == L'\\') value += L'\\';
        value += c;
    }
    return value;
}

// A value on one line: line breaks and other controls become blanks.
std::wstring OneLine(const std::wstring& text) {
    // Only codes below 0x20 and DEL are replaced, each by one blank, so the length stays the same.
    std::wstring out = text;
    for (wchar_t& c : out)
        if (c < 0x20 || c == 0x7F) c = L' ';
    return out;
}

} // namespace

TDesktopSetting DesktopFromEnvironment() {
    TDesktopSetting s;
    s.currentDesktop = Getenv("XDG_CURRENT_DESKTOP");
    s.kdeSessionVersion = Getenv("KDE_SESSION_VERSION");
    // PATH and Options().PathAppend are read at each call, not when the setting is made, so later
    // changes to either are seen.
    s.find = [](const std::string& name) {
        const Estring& append = Options().PathAppend;
        return FindProgram(name, Getenv("PATH"),
                           std::string(append.Text(), static_cast<size_t>(append.Length())));
    };
    return s;
}

std::wstring GuiFileManagerCommand(const std::wstring& directory, const TDesktopSetting& setting) {
    std::string desktop = setting.currentDesktop;
    // KDE_SESSION_VERSION counts only when XDG_CURRENT_DESKTOP is empty or unset.
    if (desktop.empty() && !setting.kdeSessionVersion.empty()) desktop = "KDE";
    // Pass 0 tries only the rows of the named desktop and pass 1 tries every row in table order;
    // with no name pass 0 is skipped. Example: "xfce" matches the "XFCE" row, and if thunar is not
    // installed pass 1 returns the first of nautilus, caja and the rest that is.
    for (int pass = desktop.empty() ? 1 : 0; pass < 2; ++pass) {
        for (const TFileManagerRow& row : kFileManagers) {
            if (pass == 0 && strcasecmp(row.desktop, desktop.c_str()) != 0) continue;
            // A null finder finds nothing, so every row is skipped and the result is empty.
            const std::string program = setting.find ? setting.find(row.program) : std::string();
            if (program.empty()) continue;
            std::wstring arguments;
            // Each '!' expands to the shell-quoted directory; the rest is copied as written, so
            // "--browser !" keeps its flag.
            for (const wchar_t* p = row.arguments; *p; ++p) {
                if (*p == L'!')
                    arguments += QuoteForShell(directory);
                else
                    arguments += *p;
            }
            // The finder's UTF-8 path is converted and quoted too; the trailing '&' runs the
            // command in the background.
            return QuoteForShell(Utf8ToWide(program)) + L" " + arguments + L"&";
        }
    }
    return {};
}

std::wstring ManualCommand(const std::wstring& address, const TProgramFinder& find) {
    // The first browser found wins; xdg-open, last, is used only when none of the others is
    // installed.
    for (const char* browser : kBrowsers) {
        const std::string program = find ? find(browser) : std::string();
        if (!program.empty())
            return QuoteForShell(Utf8ToWide(program)) + L" " + QuoteForShell(address) + L"&";
    }
    return {};
}

std::wstring ManualAddress() {
    return Utf8ToWide(std::string("file://") + OX_INSTALL_PREFIX +
                      "/share/doc/oxnav/manual/index.html");
}

std::wstring DefaultLauncherTitle(const std::wstring& name) {
    std::wstring title = name;
    // Only the last extension is cut: "archive.tar.gz" gives "archive.tar". A name such as
    // ".profile" loses everything and gives an empty title.
    const size_t dot = title.rfind(L'.');
    if (dot != std::wstring::npos) title.erase(dot);
    for (wchar_t& c : title)
        c = CaseLower(c);
    if (!title.empty()) title[0] = CaseUpper(title[0]);
    return title;
}

std::string LauncherText(const std::wstring& title, const std::wstring& path, bool executable,
                         bool terminal) {
    // The first line lets the launcher be run as a program through xdg-open.
    std::wstring text = L"#!/usr/bin/env xdg-open\n\n";
    text += L"[Desktop Entry]\n";
    text += L"Version=1.0\n";
    text += L"Encoding=UTF-8\n";
    text += L"Name=" + OneLine(title) + L"\n";
    // A file that is not executable is opened with xdg-open; an executable one is run directly.
    text += L"Exec=" + std::wstring(executable ? L"" : L"xdg-open ") + ExecArgument(OneLine(path)) +
            L"\n";
    text += std::wstring(L"Terminal=") + (terminal ? L"true" : L"false") + L"\n";
    text += L"Type=Application\n";
    return WideToUtf8(text);
}

std::string LauncherPath(const std::string& home, const std::wstring& title) {
    // A '/' would make the title a subdirectory: "a/b" gives ".../Desktop/a-b.desktop". The titles
    // "." and ".." become "-".
    std::wstring name = OneLine(title);
    for (wchar_t& c : name)
        if (c == L'/') c = L'-';
    if (name == L"." || name == L"..") name = L"-";
    std::string path = home;
    // A slash is added only when home lacks one, so "/home/u" and "/home/u/" give the same path;
    // an empty home gives "/Desktop/...".
    if (path.empty() || path.back() != '/') path += '/';
    return path + "Desktop/" + WideToUtf8(name) + ".desktop";
}

bool WriteLauncher(const std::string& path, const std::string& text) {
    // O_TRUNC replaces an existing launcher with the same title, and the 0775 mode makes the
    // launcher executable.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0775);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    // write may take only part of the text, so the loop resumes at done. EINTR is retried; a zero
    // write or any other error stops the loop with false.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // A failing close also makes the result false.
    if (close(fd) != 0) ok = false;
    return ok;
}
