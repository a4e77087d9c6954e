// The desktop around the program: the graphical file manager for a
// directory (chosen by the desktop's name, then any that is installed), the
// browser for the manual, and launcher files ("<title>.desktop" under
// ~/Desktop) for files. Only command lines and file texts are built here;
// every name that reaches a command is quoted, so no file or directory name
// changes what runs.
#pragma once

#include <functional>
#include <string>

// Looks a program up (PATH, PathAppend); empty when not found.
using TProgramFinder = std::function<std::string(const std::string& name)>;

struct TDesktopSetting {
    std::string currentDesktop;    // $XDG_CURRENT_DESKTOP
    std::string kdeSessionVersion; // $KDE_SESSION_VERSION
    TProgramFinder find;
};

// The desktop of the process's environment, programs found along PATH.
TDesktopSetting DesktopFromEnvironment();

// The background command opening the directory in the graphical file
// manager ("/usr/bin/thunar /a\ b&"); empty when none is installed.
std::wstring GuiFileManagerCommand(const std::wstring& directory, const TDesktopSetting& setting);

// The background command showing the manual in a browser; empty when none.
std::wstring ManualCommand(const std::wstring& address, const TProgramFinder& find);
// "file://" and the installed manual's index.
std::wstring ManualAddress();

// "archive.tar.gz" -> "Archive.tar".
std::wstring DefaultLauncherTitle(const std::wstring& name);
// The launcher's text for the file at an absolute path.
std::string LauncherText(const std::wstring& title, const std::wstring& path, bool executable,
                         bool terminal);
// $HOME/Desktop/<title>.desktop ("/" in a title is written as "-").
std::string LauncherPath(const std::string& home, const std::wstring& title);
// Creates (0775 before the umask) or truncates the launcher and writes it;
// false when it cannot be written.
[[nodiscard]] bool WriteLauncher(const std::string& path, const std::string& text);
