// Deleting find results through the file operations' engine: what is gone
// from the disk leaves the list, what the engine could not remove (an error
// skipped, a question answered with Cancel) stays, and the questions are
// the find's own followed by the engine's.
#include "find/found_delete.h"

#include "../fileops/fileops_test_support.h"
#include "foundation/options.h"

#include <cerrno>

namespace {

class FoundDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_confirmations = Options().Confirmations;
        Options().Confirmations = 0; // every question asked
    }
    void TearDown() override { Options().Confirmations = m_confirmations; }

    // The results, in the order given (as the walk found them).
    void Found(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            EntryPtr fields(NewEntry(L"x"));
            struct stat st;
            ASSERT_EQ(lstat(m_tree.Path(name).c_str(), &st), 0) << name;
            if (S_ISDIR(st.st_mode)) fields->attrib = kAttrDirectory;
            m_store.Add(MakeFoundItem(m_tree.Path(name), *fields));
        }
        m_store.TakeNew();
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_store.Count(); ++i)
            names.push_back(m_store.At(i).DiskPath().substr(m_tree.Root().size() + 1));
        return names;
    }

    int m_confirmations = 0;
    TTempTree m_tree;
    FFEntryStore m_store;
    CScriptedUi m_ui;
    CFaultFs m_fs;
};

TEST_F(FoundDeleteTest, AllResultsWithAFileThatCannotGo) {
    struct {
        const char* name;
        int answer; // at the error box for "b"
        std::vector<std::string> listed;
    } cases[] = {
        {"skipped, the rest goes on", 's', {"b"}},
        {"cancelled, the rest stays", 27, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a", "b", "c"})
            m_tree.File(name, name);
        m_store.Clear();
        Found({"a", "b", "c"});
        m_fs.faults = {{FsCall::Unlink, "/b", EIO}};
        m_ui.answers = {'y', c.answer};
        m_ui.asked.clear();
        EXPECT_TRUE(DeleteFoundAll(m_store, {&m_fs, &m_ui}));
        EXPECT_EQ(Listed(), c.listed);
        ASSERT_GE(m_ui.asked.size(), 2u);
        EXPECT_EQ(m_ui.asked[0], "Are you sure you wish to delete 3 files?|");
        EXPECT_NE(m_ui.asked[1].find("/b"), std::string::npos) << m_ui.asked[1];
        for (const char* name : {"a", "b"})
            EXPECT_EQ(m_tree.Exists(name),
                      std::find(c.listed.begin(), c.listed.end(), name) != c.listed.end())
                << name;
        EXPECT_FALSE(m_tree.Exists("c"));
    }
}

TEST_F(FoundDeleteTest, OneDirectoryThatIsNotEmptyAsksTheTreeQuestion) {
    m_tree.Dir("d");
    m_tree.File("d/inside", "x");
    m_tree.File("other", "y");
    Found({"d", "other"});
    m_ui.answers = {'y', 27}; // "Do you wish to delete", then the tree question
    EXPECT_FALSE(DeleteFoundOne(m_store, 0, {&m_fs, &m_ui}));
    EXPECT_TRUE(m_tree.Exists("d/inside"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"d", "other"}));
    ASSERT_EQ(m_ui.asked.size(), 2u);
    EXPECT_EQ(m_ui.asked[0], "Do you wish to delete|" + m_tree.Path("d"));
    EXPECT_EQ(m_ui.asked[1].rfind("tree|", 0), 0u) << m_ui.asked[1];

    m_ui.answers = {'y', 'y'};
    EXPECT_TRUE(DeleteFoundOne(m_store, 0, {&m_fs, &m_ui}));
    EXPECT_FALSE(m_tree.Exists("d"));
    EXPECT_EQ(Listed(), std::vector<std::string>{"other"});
}

TEST_F(FoundDeleteTest, AResultAlreadyGoneLeavesTheListWithoutAnError) {
    m_tree.File("a", "a");
    Found({"a"});
    ASSERT_EQ(unlink(m_tree.Path("a").c_str()), 0);
    m_ui.answers = {'y'};
    EXPECT_TRUE(DeleteFoundOne(m_store, 0, {&m_fs, &m_ui}));
    EXPECT_EQ(m_store.Count(), 0u);
    EXPECT_EQ(m_ui.asked.size(), 1u);
}

} // namespace
