// The extract-to history: trimming against folders that exist on disk,
// adding, and its registry form.
#include "registry_under_test.h"
#include "settings/history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon::settings {
namespace {

// Tests run against real folders in a temporary directory, because trimming and loading ask a
// folder predicate whether each entry still exists. A numbered set of folders supplies the
// expected list, and a test deletes one of them to make an entry stale. The registry tests send
// the same lists through a writing store and a reading store, then compare both the raw values and
// the loaded result.
const std::string kHistory = "Software\\Veldmark\\Quillon\\History";

// The bytes of the path are taken as UTF-8, matching what Folders::path produces. Passing an error
// code makes a missing folder return false instead of throwing.
bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
}

// Real folders "f1".."fN" in a temporary folder, most recent first.
class Folders {
public:
    explicit Folders(int count)
    {
        for (int i = 1; i <= count; ++i) {
            std::filesystem::create_directory(dir_.path() / ("f" + std::to_string(i)));
            list.push_back(path(i));
        }
    }
    std::string path(int i) const
    {
        std::u8string text = (dir_.path() / ("f" + std::to_string(i))).u8string();
        return std::string(text.begin(), text.end());
    }
    // Changes the disk only. The path stays in list, so a history copied from it still names the
    // missing folder.
    void remove(int i) const { std::filesystem::remove(dir_.path() / ("f" + std::to_string(i))); }

    std::vector<std::string> list;

private:
    test::TempDir dir_;
};

struct TrimCase {
    const char* name;
    int deletedPosition;
    size_t remaining;
};

class HistoryTrim : public testing::TestWithParam<TrimCase> {};

// With f5 deleted, the cut leaves f1 to f10 and dropping f5 leaves 9. Dropping first would leave
// eleven, cut to 10, so this case pins the order. With f11 or f12 deleted, the cut has already
// removed the stale entry and 10 remain.
TEST_P(HistoryTrim, CutsToTenBeforeDroppingMissingFolders)
{
    Folders folders(12);
    folders.remove(GetParam().deletedPosition);
    std::vector<std::string> history = folders.list;
    TrimHistory(history, isFolder);
    EXPECT_EQ(history.size(), GetParam().remaining);
    EXPECT_EQ(history.front(), folders.path(1));
    EXPECT_EQ(std::count(history.begin(), history.end(), folders.path(GetParam().deletedPosition)), 0);
}

INSTANTIATE_TEST_SUITE_P(DeletedFolder, HistoryTrim, testing::Values(
    TrimCase{"AtFive", 5, 9},
    TrimCase{"AtEleven", 11, 10},
    TrimCase{"AtTwelve", 12, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryAdd, MovesAnEntryAlreadyListedToTheFront)
{
    Folders folders(4);
    std::vector<std::string> history = folders.list;
    AddToHistory(history, folders.path(3), isFolder);
    EXPECT_EQ(history, (std::vector<std::string>{folders.path(3), folders.path(1), folders.path(2), folders.path(4)}));
}

TEST(HistoryAdd, LetterCaseMakesADifferentEntry)
{
    Folders folders(2);
    std::vector<std::string> history = folders.list;
    std::string upper = folders.path(2);
    // Swaps the last two characters, "f2", for "F2" and leaves the rest of the path alone, so the
    // entries differ in case alone.
    upper.replace(upper.size() - 2, 2, "F2");
    AddToHistory(history, upper, isFolder);
    EXPECT_EQ(history.size(), 3u);
    EXPECT_EQ(history.front(), upper);
}

TEST(HistoryAdd, ToTenGivesElevenUntilTheNextTrim)
{
    Folders folders(11);
    // Takes f1 to f10. Adding f11 gives f11, f1 to f10, and the trim then cuts f10 from the end,
    // which leaves f9 last. All the folders exist, so the count alone decides.
    std::vector<std::string> history(folders.list.begin(), folders.list.begin() + 10);
    AddToHistory(history, folders.path(11), isFolder);
    EXPECT_EQ(history.size(), 11u);
    TrimHistory(history, isFolder);
    EXPECT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), folders.path(11));
    EXPECT_EQ(history.back(), folders.path(9));
}

class HistoryStore : public test::RegistryTest {};

std::vector<std::string> load(platform::Registry& registry)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("History");
    std::vector<std::string> history;
    LoadHistory(store, history, isFolder);
    return history;
}

void save(platform::Registry& registry, const std::vector<std::string>& history)
{
    CRegStore store(registry, CRegStore::Mode::Write);
    SaveHistory(store, history);
}

TEST_F(HistoryStore, RoundTripKeepsElevenEntriesUntrimmed)
{
    Folders folders(11);
    save(registry(), folders.list);
    EXPECT_EQ(dword(kHistory, "Size"), 11u);
    EXPECT_EQ(string(kHistory, "1"), folders.path(1));
    EXPECT_EQ(load(registry()), folders.list);
}

TEST_F(HistoryStore, LoadSkipsDeletedFoldersEmptyAndMistypedValues)
{
    Folders folders(5);
    save(registry(), folders.list);
    folders.remove(3);
    setString(kHistory, "4", "");
    setDword(kHistory, "5", 1);
    // Entry 3 has lost its folder, 4 is empty and 5 is a number where text is expected. Loading
    // passes over them and keeps f1 and f2 in order.
    EXPECT_EQ(load(registry()), (std::vector<std::string>{folders.path(1), folders.path(2)}));
}

TEST_F(HistoryStore, ClearedHistoryLeavesOnlySizeZero)
{
    Folders folders(3);
    save(registry(), folders.list);
    std::vector<std::string> history = folders.list;
    ClearHistory(history);
    // Saving an empty list over three stored entries must also remove their values, not just
    // rewrite the size.
    save(registry(), history);
    EXPECT_EQ(dword(kHistory, "Size"), 0u);
    EXPECT_FALSE(value(kHistory, "1"));
    EXPECT_FALSE(value(kHistory, "3"));
}

}
}
