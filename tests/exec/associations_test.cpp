// Which association a file gets: plain rules end the walk, flagged ("::")
// rules are collected and offered for a choice.
#include "exec/associations.h"

#include <gtest/gtest.h>

namespace {

// Each line is "expression:value"; a second colon right after the first marks the rule flagged
// (`second`) and is dropped, so "*.jpg::eog !f" gives expression "*.jpg", value "eog !f", flagged.
// The paired pointer is ignored, and every expression must compile or the test fails.
TFilterRuleList Rules(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> lines) {
    TFilterRuleList list;
    for (const auto& [line, unused] : lines) {
        (void)unused;
        std::wstring text(line);
        const size_t colon = text.find(L':');
        TFilterRule rule;
        rule.expression = Westring(text.substr(0, colon).c_str());
        std::wstring value = text.substr(colon + 1);
        if (!value.empty() && value[0] == L':') {
            rule.second = true;
            value.erase(0, 1);
        }
        rule.value = Westring(value.c_str());
        EXPECT_TRUE(rule.filter.Compile(rule.expression.Text()));
        list.push_back(std::move(rule));
    }
    return list;
}

struct TCase {
    const wchar_t* file;
    std::vector<std::wstring> commands;
};

TEST(AssociationTest, PlainMatchEndsTheWalkFlaggedMatchesAreCollected) {
    const TFilterRuleList list = Rules({
        {L"*.txt:less", nullptr},
        {L"*.jpg|*.png::gimp !f", nullptr},
        {L"*.jpg::eog !f", nullptr},
        {L"*.jpg|*.gif:feh !f", nullptr},
        {L"*.png:optipng", nullptr},
        {L"*.c::gcc !f", nullptr},
        {L"*:file", nullptr},
    });
    // For photo.jpg the walk meets gimp and eog (flagged), then feh (plain): only the flagged two
    // come back. For image.png gimp is flagged and optipng is plain: gimp alone. For README only
    // the catch-all "*" matches.
    const TCase cases[] = {
        {L"notes.txt", {L"less"}},
        // Two flagged and a later plain one: only the flagged two.
        {L"photo.jpg", {L"gimp !f", L"eog !f"}},
        // One flagged then a plain one: the flagged one alone, no choice.
        {L"image.png", {L"gimp !f"}},
        {L"anim.gif", {L"feh !f"}},
        {L"x.c", {L"gcc !f"}},
        {L"README", {L"file"}},
    };
    for (const TCase& c : cases) {
        // Each entry from NewEntry is released with FreeEntry once its case is checked.
        entry* e = NewEntry(c.file);
        EXPECT_EQ(MatchingAssociations(list, *e), c.commands);
        FreeEntry(e);
    }
    // No rule matches "x.y", so the list is empty rather than falling back to anything.
    entry* none = NewEntry(L"x.y");
    EXPECT_TRUE(MatchingAssociations(Rules({{L"*.txt:less", nullptr}}), *none).empty());
    FreeEntry(none);
}

// A single match (less) is returned without calling the chooser. Two flagged matches call it once
// with both commands, and its answer is the result. An empty answer gives no command, as does a
// file no rule matches.
TEST(AssociationTest, TheChooserIsAskedOnlyForSeveralCommands) {
    const TFilterRuleList list =
        Rules({{L"*.jpg::gimp", nullptr}, {L"*.jpg::eog", nullptr}, {L"*.txt:less", nullptr}});
    int asked = 0;
    std::optional<std::wstring> answer = L"eog";
    const TCommandChooser choose = [&](const std::vector<std::wstring>& commands) {
        ++asked;
        EXPECT_EQ(commands.size(), 2U);
        return answer;
    };
    entry* jpg = NewEntry(L"a.jpg");
    entry* txt = NewEntry(L"a.txt");
    entry* other = NewEntry(L"a.bin");
    EXPECT_EQ(FindAssociation(list, *txt, choose), std::optional<std::wstring>(L"less"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(FindAssociation(list, *jpg, choose), std::optional<std::wstring>(L"eog"));
    EXPECT_EQ(asked, 1);
    answer.reset(); // Esc in the list
    EXPECT_FALSE(FindAssociation(list, *jpg, choose).has_value());
    EXPECT_FALSE(FindAssociation(list, *other, choose).has_value());
    FreeEntry(jpg);
    FreeEntry(txt);
    FreeEntry(other);
}

} // namespace
