// Reading and writing the tree data file.
#include "panels/tree_file.h"

#include "foundation/options.h"
#include "foundation/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileCloser {
    void operator()(FILE* f) const noexcept { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

Estring HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// One record: false at the end of the readable part.
bool ReadRecord(FILE* f, int& depth, Estring& name) {
    const int first = std::getc(f);
    if (first == EOF || first < '0' || first - '0' > kTreeMaxDepth) return false;
    depth = first - '0';
    name.Clear();
    for (;;) {
        const int c = std::getc(f);
        if (c == EOF) return false;
        if (c == '\n') return true;
        if (name.Length() >= kTreeMaxNameBytes) return false;
        name.Append(static_cast<char>(c));
    }
}

// Whether a name can be written as a record: the reader takes it back
// exactly (no line feed, no NUL, not over the length limit).
bool Storable(const Estring& utf8) {
    return utf8.Length() <= kTreeMaxNameBytes && utf8.Find('\n') < 0 &&
           static_cast<int>(std::strlen(utf8.Text())) == utf8.Length();
}

// A record's name as the tree keeps it; false when it could not be written
// back as it is (undecodable bytes grow when written as UTF-8): a node the
// writer would drop ends reading here, so loading and saving agree.
bool DecodeName(const Estring& bytes, Westring& name) {
    name.FromUtf8(bytes);
    return Storable(name.ToUtf8());
}

TTreeNode* ReadNodes(FILE* f, wchar_t drive, bool expandAll) {
    int depth = 0;
    Estring bytes;
    if (!ReadRecord(f, depth, bytes) || depth != 0) return nullptr;
    auto* root = new TTreeNode;
    if (!DecodeName(bytes, root->name)) {
        delete root;
        return nullptr;
    }
    root->name.SetAt(0, drive);
    root->expanded = 1;
    TTreeNode* prev = root;
    while (ReadRecord(f, depth, bytes)) {
        // A node hangs below, beside or after an ancestor of the previous
        // record; anything else (a skipped level, a second root) is damage.
        TTreeNode* parent;
        TTreeNode* sibling = nullptr;
        if (depth == prev->depth + 1) {
            parent = prev;
        } else if (depth <= prev->depth && depth > 0) {
            sibling = prev;
            while (sibling->depth > depth)
                sibling = sibling->parent;
            parent = sibling->parent;
        } else {
            break;
        }
        Westring name;
        if (!DecodeName(bytes, name) || name.IsEmpty()) break;
        auto* node = new TTreeNode;
        node->name = std::move(name);
        node->parent = parent;
        node->depth = static_cast<int8_t>(depth);
        node->expanded = (expandAll || depth < 1) ? 1 : 0;
        if (sibling)
            sibling->next = node;
        else
            parent->firstChild = node;
        prev = node;
    }
    return root;
}

int WriteRecords(CReplaceFile& out, const TTreeNode* root) {
    for (const TTreeNode* n = root; n;) {
        const Estring name = n->name.ToUtf8();
        // A name the reader would reject would cut off everything after it.
        if (!Storable(name) || (n->parent && name.IsEmpty())) {
            n = NextTreeNode(n, true);
            continue;
        }
        const char depth = static_cast<char>('0' + n->depth);
        if (out.Write(&depth, 1) != 0 ||
            out.Write(name.Text(), static_cast<size_t>(name.Length())) != 0 ||
            out.Write("\n", 1) != 0)
            return out.Error();
        n = NextTreeNode(n);
    }
    return 0;
}

} // namespace

Estring TreeDataPath() {
    const Westring& dir = Options().TreeDir;
    if (!dir.IsEmpty()) return dir.ToUtf8().WithTrailingSlash() + "ox2tree.dat";
    const Estring oxl = HomeDirectory().WithTrailingSlash() + ".oxl";
    ::mkdir(oxl.Text(), 0700); // EEXIST is the usual case
    return oxl + "/oxtree.dat";
}

void LoadTree(CTree& tree, const Estring& path, const TTreeSettings& settings) {
    FilePtr f(std::fopen(path.Text(), "rb"));
    LoadTreeFrom(tree, f.get(), settings);
}

void LoadTreeFrom(CTree& tree, std::FILE* file, const TTreeSettings& settings) {
    tree.Reset();
    tree.loaded = true;
    tree.modified = false;
    if (!file) return;
    unsigned char head[4];
    if (std::fread(head, 1, 4, file) != 4) return;
    const uint32_t volume = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                            uint32_t(head[3]) << 24;
    if (volume != tree.Key().volume) return;
    if (TTreeNode* root = ReadNodes(file, tree.Key().drive, settings.expandAll))
        tree.ReplaceRoot(root);
}

int SaveTree(CTree& tree, const Estring& path) {
    if (!tree.loaded || tree.temporary) return 0;
    const int error = ReplaceFile(path, [&tree](CReplaceFile& out) {
        const uint32_t v = tree.Key().volume;
        const unsigned char head[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        if (out.Write(head, sizeof head) != 0) return out.Error();
        return WriteRecords(out, tree.Root());
    });
    if (error != 0) return error;
    tree.loaded = true;
    tree.modified = false;
    return 0;
}
