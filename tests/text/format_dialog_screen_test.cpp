// The file format dialog on the headless console: what it shows for the
// current format, the mark box following the choice, and what OK returns.
#include "screen_kit.h"
#include "text/format_dialog.h"

#include <gtest/gtest.h>

namespace {

// Runs the dialog over the keys; the screen at the first wait for a key
// that was not queued goes to *shown.
bool Select(THeadlessScreen& screen, const char* keys, TTextEncoding& encoding,
            std::string* shown = nullptr) {
    screen.Keys(keys);
    try {
        return SelectFormat("Select File Encoding", encoding);
    } catch (const TKeysExhausted& e) {
        if (shown) *shown = e.what();
        return false;
    }
}

TEST(FormatDialog, ShowsTheCurrentFormat) {
    THeadlessScreen screen(80, 25);
    TTextEncoding e{TextFormat::Utf16BE, 0, true};
    std::string shown;
    Select(screen, "", e, &shown);
    EXPECT_NE(shown.find(" Select File Encoding "), std::string::npos) << shown;
    EXPECT_NE(shown.find("(\u2022) UTF-16"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[X]  Byte Order Mark"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[X]  Big-Endian"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Code Page:"), std::string::npos) << shown;
}

TEST(FormatDialog, MarkFollowsTheChoice) {
    THeadlessScreen screen(80, 25);
    TTextEncoding e{TextFormat::Utf8, 0, false};
    std::string shown;
    Select(screen, "<Down>", e, &shown); // UTF-8 -> UTF-16
    EXPECT_NE(shown.find("[X]  Byte Order Mark"), std::string::npos) << shown;
    Select(screen, "<Down><Up>", e, &shown); // back: its own setting
    EXPECT_NE(shown.find("[ ]  Byte Order Mark"), std::string::npos) << shown;
}

TEST(FormatDialog, OkReturnsTheChoiceEscKeepsIt) {
    THeadlessScreen screen(80, 25);
    TTextEncoding e{TextFormat::Utf8, 0, false};
    EXPECT_TRUE(Select(screen, "<Down><Alt-B><Enter>", e));
    EXPECT_EQ(e, (TTextEncoding{TextFormat::Utf16BE, 0, true}));
    EXPECT_FALSE(Select(screen, "<Down><Esc>", e));
    EXPECT_EQ(e, (TTextEncoding{TextFormat::Utf16BE, 0, true}));
    EXPECT_TRUE(Select(screen, "<Alt-C><Tab>866<Enter>", e));
    EXPECT_EQ(e.format, TextFormat::CodePage);
    EXPECT_FALSE(e.bom);
}

} // namespace
