// Copy and move of each kind of item onto each kind of destination, with
// the user's answer, checked by what is on disk afterwards.
#include "engine_fixture.h"

#include <cerrno>

namespace {

// Name maps each kind to the entry of that name that the test builds under src: f, t, l and p.
enum class Src { File, Tree, Link, Fifo };
// Absent leaves dst/<name> missing. File puts an "old" file there, Dir puts a directory holding
// "other", and SameThroughLink names the source itself through the alias link to src.
enum class Dst { Absent, File, Dir, SameThroughLink };

// In snapshots, "d" marks a directory, "f:" is followed by file contents, "l:" by a link target,
// and "p" marks a FIFO. answers are key codes, with 27 as Esc. flags go straight to CopyFile or
// MoveFile, and crossDevice adds an EXDEV fault on rename.
struct TCase {
    const char* title;
    Operation op;
    Src src;
    Dst dst;
    std::vector<int> answers;
    std::vector<std::string> questions;       // texts only (before the '|')
    int sign;                                 // expected result: 0, 1 (skipped), -1 (cancel)
    std::map<std::string, std::string> after; // snapshot of src/ and dst/ afterwards
    unsigned flags = 0;
    OverwriteMode mode = OverwriteMode::Ask;
    bool crossDevice = false;
};

const char* Name(Src s) {
    switch (s) {
    case Src::File:
        return "f";
    case Src::Tree:
        return "t";
    case Src::Link:
        return "l";
    case Src::Fifo:
        return "p";
    }
    // This return covers values outside the four enumerators.
    return "";
}

// The sources, always there before the operation.
const std::map<std::string, std::string> kSources = {
    {"src", "d"},       {"src/f", "f:new"},     {"src/t", "d"},   {"src/t/a", "f:A"},
    {"src/t/sub", "d"}, {"src/t/sub/b", "f:B"}, {"src/l", "l:f"}, {"src/p", "p"},
};

// Removal comes first and then the additions, so a key in both lists ends up with the added value.
std::map<std::string, std::string> With(std::map<std::string, std::string> base,
                                        const std::map<std::string, std::string>& add,
                                        const std::vector<std::string>& remove = {}) {
    for (const auto& r : remove)
        base.erase(r);
    for (const auto& [k, v] : add)
        base[k] = v;
    return base;
}

// kTreeCopy is what dst/t holds after a whole tree copy, and kTreeSource lists the src entries a
// tree move takes away.
const std::map<std::string, std::string> kTreeCopy = {
    {"dst/t", "d"}, {"dst/t/a", "f:A"}, {"dst/t/sub", "d"}, {"dst/t/sub/b", "f:B"}};
const std::vector<std::string> kTreeSource = {"src/t", "src/t/a", "src/t/sub", "src/t/sub/b"};

std::vector<TCase> Cases() {
    const auto S = kSources;
    const std::map<std::string, std::string> dstDir = {{"dst", "d"}};
    // dst always exists because the test creates it. For example,
    // both({{"dst/f","f:new"}},{"src/f"}) gives kSources without src/f, plus dst and dst/f.
    auto both = [&](std::map<std::string, std::string> add, std::vector<std::string> remove = {}) {
        add["dst"] = "d";
        return With(S, add, remove);
    };
    const std::string exists = "File already exists, Overwrite?";
    return {
        {"copy file to a new name",
         Operation::Copy,
         Src::File,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/f", "f:new"}})},
        {"copy file over a file, OK",
         Operation::Copy,
         Src::File,
         Dst::File,
         {'y'},
         {exists},
         0,
         both({{"dst/f", "f:new"}})},
        {"copy file over a file, Skip",
         Operation::Copy,
         Src::File,
         Dst::File,
         {'s'},
         {exists},
         1,
         both({{"dst/f", "f:old"}})},
        {"copy file over a file, Esc",
         Operation::Copy,
         Src::File,
         Dst::File,
         {27},
         {exists},
         -1,
         both({{"dst/f", "f:old"}})},
        {"copy file over a file, mode Always asks nothing",
         Operation::Copy,
         Src::File,
         Dst::File,
         {},
         {},
         0,
         both({{"dst/f", "f:new"}}),
         0,
         OverwriteMode::Always},
        {"copy file over a file, mode Never skips",
         Operation::Copy,
         Src::File,
         Dst::File,
         {},
         {},
         1,
         both({{"dst/f", "f:old"}}),
         0,
         OverwriteMode::Never},
        {"copy file over a newer file, All Older skips it",
         Operation::Copy,
         Src::File,
         Dst::File,
         {'d'},
         {exists},
         0,
         both({{"dst/f", "f:old"}})},
        {"copy file onto a directory of that name",
         Operation::Copy,
         Src::File,
         Dst::Dir,
         {'s'},
         {"File exists"},
         1,
         both({{"dst/f", "d"}, {"dst/f/other", "f:o"}})},
        {"copy file onto itself through a link",
         Operation::Copy,
         Src::File,
         Dst::SameThroughLink,
         {'y'},
         {"File cannot overwrite itself"},
         1,
         both({})},
        {"copy tree to a new name",
         Operation::Copy,
         Src::Tree,
         Dst::Absent,
         {},
         {},
         0,
         both(kTreeCopy)},
        {"copy tree into an existing directory, merge",
         Operation::Copy,
         Src::Tree,
         Dst::Dir,
         {'y'},
         {"Directory already exists, merge with source?"},
         0,
         both(With(kTreeCopy, {{"dst/t/other", "f:o"}}))},
        {"copy tree into an existing directory, Skip",
         Operation::Copy,
         Src::Tree,
         Dst::Dir,
         {'s'},
         {"Directory already exists, merge with source?"},
         1,
         both({{"dst/t", "d"}, {"dst/t/other", "f:o"}})},
        {"copy tree over a file, OK replaces it",
         Operation::Copy,
         Src::Tree,
         Dst::File,
         {'y'},
         {exists},
         0,
         both(kTreeCopy)},
        {"copy tree into itself through a link",
         Operation::Copy,
         Src::Tree,
         Dst::SameThroughLink,
         {'y'},
         {"Directory cannot be copied into itself"},
         -1,
         both({})},
        {"copy link as a link",
         Operation::Copy,
         Src::Link,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/l", "l:f"}})},
        {"copy link dereferenced",
         Operation::Copy,
         Src::Link,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/l", "f:new"}}),
         kCopyDereference},
        {"copy link over a file",
         Operation::Copy,
         Src::Link,
         Dst::File,
         {'y'},
         {exists},
         0,
         both({{"dst/l", "l:f"}})},
        {"copy FIFO makes a FIFO",
         Operation::Copy,
         Src::Fifo,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/p", "p"}})},
        {"move file",
         Operation::Move,
         Src::File,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/f", "f:new"}}, {"src/f"})},
        {"move file over a file, OK",
         Operation::Move,
         Src::File,
         Dst::File,
         {'y'},
         {exists},
         0,
         both({{"dst/f", "f:new"}}, {"src/f"})},
        {"move file over a file, Skip",
         Operation::Move,
         Src::File,
         Dst::File,
         {'s'},
         {exists},
         1,
         both({{"dst/f", "f:old"}})},
        {"move file onto itself through a link",
         Operation::Move,
         Src::File,
         Dst::SameThroughLink,
         {'y'},
         {"File cannot overwrite itself"},
         1,
         both({})},
        {"move tree merges into an existing directory",
         Operation::Move,
         Src::Tree,
         Dst::Dir,
         {},
         {},
         0,
         both(With(kTreeCopy, {{"dst/t/other", "f:o"}}), kTreeSource)},
        {"move tree onto itself through a link",
         Operation::Move,
         Src::Tree,
         Dst::SameThroughLink,
         {'y'},
         {"File cannot overwrite itself"},
         1,
         both({})},
        {"move link",
         Operation::Move,
         Src::Link,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/l", "l:f"}}, {"src/l"})},
        {"move FIFO",
         Operation::Move,
         Src::Fifo,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/p", "p"}}, {"src/p"})},
        {"move file across file systems",
         Operation::Move,
         Src::File,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/f", "f:new"}}, {"src/f"}),
         0,
         OverwriteMode::Ask,
         true},
        {"move tree across file systems",
         Operation::Move,
         Src::Tree,
         Dst::Absent,
         {},
         {},
         0,
         both(kTreeCopy, kTreeSource),
         0,
         OverwriteMode::Ask,
         true},
        {"move tree across file systems into a directory merges after asking",
         Operation::Move,
         Src::Tree,
         Dst::Dir,
         {'y'},
         {"Directory already exists, merge with source?"},
         0,
         both(With(kTreeCopy, {{"dst/t/other", "f:o"}}), kTreeSource),
         0,
         OverwriteMode::Ask,
         true},
        {"move FIFO across file systems",
         Operation::Move,
         Src::Fifo,
         Dst::Absent,
         {},
         {},
         0,
         both({{"dst/p", "p"}}, {"src/p"}),
         0,
         OverwriteMode::Ask,
         true},
    };
}

// GoogleTest prints a failing parameter with this, so the case title is shown in place of raw
// bytes.
void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.title;
}

class CopyMoveTable : public EngineTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(CopyMoveTable, LeavesExactlyThisOnDisk) {
    const TCase& c = GetParam();
    tree.Dir("src");
    tree.Dir("dst");
    // src/f is at 2000000000 and an "old" destination file at 2100000000, so the destination is
    // newer. This is why the All Older answer leaves "f:old".
    tree.File("src/f", "new", 2000000000);
    tree.Dir("src/t");
    tree.File("src/t/a", "A");
    tree.Dir("src/t/sub");
    tree.File("src/t/sub/b", "B");
    tree.Link("src/l", "f");
    tree.Fifo("src/p");
    // alias/<name> reaches the same entry as src/<name> by another path. It is erased from the
    // snapshot before the comparison.
    tree.Link("alias", "src");
    const std::string name = Name(c.src);
    std::string dst = tree.Path("dst/" + name);
    switch (c.dst) {
    case Dst::Absent:
        break;
    case Dst::File:
        tree.File("dst/" + name, "old", 2100000000);
        break;
    case Dst::Dir:
        tree.Dir("dst/" + name);
        tree.File("dst/" + name + "/other", "o");
        break;
    case Dst::SameThroughLink:
        dst = tree.Path("alias/" + name);
        break;
    }
    // The rename fault on paths from src stands in for a move across file systems.
    if (c.crossDevice) fs.faults.push_back({FsCall::Rename, tree.Path("src/"), EXDEV});
    ctx.state.overwrite = c.mode;
    ui.answers.assign(c.answers.begin(), c.answers.end());

    const std::string src = tree.Path("src/" + name);
    const int rc = c.op == Operation::Copy ? engine.CopyFile(src, dst, 1, 1, c.flags)
                                           : engine.MoveFile(src, dst, 1, 1, c.flags);

    // Any positive result, such as a skip or an error code, counts as 1, and any negative result,
    // a cancel, counts as -1.
    EXPECT_EQ(rc > 0 ? 1 : rc < 0 ? -1 : 0, c.sign) << "result " << rc;
    std::vector<std::string> texts;
    // ui.asked holds "text|path", and only the text is compared.
    for (const std::string& q : ui.asked)
        texts.push_back(q.substr(0, q.find('|')));
    EXPECT_EQ(texts, c.questions);
    auto after = Snapshot(tree.Root());
    after.erase("alias");
    EXPECT_EQ(after, c.after);
}

// Each character that is not a letter or digit becomes '_', so "copy file over a file, OK" gives
// copy_file_over_a_file__OK.
INSTANTIATE_TEST_SUITE_P(Engine, CopyMoveTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                             std::string n;
                             for (const char* p = info.param.title; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

} // namespace
