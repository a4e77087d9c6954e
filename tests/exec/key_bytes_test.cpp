// The bytes each key sends to a child program, as a table.
#include "exec/key_bytes.h"

#include <gtest/gtest.h>

namespace {

// One expected row: the key code, whether application cursor mode is on, and the exact bytes to
// send. An empty string means the key must produce no bytes at all.
struct TCase {
    TKeyCode code;
    bool application;
    std::string bytes;
};

// Only the arrow, Home and End rows change when the application flag is true, from the ESC [ form
// to the ESC O form. PgUp with the flag on still expects the ESC [ form, so the flag must not
// reach other keys.
TEST(KeyBytes, Table) {
    const TCase cases[] = {
        {Key::Up, false, "\x1b[A"},
        {Key::Down, false, "\x1b[B"},
        {Key::Right, false, "\x1b[C"},
        {Key::Left, false, "\x1b[D"},
        {Key::Home, false, "\x1b[H"},
        {Key::End, false, "\x1b[F"},
        {Key::Up, true, "\x1bOA"},
        {Key::Down, true, "\x1bOB"},
        {Key::Right, true, "\x1bOC"},
        {Key::Left, true, "\x1bOD"},
        {Key::Home, true, "\x1bOH"},
        {Key::End, true, "\x1bOF"},
        {Key::PgUp, true, "\x1b[5~"},
        {Key::PgDn, false, "\x1b[6~"},
        {Key::CtrlPgUp, false, "\x1b[5;5~"},
        {Key::CtrlPgDn, false, "\x1b[6;5~"},
        {Key::Ins, false, "\x1b[2~"},
        {Key::Del, false, "\x1b[3~"},
        {Key::F1, false, "\x1bOP"},
        {Key::F2, false, "\x1bOQ"},
        {Key::F3, false, "\x1bOR"},
        {Key::F4, false, "\x1bOS"},
        {Key::F5, false, "\x1b[15~"},
        {Key::F6, false, "\x1b[17~"},
        {Key::F7, false, "\x1b[18~"},
        {Key::F8, false, "\x1b[19~"},
        {Key::F9, false, "\x1b[20~"},
        {Key::F10, false, "\x1b[21~"},
        {Key::F11, false, "\x1b[23~"},
        {Key::F12, false, "\x1b[24~"},
        {Key::Backspace, false, "\x08"},
        {Key::Enter, false, "\r"},
        {Key::CtrlEnter, false, "\n"},
        {Key::Esc, false, "\x1b"},
        {Key::Tab, false, "\t"},
        {0x03, false, "\x03"},
        {Key::CtrlBackspace, false, "\x7f"},
        {'a', false, "a"},
        {0xE9, false, "\xc3\xa9"},
        {0x4E2D, false, "\xe4\xb8\xad"},
        {Key::GreyPlus, false, "+"},
        {Key::GreyStar, false, "*"},
        {Key::AltLetter('b'), false,
         "\x1b"
         "b"},
        {Key::ShiftTab, false, "\x1b[Z"},
        // Keys a terminal has no bytes for send nothing.
        {Key::ShiftF1, false, ""},
        {Key::AltF1, false, ""},
        {Key::CtrlLeft, false, ""},
        {Key::ModifierChange, false, ""},
        {Key::Mouse, false, ""},
        {0, false, ""},
    };
    for (const TCase& c : cases) {
        const TKeyBytes out = TerminalKeyBytes(c.code, c.application);
        // The action follows from the expected bytes: empty means Nothing, anything else means
        // Bytes. A key with no sequence must therefore report Nothing rather than Bytes with an
        // empty string.
        EXPECT_EQ(out.action, c.bytes.empty() ? KeySend::Nothing : KeySend::Bytes)
            << std::hex << c.code;
        EXPECT_EQ(out.bytes, c.bytes) << std::hex << c.code;
    }
}

TEST(KeyBytes, ShiftInsertPastes) {
    // This code must report the Paste action instead of producing bytes itself.
    EXPECT_EQ(TerminalKeyBytes(0x30052, false).action, KeySend::Paste);
}

TEST(KeyBytes, PastedTextIsTypedWithCarriageReturns) {
    // Each lone LF and each CR LF pair becomes exactly one CR: "ls\n" gives "ls\r", and the final
    // "\r\n" gives a single "\r", not two. The Cyrillic letters come out UTF-8 encoded at two
    // bytes each, and with bracketing off no markers are added.
    EXPECT_EQ(PasteBytes(U"ls\nпуск\r\n", false), "ls\r\xd0\xbf\xd1\x83\xd1\x81\xd0\xba\r");
}

TEST(KeyBytes, BracketedPasteCannotBeEndedByTheText) {
    // With bracketed paste on, the text is wrapped in ESC[200~ … ESC[201~. An ESC[201~ inside the
    // text is dropped whole ("a" runs straight into "rm"), so the pasted text cannot close the
    // bracket early and have its remainder taken as typed input.
    EXPECT_EQ(PasteBytes(U"a\x1b[201~rm -rf ~\n", true), "\x1b[200~arm -rf ~\r\x1b[201~");
}

} // namespace
