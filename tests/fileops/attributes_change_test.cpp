// Changing modes, owners and groups on disk, with files that vanish and
// changes that are refused.
#include "change_test_support.h"
#include "fileops/attributes_change.h"

#include <cerrno>

namespace {

// Tests ChangeAttributes on the real file system, through CFaultyFs, which injects errno failures
// or runs a hook before calls, and as an unprivileged user. CScriptedUi records each error
// question and replays the queued answers. Digits builds a request whose grid starts from an
// existing mode and types one octal digit each for user, group and other, so Digits(7, 5, 5, 0600)
// asks for 0755. Results are read from the return code (0, an errno after Skip, negative after
// Cancel), the mode on disk, the optional stat output and the questions asked.
TAttributeRequest Digits(int u, int g, int o, mode_t from) {
    TAttributeRequest request;
    request.grid = CAttributeGrid::ForOne(from);
    request.grid.TypeDigit(0, u);
    request.grid.TypeDigit(1, g);
    request.grid.TypeDigit(2, o);
    return request;
}

} // namespace

TEST(AttributesChange, SetsTheModeAndReportsTheNewState) {
    CTempDir dir;
    WriteFile(dir / "f", "x");
    chmod((dir / "f").c_str(), 0600);
    CScriptedUi ui;
    struct stat after {};
    // The stat output receives the state after the change, and no question is asked when nothing
    // fails.
    EXPECT_EQ(ChangeAttributes(RealFileChanges(), ui, dir / "f", Digits(7, 5, 5, 0600), &after), 0);
    EXPECT_EQ(ModeOf(dir / "f"), 0755u);
    EXPECT_EQ(after.st_mode & 07777, 0755u);
    EXPECT_TRUE(ui.asked.empty());
}

TEST(AttributesChange, SeveralFilesKeepTheirOwnBitsWhereLeftAsIs) {
    CTempDir dir;
    WriteFile(dir / "a", "a");
    WriteFile(dir / "b", "b");
    chmod((dir / "a").c_str(), 0640);
    chmod((dir / "b").c_str(), 0755);
    // Only the owner is requested, so each file keeps its own mode while both get uid 65534.
    TAttributeRequest request; // every state "leave"
    request.owner = 65534;
    CScriptedUi ui;
    for (const char* name : {"a", "b"})
        EXPECT_EQ(ChangeAttributes(RealFileChanges(), ui, dir / name, request), 0);
    EXPECT_EQ(ModeOf(dir / "a"), 0640u);
    EXPECT_EQ(ModeOf(dir / "b"), 0755u);
    struct stat st {};
    ASSERT_EQ(stat((dir / "b").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 0u); // the group field was left as shown
}

TEST(AttributesChange, SetIdBitsSurviveAChangeOfOwner) {
    // chown clears set-user-id; the mode is compared after it, not before.
    CTempDir dir;
    WriteFile(dir / "tool", "#!/bin/sh\n");
    chmod((dir / "tool").c_str(), 04755);
    TAttributeRequest request;
    // The grid equals the starting mode, so the set-id bit is restored only when the mode is
    // compared after the chown that cleared it.
    request.grid = CAttributeGrid::ForOne(04755);
    request.owner = 65534;
    CScriptedUi ui;
    EXPECT_EQ(ChangeAttributes(RealFileChanges(), ui, dir / "tool", request), 0);
    EXPECT_EQ(ModeOf(dir / "tool"), 04755u);
}

TEST(AttributesChange, VanishedFileIsReportedAndSkipped) {
    CTempDir dir;
    WriteFile(dir / "gone", "x");
    CFaultyFs fs;
    // The file goes between the dialog and the change.
    fs.before = [&](FsCall, const std::string& path) {
        if (path == dir / "gone") unlink(path.c_str());
    };
    CScriptedUi ui;
    // With no scripted answer, the single ENOENT question is skipped and its code is returned.
    EXPECT_EQ(ChangeAttributes(fs, ui, dir / "gone", Digits(7, 7, 7, 0644)), ENOENT);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].code, ENOENT);
    EXPECT_EQ(ui.asked[0].source, dir / "gone");
    EXPECT_FALSE(Exists(dir / "gone"));
}

TEST(AttributesChange, RefusedChownLeavesTheModeAloneRetryAndCancel) {
    CTempDir dir;
    WriteFile(dir / "f", "x");
    chmod((dir / "f").c_str(), 0644);
    TAttributeRequest request = Digits(6, 0, 0, 0644);
    request.owner = 65534;
    {
        CFaultyFs fs;
        // With no count, SetOwner fails every time. Under the default answer the mode change is
        // skipped too.
        fs.Inject(FsCall::SetOwner, EPERM);
        CScriptedUi ui; // Skip
        EXPECT_EQ(ChangeAttributes(fs, ui, dir / "f", request), EPERM);
        EXPECT_EQ(ModeOf(dir / "f"), 0644u) << "chmod must not follow a refused chown";
    }
    {
        CFaultyFs fs;
        // A count of 1 fails only the first call, so Retry succeeds and the digits 6, 0, 0 give
        // 0600.
        fs.Inject(FsCall::SetOwner, EPERM, 1);
        CScriptedUi ui;
        ui.answers = {ChangeChoice::Retry};
        EXPECT_EQ(ChangeAttributes(fs, ui, dir / "f", request), 0);
        EXPECT_EQ(ModeOf(dir / "f"), 0600u);
        EXPECT_EQ(ui.asked.size(), 1u);
    }
    {
        CFaultyFs fs;
        fs.Inject(FsCall::SetPathMode, EACCES);
        CScriptedUi ui;
        ui.answers = {ChangeChoice::Cancel};
        // The file still has 0600 from the block above, and Cancel leaves it untouched.
        EXPECT_LT(ChangeAttributes(fs, ui, dir / "f", Digits(7, 7, 7, 0600)), 0);
        EXPECT_EQ(ModeOf(dir / "f"), 0600u);
    }
}

TEST(AttributesChange, AnotherUsersFileIsRefusedBySystem) {
    CTempDir dir;
    WriteFile(dir / "roots", "x");
    chmod((dir / "roots").c_str(), 0644);
    // The directory is opened to others so the unprivileged run can reach the file.
    chmod(dir.Path().c_str(), 0755);
    const int status = RunAsNobody([&] {
        CScriptedUi ui;
        const int r = ChangeAttributes(RealFileChanges(), ui, dir / "roots", Digits(7, 7, 7, 0644));
        // The status is 0 only if the result is EPERM after exactly one EPERM question.
        return r == EPERM && ui.asked.size() == 1 && ui.asked[0].code == EPERM ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ModeOf(dir / "roots"), 0644u);
}

TEST(AttributesChange, UsersAndGroupsByNameOrNumber) {
    // A numeric string counts as an id even without an account, "12x" is rejected, and an id with
    // no name is shown as its number.
    EXPECT_EQ(LookupUser(L"root"), std::optional<uid_t>(0));
    EXPECT_EQ(LookupUser(L"54321"), std::optional<uid_t>(54321));
    EXPECT_EQ(LookupUser(L"no-such-user-here"), std::nullopt);
    EXPECT_EQ(LookupUser(L""), std::nullopt);
    EXPECT_EQ(LookupGroup(L"root"), std::optional<gid_t>(0));
    EXPECT_EQ(LookupGroup(L"12x"), std::nullopt);
    EXPECT_EQ(std::wstring(UserName(0).Text()), L"root");
    EXPECT_EQ(std::wstring(GroupName(54321).Text()), L"54321");
}
