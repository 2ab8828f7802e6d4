// The context menu's text rules: which names count as archives, the "Quick
// extract to" label (its folder name: quick_extract_to_folder_test.cpp),
// labels that do not fit, the command table, the entries for a selection and
// the list file's text.
#include "shellext/portable/archive_extension.h"
#include "shellext/portable/command_table.h"
#include "shellext/portable/launch_text.h"
#include "shellext/portable/menu_entries.h"
#include "shellext/portable/menu_labels.h"

#include <gtest/gtest.h>

namespace quillon::shellext {
namespace {

struct ExtensionCase {
    const char* name;
    std::wstring path;
    bool archive;
};

// Each case runs as a test of its own, and the lambda at the end of the list names it after the
// case. gtest therefore needs names that are unique within the list and made of letters and
// digits.
class ArchiveExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ArchiveExtension, FollowsTheSubstringRule)
{
    EXPECT_EQ(hasArchiveExtension(GetParam().path), GetParam().archive);
}

// An extension need not equal a listed one: "ar" passes as the tail of "rar", and "01" as the tail
// of "001". An empty extension must still be refused, although empty text is a substring of any
// text. A dot in a folder name does not count either.
INSTANTIATE_TEST_SUITE_P(Paths, ArchiveExtension, testing::Values(
    ExtensionCase{"Rar", L"D:\\dl\\a.rar", true},
    ExtensionCase{"Capitals", L"D:\\dl\\A.RAR", true},
    ExtensionCase{"OldVolume", L"D:\\dl\\b.r07", true},
    ExtensionCase{"NumberedVolume", L"D:\\dl\\b.001", true},
    ExtensionCase{"Zip", L"D:\\dl\\a.zip", true},
    ExtensionCase{"TailOfListedExtension", L"D:\\dl\\x.ar", true},
    ExtensionCase{"TailOfListedNumber", L"D:\\dl\\x.01", true},
    ExtensionCase{"BeyondTheListedVolumes", L"D:\\dl\\b.r31", false},
    ExtensionCase{"Text", L"D:\\dl\\notes.txt", false},
    ExtensionCase{"NoExtension", L"D:\\dl\\README", false},
    ExtensionCase{"DotOnlyInTheFolder", L"D:\\dl.rar\\README", false},
    ExtensionCase{"EmptyExtension", L"D:\\dl\\x.", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuLabels, QuickExtractToShowsTheFolderWithABackslashInQuotes)
{
    // Both ".rar" and ".part01" go from the name, and the closing backslash stands inside the
    // quotes.
    EXPECT_EQ(quickExtractToLabel(L"D:\\dl\\Movie.2010.part01.rar"), L"Quick extract to \"Movie.2010\\\"");
}

TEST(MenuLabels, LongLabelsEndInDotsWithinTheBuffer)
{
    const std::wstring fits(kMaxLabelLength, L'a');
    EXPECT_EQ(fitLabel(fits), fits);
    // One letter too many costs four: 124 letters stay and three dots follow, 127 units in all.
    EXPECT_EQ(fitLabel(fits + L"b"), std::wstring(124, L'a') + L"...");
    // A pair of UTF-16 surrogates that the cut would split goes as a whole.
    const std::wstring paired = std::wstring(123, L'a') + wchar_t(0xD83C) + wchar_t(0xDFAC) + std::wstring(10, L'z');
    // The first half of the pair is unit 124, the last one a plain cut would keep, so the cut
    // moves back to 123 and the label ends up one unit shorter than the limit.
    EXPECT_EQ(fitLabel(paired), std::wstring(123, L'a') + L"...");
}

TEST(CommandTable, VerbsMatchIgnoringCaseAndEveryOffsetHasItsKeyword)
{
    EXPECT_EQ(offsetOfVerb(L"EXTRACTTO"), kQuickExtractTo);
    EXPECT_EQ(offsetOfVerb(L"Extracthere_WC"), kQuickExtractHereWithCleanup);
    // Preset n lies at offset n + 3, so preset 20 is at 23 and is the last one.
    EXPECT_EQ(offsetOfVerb(L"preset20"), 23);
    EXPECT_EQ(offsetOfVerb(L"preset21"), std::nullopt);
    // The whole verb has to match; the start of "extractto" is not enough.
    EXPECT_EQ(offsetOfVerb(L"extract"), std::nullopt);
    EXPECT_EQ(keywordAt(kAddToQuillon), L"?AddToQN?");
    EXPECT_EQ(keywordAt(6), L"?Preset3?");
    EXPECT_EQ(keywordAt(23), L"?Preset20?");
    // An offset past either end gives the text "NULL" instead of failing.
    EXPECT_EQ(keywordAt(24), L"NULL");
    EXPECT_EQ(keywordAt(-1), L"NULL");
    // Going from offset to verb and back fails if two commands share a verb, or if an offset below
    // the count has no command.
    for (int offset = 0; offset < kCommandCount; ++offset)
        EXPECT_EQ(offsetOfVerb(commandAt(offset)->verb), offset);
}

// The 0 in second place is the error code, so these presets count as read.
StoredPreset storedPreset(int number, std::wstring name, bool test, bool toArchiveFolder, bool pathExists)
{
    return {number, 0, std::move(name), test, toArchiveFolder, pathExists};
}

TEST(MenuEntries, OneArchiveGetsTheQuickEntriesAndPresetsKeepTheirNumbers)
{
    // With an error code other than 0 the entry shows that code instead of the name, and its last
    // flag is set.
    StoredPreset unreadable{5, 2, L"", false, false, false};
    const std::vector<MenuEntry> entries = menuEntries(
        {L"D:\\dl\\Movie.2010.part01.rar"},
        {storedPreset(1, L"Check", true, false, false), storedPreset(2, L"Here", false, true, false),
         storedPreset(3, L"Films", false, false, true), storedPreset(4, L"Gone", false, false, false), unreadable});
    // The last flag is also set for "Gone", which needs a path that does not exist. "Check" only
    // tests and "Here" extracts to the archive's folder, so a missing path does not matter to
    // them.
    EXPECT_EQ(entries, (std::vector<MenuEntry>{
                           {L"Add to Quillon", 0, false},
                           {L"Quick extract here", 1, false},
                           {L"Quick extract here with cleanup", 2, false},
                           {L"Quick extract to \"Movie.2010\\\"", 3, false},
                           {L"Check", 4, false},
                           {L"Here", 5, false},
                           {L"Films", 6, false},
                           {L"Gone", 7, true},
                           {L"Errorcode: 2", 8, true},
                       }));
}

TEST(MenuEntries, SeveralPathsOrAFolderGetOnlyAddAndThePresets)
{
    // Preset 3 stands alone in the list yet gets offset 6, because the offset comes from its
    // number and not from its position.
    const std::vector<StoredPreset> presets = {storedPreset(3, L"Third", true, true, false)};
    const std::vector<MenuEntry> expected = {{L"Add to Quillon", 0, false}, {L"Third", 6, false}};
    EXPECT_EQ(menuEntries({L"D:\\a.rar", L"D:\\b.rar"}, presets), expected);
    EXPECT_EQ(menuEntries({L"D:\\Release"}, presets), expected);
}

TEST(LaunchText, ListFileHoldsEveryPathWithAStarInUtf8)
{
    // The star ends each path, the last one included, so an empty selection gives empty text.
    // Windows allows no star in file names, which keeps the separator unambiguous.
    EXPECT_EQ(listFileText({L"C:\\films\\a.part1.rar", L"D:\\new"}), "C:\\films\\a.part1.rar*D:\\new*");
    EXPECT_EQ(listFileText({L"D:\\\u0424\u0438\u043B\u044C\u043C.rar"}),
              "D:\\\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.rar*");
    EXPECT_EQ(listFileText({}), "");
}

TEST(LaunchText, ProgramAndParametersAreQuoted)
{
    EXPECT_EQ(quotedProgramPath(L"C:\\Program Files\\Quillon"), L"\"C:\\Program Files\\Quillon\\Quillon.exe\"");
    EXPECT_EQ(quotedProgramPath(L""), L"\"\\Quillon.exe\"");
    // Only the path is quoted, since it may hold spaces; the keyword stands bare in front of it.
    EXPECT_EQ(launchParameters(L"?Preset3?", L"C:\\Temp\\x y.txt"), L"?Preset3? \"C:\\Temp\\x y.txt\"");
}

}
}
