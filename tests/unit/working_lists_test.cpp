// The cleanup list holds each path once, ignoring letter case.
#include "core/rows/working_lists.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::native;

// The path added last is the first one in other letter case, so that add returns false and must
// leave the stored spelling and kind as they were.
TEST(CleanupList, HoldsEachPathOnceIgnoringCase)
{
    CleanupList list;
    EXPECT_TRUE(list.add(native("\\Rel\\movie.part01.rar"), FileRar));
    EXPECT_FALSE(list.add(native("\\REL\\Movie.Part01.RAR"), FileRar));
    EXPECT_TRUE(list.add(native("\\Rel\\movie.nfo"), FileNfo));

    ASSERT_EQ(list.entries().size(), 2u);
    const CFileInformation& first = list.entries()[0];
    EXPECT_EQ(first.path, native("\\Rel\\movie.part01.rar"));
    // The folder is worked out from the path: everything before the last backslash, without that
    // backslash.
    EXPECT_EQ(first.folder, native("\\Rel"));
    EXPECT_EQ(first.fileKind, FileRar);
    EXPECT_FALSE(first.handled);
}

TEST(CleanupList, RemovedPathCanBeListedAgain)
{
    CleanupList list;
    list.add(native("\\Rel\\a.rar"), FileRar);
    list.add(native("\\Rel\\b.sfv"), FileCheck);

    // Lookup for removal ignores case like add does. The second call names the same path again and
    // returns false because the entry is already gone.
    EXPECT_TRUE(list.remove(native("\\rel\\A.RAR")));
    EXPECT_FALSE(list.remove(native("\\Rel\\a.rar")));
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries()[0].path, native("\\Rel\\b.sfv"));

    // A stale key left behind by remove would make this add fail. The new kind shows that a fresh
    // entry was made.
    EXPECT_TRUE(list.add(native("\\Rel\\A.rar"), FileZip));
    EXPECT_EQ(list.entries().back().fileKind, FileZip);
}

TEST(WorkingLists, EmptyAgainWhenReplacedByNewOnes)
{
    WorkingLists lists;
    lists.processList.push_back({});
    lists.cleanupList.add(native("\\Rel\\a.rar"), FileRar);
    lists.removeFolders.push_back(native("\\Rel"));
    lists.keepFolders.push_back(native("\\Rel"));

    lists = {};

    EXPECT_TRUE(lists.processList.empty());
    EXPECT_TRUE(lists.cleanupList.entries().empty());
    // An empty entry vector is not enough: any record used to spot duplicates must be reset too,
    // or this add would return false.
    EXPECT_TRUE(lists.cleanupList.add(native("\\Rel\\a.rar"), FileRar));
}

}
}
