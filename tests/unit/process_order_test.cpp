// The order the engine works through a row's process list: archives first in
// byte order, then the extras, with a sample moved behind an .nfo or cover
// that follows it. The defining algorithm is a stable bubble sort; the
// engine's faster sort must give exactly its order for every list.
#include "core/job_list/process_order.h"

#include <gtest/gtest.h>

#include <utility>

namespace quillon {
namespace {

struct Entry {
    const char* path;
    int kind;
};

std::vector<CFileInformation> Items(const std::vector<Entry>& entries)
{
    std::vector<CFileInformation> items;
    for (const Entry& entry : entries) {
        CFileInformation item;
        item.path = entry.path;
        item.fileKind = entry.kind;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> Paths(const std::vector<CFileInformation>& items)
{
    std::vector<std::string> paths;
    for (const CFileInformation& item : items)
        paths.push_back(item.path);
    return paths;
}

// The stable bubble sort itself: adjacent entries swap while the first one
// should come later.
void BubbleSort(std::vector<CFileInformation>& items)
{
    auto rank = [](int kind) { return kind == FileRar ? 0 : kind == FileZip ? 1 : 2; };
    auto comesLater = [&](const CFileInformation& a, const CFileInformation& b) {
        if (rank(a.fileKind) != rank(b.fileKind))
            return rank(a.fileKind) > rank(b.fileKind);
        if (rank(a.fileKind) < 2)
            return a.path > b.path;
        return a.fileKind == FileSample && (b.fileKind == FileNfo || b.fileKind == FileCover);
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            if (comesLater(items[i], items[i + 1])) {
                std::swap(items[i], items[i + 1]);
                swapped = true;
            }
        }
    }
}

TEST(ProcessOrder, ArchivesFirstInByteOrderThenExtrasAsFound)
{
    auto items = Items({{"sub.srt", FileSubtitle}, {"b.zip", FileZip}, {"B.rar", FileRar}, {"x.nfo", FileNfo},
                        {"a.rar", FileRar}, {"A.zip", FileZip}, {"s.mkv", FileSample}, {"c.jpg", FileCover}});
    SortProcessList(items);
    EXPECT_EQ(Paths(items), (std::vector<std::string>{"B.rar", "a.rar", "A.zip", "b.zip", "sub.srt", "x.nfo",
                                                      "c.jpg", "s.mkv"}));
}

TEST(ProcessOrder, SampleMovesOnlyBehindADirectlyFollowingNfoOrCover)
{
    auto items = Items({{"s.mkv", FileSample}, {"t.srt", FileSubtitle}, {"x.nfo", FileNfo}});
    SortProcessList(items);
    EXPECT_EQ(Paths(items), (std::vector<std::string>{"s.mkv", "t.srt", "x.nfo"}));
}

// Every list of up to six entries drawn from two RAR, two ZIP and each kind
// of extra.
TEST(ProcessOrder, EqualsTheStableBubbleSortForEveryShortList)
{
    const std::vector<Entry> alphabet = {{"b.rar", FileRar}, {"a.rar", FileRar}, {"b.zip", FileZip},
                                         {"a.zip", FileZip}, {"n.nfo", FileNfo}, {"c.jpg", FileCover},
                                         {"s.mkv", FileSample}, {"t.srt", FileSubtitle}};
    const size_t letters = alphabet.size();
    for (size_t length = 0; length <= 6; ++length) {
        size_t combinations = 1;
        for (size_t i = 0; i < length; ++i)
            combinations *= letters;
        for (size_t code = 0; code < combinations; ++code) {
            std::vector<Entry> entries;
            for (size_t rest = code, i = 0; i < length; ++i, rest /= letters)
                entries.push_back(alphabet[rest % letters]);
            auto expected = Items(entries);
            BubbleSort(expected);
            auto actual = Items(entries);
            SortProcessList(actual);
            ASSERT_EQ(Paths(actual), Paths(expected)) << "list " << code << " of length " << length;
        }
    }
}

}
}
