/*
 * Does path arithmetic on "/"-separated paths inside a listing source, and follows a source's
 * exits out to the nearest local directory.
 */
#include "panels/location.h"

#include "foundation/path_compare.h"

#include <cwchar>
#include <vector>

Westring NormalPath(const Westring& path) {
    std::vector<Westring> parts;
    Westring part;
    const int n = path.Length();
    // A virtual slash after the last character flushes the final component. Example: "a//b/./../c"
    // keeps a and b, skips the empty part and ".", ".." removes b, and c is added, giving "/a/c".
    for (int i = 0; i <= n; ++i) {
        const wchar_t c = i < n ? path.At(i) : L'/';
        if (c != L'/') {
            part += c;
            continue;
        }
        if (part.IsEmpty() || std::wcscmp(part.Text(), L".") == 0) {
        } else if (std::wcscmp(part.Text(), L"..") == 0) {
            // ".." at the top has nothing to remove, so "/.." normalises to "/".
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
        part.Clear();
    }
    Westring out;
    for (const Westring& p : parts) {
        out += L'/';
        out += p;
    }
    return out.IsEmpty() ? Westring(L"/") : out;
}

Westring ParentPath(const Westring& path) {
    const Westring clean = NormalPath(path);
    const int slash = clean.FindLast(L'/');
    // "/a/b" gives "/a", while "/a" has its slash at 0 and gives "/".
    return slash <= 0 ? Westring(L"/") : clean.Left(slash);
}

Westring ChildPath(const Westring& directory, const wchar_t* name) {
    // Strips trailing slashes and then adds one, so the name follows a single slash whether or not
    // directory ends in one.
    return PathWithoutTrailingSlash(directory).WithTrailingSlash() + name;
}

bool IsLocal(const TLocation& location) {
    return location.source && location.source->Kind() == SourceKind::LocalDirectory;
}

bool SameLocation(const TLocation& a, const TLocation& b) {
    return a.source == b.source && PathsEqual(a.path, b.path);
}

Westring NearestLocalDirectory(const TLocation& location) {
    TLocation here = location;
    // Sources lead out in a chain (an archive inside an archive); a chain
    // longer than this is a loop.
    for (int step = 0; step < 64 && here.source; ++step) {
        if (IsLocal(here)) return here.path;
        TSourceExit exit;
        if (!here.source->Outside(exit)) break;
        here = exit.location;
    }
    return Westring();
}
