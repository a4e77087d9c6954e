// The name case rules, including every worked example of mixed case, and
// byte names that are not UTF-8.
#include "fileops/name_case.h"
#include "fileops/name_case_change.h"

#include <gtest/gtest.h>

TEST(NameCase, Modes) {
    struct Case {
        const wchar_t* name;
        char nameMode;
        char extMode;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"o'brien's file", 'm', 'n', L"O'Brien's File"},
        {L"we'll", 'm', 'm', L"We'll"},
        {L"I'M HERE", 'm', 'n', L"I'm Here"},
        {L"i've", 'm', 'n', L"I've"},
        {L"d'artagnan", 'm', 'n', L"D'Artagnan"},
        {L"o'llama", 'm', 'n', L"O'Llama"},
        // A word that ends in an apostrophe: nothing follows it.
        {L"dogs' home", 'm', 'n', L"Dogs' Home"},
        // Digits end a word start without starting one.
        {L"2ND-file_3rd", 'm', 'n', L"2nd-File_3rd"},
        {L"ÉLAN vital", 'm', 'n', L"Élan Vital"},
        // A name without a dot is all name.
        {L"Makefile", 'u', 'l', L"MAKEFILE"},
        {L"README.TXT", 'l', 'n', L"readme.TXT"},
        {L"archive.tar.GZ", 'u', 'l', L"ARCHIVE.TAR.gz"},
        {L"notes.md", 'm', 'm', L"Notes.Md"},
        {L".bashrc", 'u', 'n', L".bashrc"},
        {L".bashrc", 'n', 'u', L".BASHRC"},
        {L"Mixed.Ext", 'n', 'n', L"Mixed.Ext"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeNameCase(c.name, CaseModeFromChar(c.nameMode), CaseModeFromChar(c.extMode)),
                  c.expected)
            << "name " << std::wstring(c.name).size() << " mode " << c.nameMode << c.extMode;
}

TEST(NameCase, ModeLetters) {
    EXPECT_EQ(CaseModeFromChar('l'), CaseMode::Lower);
    EXPECT_EQ(CaseModeFromChar('U'), CaseMode::Upper);
    EXPECT_EQ(CaseModeFromChar('m'), CaseMode::Mixed);
    EXPECT_EQ(CaseModeFromChar('n'), CaseMode::None);
    EXPECT_EQ(CaseModeFromChar('?'), CaseMode::None);
}

TEST(NameCase, ByteNamesThatAreNotUtf8KeepTheirOtherBytes) {
    const std::string name = "Caf\xe9 MENU.TXT"; // Latin-1 e acute
    EXPECT_EQ(CaseOfName(name, CaseMode::Lower, CaseMode::Lower), "caf\xe9 menu.txt");
    EXPECT_EQ(CaseOfName(name, CaseMode::Mixed, CaseMode::Upper), "Caf\xe9 Menu.TXT");
    EXPECT_EQ(CaseOfName("\xc3\xa9t\xc3\xa9.txt", CaseMode::Upper, CaseMode::None),
              "\xc3\x89T\xc3\x89.txt");
}
