// Opening, saving and reopening a file: the questions before overwriting,
// what a failed save leaves, and the status record that brings back the
// cursor, the bookmarks and the history (only while it fits the file).
#include "buffer_script.h"
#include "editor/editor_document.h"
#include "editor/file_status.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

// A scripted set of answers. Each question appends its tag to asked in the order it was put and
// returns its preset answer, which is No by default. Tests thus check both which questions came
// and what a given answer leads to.
struct TAnswers : IEditorQuestions {
    bool readOnly = false, changed = false, other = false;
    std::vector<std::string> asked;
    bool OverrideReadOnly() override {
        asked.push_back("read-only");
        return readOnly;
    }
    bool OverwriteChanged() override {
        asked.push_back("changed");
        return changed;
    }
    bool OverwriteOther(const Westring&) override {
        asked.push_back("other");
        return other;
    }
};

// The status records kept by FileStatuses() are cleared before and after every test, so a document
// remembered in one test never shapes another test's Load. m_dir gives each test its own directory
// of files.
class Document : public ::testing::Test {
protected:
    void SetUp() override { FileStatuses().Clear(); }
    void TearDown() override { FileStatuses().Clear(); }

    // A failed ASSERT here returns only from this helper, not from the calling test.
    void Open(CEditorDocument& doc, const std::string& path) {
        ASSERT_EQ(doc.Load(Westring(path.c_str()), TTextEncoding{}), 0);
    }
    // Makes the file look written later by someone else.
    static void TouchLater(const std::string& path) {
        // The access time is kept (UTIME_OMIT) and the modification time is set to a fixed second.
        // The file's time then differs from the one the document saw at load, even if the rewrite
        // fell in the same timestamp.
        struct timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    TEditorTempDir m_dir;
};

// An ordinary save of an unchanged file puts no question: the edit at 1,3 turns "two" into "two!"
// on disk.
TEST_F(Document, SavingWritesTheEditAndClearsTheMark) {
    const std::string path = m_dir.Write("a.txt", "one\ntwo\n");
    CEditorDocument doc;
    Open(doc, path);
    TScriptRunner(doc.Buffer()).Run("at:1,3 type:!");
    TAnswers answers;
    ASSERT_TRUE(doc.Save(answers).saved);
    EXPECT_EQ(ReadWhole(path), "one\ntwo!\n");
    EXPECT_FALSE(doc.Buffer().Modified());
    EXPECT_TRUE(answers.asked.empty());
}

// A foreign change is caught, and only the "changed" question is asked. No leaves the other
// program's bytes and keeps the buffer modified, while Yes writes "xmine". The last save asks
// nothing, so the document must treat the time of its own write as the file's new state.
TEST_F(Document, AFileChangedOnDiskIsOverwrittenOnlyAfterAYes) {
    const std::string path = m_dir.Write("a.txt", "mine\n");
    CEditorDocument doc;
    Open(doc, path);
    TScriptRunner(doc.Buffer()).Run("at:0,0 type:x");
    m_dir.Write("a.txt", "theirs\n");
    TouchLater(path);
    TAnswers answers;
    const TSaveResult no = doc.Save(answers);
    EXPECT_FALSE(no.saved);
    EXPECT_EQ(answers.asked, std::vector<std::string>{"changed"});
    EXPECT_EQ(ReadWhole(path), "theirs\n") << "No leaves what the other program wrote";
    EXPECT_TRUE(doc.Buffer().Modified());
    answers.changed = true;
    ASSERT_TRUE(doc.Save(answers).saved);
    EXPECT_EQ(ReadWhole(path), "xmine\n");
    answers.asked.clear();
    TScriptRunner(doc.Buffer()).Run("type:y");
    ASSERT_TRUE(doc.Save(answers).saved);
    EXPECT_TRUE(answers.asked.empty()) << "our own save is not someone else's change";
}

// Here the path did not exist when the document started. A file that appears there before the
// first save is kept when every answer is No; which question is put is not checked.
TEST_F(Document, AFileMadeBySomeoneElseWhileNewIsNotOverwrittenSilently) {
    const std::string path = m_dir.Path() + "/new.txt";
    CEditorDocument doc;
    doc.StartNew(Westring(path.c_str()), TTextEncoding{});
    TScriptRunner(doc.Buffer()).Run("type:draft");
    m_dir.Write("new.txt", "someone else's\n");
    TAnswers answers;
    EXPECT_FALSE(doc.Save(answers).saved);
    EXPECT_EQ(ReadWhole(path), "someone else's\n");
}

// A 0444 file loads as read-only. No to the override writes nothing. Yes writes "yx" and leaves
// the mode at 0644.
TEST_F(Document, AReadOnlyFileIsSavedOnlyAfterOverriding) {
    const std::string path = m_dir.Write("ro.txt", "x\n", 0444);
    CEditorDocument doc;
    Open(doc, path);
    EXPECT_TRUE(doc.ReadOnly());
    TScriptRunner(doc.Buffer()).Run("type:y");
    TAnswers answers;
    EXPECT_FALSE(doc.Save(answers).saved);
    EXPECT_EQ(ReadWhole(path), "x\n");
    answers.readOnly = true;
    ASSERT_TRUE(doc.Save(answers).saved);
    EXPECT_EQ(ReadWhole(path), "yx\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the read-only attribute was removed";
}

// The third argument to Save swaps in the calls used to rewrite the file; here Write fails with
// ENOSPC. The result names both the error and the step, and the file and the unsaved text both
// survive.
TEST_F(Document, AFailedSaveKeepsTheFileAndTheChanges) {
    const std::string path = m_dir.Write("a.txt", "keep me\n");
    CEditorDocument doc;
    Open(doc, path);
    TScriptRunner(doc.Buffer()).Run("type:lost?");
    struct TNoSpace : IRewriteCalls {
        ssize_t Write(int, const void*, size_t) override {
            errno = ENOSPC;
            return -1;
        }
    } full;
    TAnswers answers;
    const TSaveResult r = doc.Save(answers, nullptr, &full);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(r.failedAt, SaveStep::Write);
    EXPECT_EQ(ReadWhole(path), "keep me\n");
    EXPECT_TRUE(doc.Buffer().Modified());
}

// A deleted file is written again from the buffer: "still_" typed at the start gives "still was
// here". Once its directory is gone too, the save fails with ENOENT and the text stays modified.
TEST_F(Document, AFileThatVanishedIsMadeAgainAndAVanishedDirectoryFailsTheSave) {
    const std::string sub = m_dir.Path() + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    const std::string path = m_dir.Write("sub/a.txt", "was here\n");
    CEditorDocument doc;
    Open(doc, path);
    TScriptRunner(doc.Buffer()).Run("type:still_");
    ASSERT_EQ(unlink(path.c_str()), 0);
    TAnswers answers;
    ASSERT_TRUE(doc.Save(answers).saved) << "the text is all that is left of the file";
    EXPECT_EQ(ReadWhole(path), "still was here\n");
    TScriptRunner(doc.Buffer()).Run("type:!");
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(sub.c_str()), 0);
    const TSaveResult r = doc.Save(answers);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_TRUE(doc.Buffer().Modified()) << "the text waits for another place";
}

// A write that fails after the read-only override is accepted still leaves the content and the
// 0444 mode as they were.
TEST_F(Document, AFailedSaveOfAReadOnlyFileLeavesItReadOnly) {
    const std::string path = m_dir.Write("ro.txt", "x\n", 0444);
    CEditorDocument doc;
    Open(doc, path);
    TScriptRunner(doc.Buffer()).Run("type:y");
    struct TBroken : IRewriteCalls {
        ssize_t Write(int, const void*, size_t) override {
            errno = EIO;
            return -1;
        }
    } broken;
    TAnswers answers;
    answers.readOnly = true;
    const TSaveResult r = doc.Save(answers, nullptr, &broken);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(ReadWhole(path), "x\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// Saving under an existing other name asks "other". No leaves b.txt alone, while Yes writes the
// text there and moves the document's path to the new name.
TEST_F(Document, SaveAsWritesTheNewNameAndAsksBeforeReplacingAnother) {
    const std::string path = m_dir.Write("a.txt", "text\n");
    const std::string other = m_dir.Write("b.txt", "other\n");
    CEditorDocument doc;
    Open(doc, path);
    TAnswers answers;
    const Westring otherName(other.c_str());
    EXPECT_FALSE(doc.Save(answers, &otherName).saved);
    EXPECT_EQ(ReadWhole(other), "other\n");
    answers.other = true;
    ASSERT_TRUE(doc.Save(answers, &otherName).saved);
    EXPECT_EQ(ReadWhole(other), "text\n");
    EXPECT_EQ(doc.Path(), other);
}

// Remember stores a status record, and the inner scope closes the first document before the second
// loads the same path. X at 1,4 leaves the cursor at 1,5. The undo history survives the reopen, so
// undoing removes X from the buffer, and the buffer then differs from the file, which holds the X.
TEST_F(Document, ReopeningBringsBackCursorBookmarksAndHistory) {
    const std::string path = m_dir.Write("a.txt", "alpha\nbeta\ngamma\n");
    {
        CEditorDocument doc;
        Open(doc, path);
        TScriptRunner(doc.Buffer()).Run("bm:2@2,1 at:1,4 type:X");
        TAnswers answers;
        ASSERT_TRUE(doc.Save(answers).saved);
        doc.Remember();
    }
    CEditorDocument doc;
    Open(doc, path);
    EXPECT_EQ(doc.Buffer().Cursor(), (TTextPos{1, 5}));
    EXPECT_EQ(BookmarkText(doc.Buffer()), "2@2,1");
    EXPECT_FALSE(doc.Buffer().Modified());
    ASSERT_EQ(doc.Buffer().Undo(), ApplyResult::Applied);
    EXPECT_EQ(BufferText(doc.Buffer()), "alpha\nbeta\ngamma\n");
    EXPECT_TRUE(doc.Buffer().Modified()) << "the file holds the X";
}

// Remember without a save first takes the unsaved words back, so the reopened text has nothing to
// undo. The words remain redoable; the cursor is first put at their spot, 0,4.
TEST_F(Document, DiscardedChangesAreTakenBackBeforeTheHistoryIsKept) {
    const std::string path = m_dir.Write("a.txt", "base\n");
    {
        CEditorDocument doc;
        Open(doc, path);
        TScriptRunner(doc.Buffer()).Run("at:0,4 type:_unsaved");
        doc.Remember(); // leaving with Discard
    }
    CEditorDocument doc;
    Open(doc, path);
    EXPECT_EQ(doc.Buffer().Undo(), ApplyResult::Nothing) << "nothing of the file to undo";
    EXPECT_EQ(BufferText(doc.Buffer()), "base\n");
    doc.Buffer().SetCursor(TTextPos{0, 4});
    ASSERT_EQ(doc.Buffer().Redo(), ApplyResult::Applied);
    EXPECT_EQ(BufferText(doc.Buffer()), "base unsaved\n") << "the discarded words can be redone";
}

// The file was rewritten and retimed after Remember, so the history is not loaded. The cursor, 0,7
// at the end of "one two", still comes back because the new first line is long enough to hold it.
TEST_F(Document, AHistoryIsDroppedWhenTheFileChangedMeanwhile) {
    const std::string path = m_dir.Write("a.txt", "one\n");
    {
        CEditorDocument doc;
        Open(doc, path);
        TScriptRunner(doc.Buffer()).Run("at:0,3 type:_two");
        TAnswers answers;
        ASSERT_TRUE(doc.Save(answers).saved);
        doc.Remember();
    }
    m_dir.Write("a.txt", "completely different\n");
    TouchLater(path);
    CEditorDocument doc;
    Open(doc, path);
    EXPECT_EQ(doc.Buffer().Undo(), ApplyResult::Nothing) << "undo would corrupt this text";
    EXPECT_EQ(doc.Buffer().Cursor(), (TTextPos{0, 7})) << "the cursor still comes back";
}

// The record remembers code page 1251, so a Load with the default TTextEncoding{} decodes the
// bytes with it.
TEST_F(Document, TheEncodingOfTheRecordIsUsedWhenNoneIsChosen) {
    const std::string path = m_dir.Write("a.txt", "\xcf\xf0\xe8\n");
    {
        CEditorDocument doc;
        ASSERT_EQ(
            doc.Load(Westring(path.c_str()), TTextEncoding{TextFormat::CodePage, 1251, false}), 0);
        doc.Remember();
    }
    CEditorDocument doc;
    Open(doc, path);
    EXPECT_EQ(doc.Buffer().Encoding().codePage, 1251);
    EXPECT_EQ(doc.Buffer().LineText(0), U"\u041f\u0440\u0438");
}

// Names with a tab, a newline and '%' survive Format and Parse. Bookmark 3 is kept and bookmark 0
// stays unset. hasHistory comes back false, since undo text is never written to the file.
TEST(FileStatusFile, RecordsSurviveWritingAndReading) {
    FileStatusStore store;
    TFileStatus a;
    a.name = "/home/u/a file\twith\ncontrol %chars";
    a.topLine = 100;
    a.cursorRow = 5;
    a.cursorIndex = 7;
    a.leftColumn = 3;
    a.encoding = TTextEncoding{TextFormat::Utf16BE, 0, true};
    a.history.bookmarks[3] = TBookmark{12, 4};
    store.Store(a);
    TFileStatus b;
    b.name = "/b";
    store.Store(b);
    const std::vector<TFileStatus> back = FileStatusStore::Parse(store.Format());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, a.name);
    EXPECT_EQ(back[0].topLine, 100);
    EXPECT_EQ(back[0].cursorRow, 5);
    EXPECT_EQ(back[0].cursorIndex, 7);
    EXPECT_EQ(back[0].leftColumn, 3);
    EXPECT_EQ(back[0].encoding, a.encoding);
    EXPECT_EQ(back[0].history.bookmarks[3], (TBookmark{12, 4}));
    EXPECT_FALSE(back[0].history.bookmarks[0].IsSet());
    EXPECT_FALSE(back[0].hasHistory) << "no text ever goes into the file";
    EXPECT_EQ(back[1].name, "/b");
}

// tail adds one " 0 -1" pair for each bookmark. Skipped lines include a different leading number
// (9), too few fields, a negative value, a bad %-escape, no tab, and an overflowing number. Only
// /ok and /ok2 remain, the last even without a final newline. substr(21) drops the 21-character
// first line; put behind another first line, nothing parses.
TEST(FileStatusFile, DamagedLinesAreSkipped) {
    std::string tail;
    for (int k = 0; k < kBookmarkCount; ++k)
        tail += " 0 -1";
    const std::string text = "OX/L editor status 1\n"
                             "/ok\t4 0 0 1 2 3 4 0" +
                             tail +
                             "\n"
                             "/bad format\t9 0 0 1 2 3 4 0" +
                             tail +
                             "\n"
                             "/short\t4 0 0 1 2\n"
                             "/negative\t4 0 0 -1 2 3 4 0" +
                             tail +
                             "\n"
                             "/bad%zzescape\t4 0 0 1 2 3 4 0" +
                             tail +
                             "\n"
                             "no tab at all\n"
                             "/huge\t4 0 0 99999999999 2 3 4 0" +
                             tail +
                             "\n"
                             "/ok2\t4 0 0 1 2 3 4 0" +
                             tail;
    const std::vector<TFileStatus> records = FileStatusStore::Parse(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "/ok");
    EXPECT_EQ(records[1].name, "/ok2");
    EXPECT_TRUE(FileStatusStore::Parse("something else\n" + text.substr(21)).empty())
        << "another file's text is not read";
}

// After kStatusFileRecords + 10 records are stored, Format keeps only the newest
// kStatusFileRecords, oldest first: /f10 up to /f(kStatusFileRecords + 9).
TEST(FileStatusFile, OnlyTheNewestRecordsAreWritten) {
    FileStatusStore store;
    for (int i = 0; i < kStatusFileRecords + 10; ++i) {
        TFileStatus r;
        r.name = "/f" + std::to_string(i);
        store.Store(r);
    }
    const std::vector<TFileStatus> back = FileStatusStore::Parse(store.Format());
    ASSERT_EQ(back.size(), static_cast<size_t>(kStatusFileRecords));
    EXPECT_EQ(back.front().name, "/f10");
    EXPECT_EQ(back.back().name, "/f" + std::to_string(kStatusFileRecords + 9));
}

} // namespace
