// The desktop commands: which graphical file manager and browser a desktop
// gets (programs found in a fake PATH of stub files), the quoting of names,
// and the launcher files.
#include "exec/desktop.h"
#include "exec/run_request.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Programs are looked up only in the stub directory, with no PATH appendix.
TDesktopSetting Desktop(const TTempDir& bin, const char* desktop, const char* kde = "") {
    TDesktopSetting s;
    s.currentDesktop = desktop;
    s.kdeSessionVersion = kde;
    const std::string path = bin.Path();
    s.find = [path](const std::string& name) { return FindProgram(name, path, ""); };
    return s;
}

struct TFileManagerCase {
    std::vector<const char*> installed;
    const char* desktop;
    const char* kde;
    std::wstring command; // "@" stands for the bin directory
};

// The desktop name picks its own file manager, without regard to case (xfce → thunar, MATE →
// caja). An empty name with KDE version "5" picks dolphin. Otherwise the first installed one from
// a fixed order is used: nautilus before dolphin, pcmanfm when GNOME's is missing. nautilus and
// caja get "--browser". Spaces are escaped, "&" ends the command, and nothing installed gives "".
TEST(DesktopTest, FileManagerFollowsTheDesktopNameThenAnyInstalledOne) {
    const TFileManagerCase cases[] = {
        {{"nautilus", "thunar"}, "xfce", "", L"@/thunar /home/a\\ b&"},
        {{"nautilus"}, "xfce", "", L"@/nautilus --browser /home/a\\ b&"},
        {{"nautilus", "dolphin"}, "", "5", L"@/dolphin /home/a\\ b&"},
        {{"nautilus", "dolphin"}, "", "", L"@/nautilus --browser /home/a\\ b&"},
        {{"pcmanfm", "caja"}, "MATE", "", L"@/caja --browser /home/a\\ b&"},
        {{"pcmanfm"}, "GNOME", "", L"@/pcmanfm /home/a\\ b&"},
        {{}, "GNOME", "", L""},
    };
    for (const TFileManagerCase& c : cases) {
        TTempDir bin;
        for (const char* p : c.installed)
            bin.Write(p, "#!/bin/sh\n", 0755);
        std::wstring expected = c.command;
        if (const size_t at = expected.find(L'@'); at != std::wstring::npos)
            expected.replace(at, 1, std::wstring(bin.Path().begin(), bin.Path().end()));
        EXPECT_EQ(GuiFileManagerCommand(L"/home/a b", Desktop(bin, c.desktop, c.kde)), expected)
            << c.desktop << " with " << c.installed.size() << " programs";
    }
}

// Every shell-special character, space included, gets a backslash, so the whole name stays one
// literal argument.
TEST(DesktopTest, NoDirectoryNameChangesTheCommand) {
    TTempDir bin;
    bin.Write("thunar", "", 0755);
    const std::wstring command =
        GuiFileManagerCommand(L"/t/x; rm -rf ~ $(id) `id` & y", Desktop(bin, "XFCE"));
    const std::wstring expected =
        std::wstring(bin.Path().begin(), bin.Path().end()) +
        L"/thunar /t/x\\;\\ rm\\ -rf\\ \\~\\ \\$\\(id\\)\\ \\`id\\`\\ \\&\\ y&";
    EXPECT_EQ(command, expected);
}

// With no browser the command is empty. With epiphany and firefox both present, firefox is chosen.
TEST(DesktopTest, ManualGoesToTheFirstBrowserFound) {
    TTempDir bin;
    EXPECT_EQ(ManualCommand(L"file:///m/index.html", Desktop(bin, "").find), L"");
    bin.Write("epiphany", "", 0755);
    bin.Write("firefox", "", 0755);
    const std::wstring dir(bin.Path().begin(), bin.Path().end());
    EXPECT_EQ(ManualCommand(L"file:///m/index.html", Desktop(bin, "").find),
              dir + L"/firefox file:///m/index.html&");
    EXPECT_NE(ManualAddress().find(L"/share/doc/oxnav/manual/index.html"), std::wstring::npos);
}

// The last extension is dropped, the first letter is upper-cased and the rest lower-cased
// ("my.Script.SH" → "My.script", É included). A name starting with a dot gives an empty title.
TEST(DesktopTest, DefaultTitles) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"archive.tar.gz", L"Archive.tar"},
        {L"README", L"Readme"},
        {L"my.Script.SH", L"My.script"},
        {L".hidden", L""},
        {L"élan.txt", L"Élan"},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(DefaultLauncherTitle(name), title);
}

// With both flags false, Exec opens the quoted file with xdg-open. With both true, Exec holds the
// quoted path alone and Terminal is true. Inside the quotes `"`, `$` and a backslash get a
// backslash and then every backslash is doubled, giving `\\"`, `\\$`, `\\\\`, while `%` becomes
// `%%`.
TEST(DesktopTest, LauncherFilesHoldTheCommandQuotedForTheLauncherFormat) {
    EXPECT_EQ(LauncherText(L"Report", L"/home/u/my report.pdf", false, false),
              "#!/usr/bin/env xdg-open\n\n[Desktop Entry]\nVersion=1.0\nEncoding=UTF-8\n"
              "Name=Report\nExec=xdg-open \"/home/u/my report.pdf\"\nTerminal=false\n"
              "Type=Application\n");
    // Quotes, dollars, backslashes and percent signs stay the file's own;
    // a line break in a name cannot add a line to the launcher.
    EXPECT_EQ(LauncherText(L"Run\nType=Link", L"/b/a\"$x\\%y", true, true),
              "#!/usr/bin/env xdg-open\n\n[Desktop Entry]\nVersion=1.0\nEncoding=UTF-8\n"
              "Name=Run Type=Link\nExec=\"/b/a\\\\\"\\\\$x\\\\\\\\%%y\"\nTerminal=true\n"
              "Type=Application\n");
    // Slashes in the name become "-" and the file goes under the home's Desktop directory; a
    // trailing slash on the home is not doubled. A name of ".." becomes "-".
    EXPECT_EQ(LauncherPath("/home/u", L"../../x/y"), "/home/u/Desktop/..-..-x-y.desktop");
    EXPECT_EQ(LauncherPath("/home/u/", L".."), "/home/u/Desktop/-.desktop");
}

// An existing 500-byte launcher is cut to the new text. A new one gets mode 0755 under umask 022.
// Without a Desktop directory nothing is created and false is returned.
TEST(DesktopTest, LauncherIsCreatedExecutableAndReplacedWhole) {
    TTempDir home;
    home.MakeDir("Desktop");
    const std::string path = LauncherPath(home.Path(), L"Tool");
    home.Write("Desktop/Tool.desktop", std::string(500, 'x'), 0600);
    ASSERT_TRUE(WriteLauncher(path, "short\n"));
    EXPECT_EQ(home.Read("Desktop/Tool.desktop"), "short\n");
    const std::string fresh = LauncherPath(home.Path(), L"New");
    const mode_t old = umask(022);
    ASSERT_TRUE(WriteLauncher(fresh, "n\n"));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755U);
    // No Desktop directory: nothing is made and the failure is reported.
    TTempDir bare;
    EXPECT_FALSE(WriteLauncher(LauncherPath(bare.Path(), L"X"), "x"));
    EXPECT_TRUE(bare.List().empty());
}

} // namespace
