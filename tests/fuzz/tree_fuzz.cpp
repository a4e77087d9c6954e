// The tree data file ("oxtree.dat"): loaded from any bytes into a tree that
// can be flattened, searched and saved; saving, loading and saving again
// gives the same bytes.
#include "fuzz_support.h"
#include "panels/tree_file.h"
#include "panels/tree_view.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTree tree(TTreeKey{});
    std::FILE* in = OpenInput(data, size);
    LoadTreeFrom(tree, in);
    if (in) std::fclose(in);
    if (!tree.Root()) std::abort();
    (void)FlattenTree(tree.Root());
    (void)FindTreeNodeByPrefix(tree.Root(), tree.Root(), Westring(L"a"));

    const std::string path = FuzzScratchDirectory() + "/oxtree.dat";
    if (SaveTree(tree, Estring(path.c_str())) != 0) std::abort();
    const std::string first = ReadScratchFile(path);
    CTree reloaded(TTreeKey{});
    LoadTree(reloaded, Estring(path.c_str()));
    if (SaveTree(reloaded, Estring(path.c_str())) != 0) std::abort();
    if (ReadScratchFile(path) != first) std::abort();
    return 0;
}
