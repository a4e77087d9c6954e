/*
 * Turns a list of target paths and a typed destination into symbolic links. MakeLinks makes the
 * destination absolute against baseDirectory and checks whether it is a directory, then picks each
 * link's path and calls MakeOneLink for it. MakeOneLink gets the link text from LinkTextFor and
 * runs the Symlink call inside RetryLoop. For relative links, LinkTextFor resolves both
 * directories with realpath before passing them to RelativeLinkTarget.
 */
#include "fileops/symlink_make.h"

#include "fileops/symlink_target.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// "a" gives ".", "/a" gives "/", and "/a/b" gives "/a".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "/a/b" gives "b"; a path without a slash comes back whole.
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory with its links resolved when it exists, else as written.
std::string Physical(const std::string& directory) {
    // realpath with a null buffer returns memory from malloc, which is released by free; it fails
    // with null when the directory does not exist, and the text is then used as written.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(directory.c_str(), nullptr),
                                                     std::free);
    return real ? std::string(real.get()) : directory;
}

// A path that begins with '/' is used as it is; anything else, the empty path included, is joined
// onto base.
std::string Absolute(const std::string& path, const std::string& base) {
    if (!path.empty() && path[0] == '/') return path;
    return JoinName(base, path);
}

} // namespace

std::string LinkTextFor(const std::string& linkPath, const std::string& target, LinkTarget kind) {
    if (kind == LinkTarget::Absolute) return target;
    // The target's own name stays as it is: a link to a link stays one.
    const std::string targetPath = JoinName(Physical(DirectoryOf(target)), NameOf(target));
    // Link /a/b/l to target /a/x/t, with no links in the way: RelativeLinkTarget("/a/b", "/a/x/t")
    // gives "../x/t".
    return RelativeLinkTarget(Physical(DirectoryOf(linkPath)), targetPath);
}

int MakeOneLink(IFileChanges& fs, IChangeUi& ui, const std::string& linkPath,
                const std::string& target, LinkTarget kind) {
    const std::string text = LinkTextFor(linkPath, target, kind);
    const int r = RetryLoop(
        ui, [&] { return fs.Symlink(text, linkPath); }, linkPath + " -> " + text);
    // Only a negative RetryLoop result, a cancel, counts as 0; a link that was made or skipped
    // counts as 1.
    return r < 0 ? 0 : 1;
}

bool MakeLinks(IFileChanges& fs, IChangeUi& ui, const std::vector<std::string>& targets,
               const std::string& destination, const std::string& baseDirectory, LinkTarget kind,
               LinkPlacement placement) {
    // With no targets nothing is shown, and the result is false.
    if (targets.empty()) return false;
    const std::string where = Absolute(destination, baseDirectory);
    struct stat st {};
    // A failed Stat is treated the same as a destination that is not a directory.
    const bool isDirectory = fs.Stat(where, st) == 0 && S_ISDIR(st.st_mode);
    // Several targets, or IntoDirectory placement, need an existing directory; otherwise the
    // message is shown and no link is made.
    if ((placement == LinkPlacement::IntoDirectory || targets.size() > 1) && !isDirectory) {
        ui.Tell(kLinkNeedsDirectory, ShownName(where));
        return false;
    }
    for (const std::string& target : targets) {
        // Into a directory, each link takes its target's name; otherwise the destination itself is
        // the single link's path.
        const std::string link = isDirectory ? JoinName(where, NameOf(target)) : where;
        // The first cancel stops the loop, and the call still returns true because the work did
        // start.
        if (MakeOneLink(fs, ui, link, target, kind) == 0) break;
    }
    return true;
}
