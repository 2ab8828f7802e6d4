// The list commands of the main window's buttons and keys: what is removed
// or reset while a row is processed, and what the view is told.
#include "core/list_editing.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct ListEditing : testing::Test {
    ListEditing()
    {
        for (int i = 0; i < 5; ++i) {
            f.list.CreateRow(test::ArchiveCandidate());
            f.list.rowAt(i)->displayName = "row" + std::to_string(i);
        }
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> all;
        for (int i = 0; i < f.list.rowCount(); ++i)
            all.push_back(f.list.rowAt(i)->displayName);
        return all;
    }
    test::JobListFixture f;
};

TEST_F(ListEditing, RemoveSelectedTakesOnlyPendingSelectedRows)
{
    for (int i : {0, 2, 3})
        f.list.rowAt(i)->selected = true;
    f.list.setCurrentRow(2);
    EXPECT_FALSE(RemoveSelected(f.list));
    EXPECT_EQ(names(), (std::vector<std::string>{"row0", "row1", "row2", "row4"}));
    EXPECT_TRUE(f.list.rowAt(0)->selected);
    EXPECT_EQ(f.view.itemCounts.back(), 4);
}

TEST_F(ListEditing, RemovingTheLastRowsTellsTheCallerTheListIsEmpty)
{
    SelectAll(f.list);
    EXPECT_EQ(f.view.selectionChanges, 1);
    EXPECT_TRUE(RemoveSelected(f.list));
    EXPECT_EQ(f.list.rowCount(), 0);
    EXPECT_FALSE(RemoveSelected(f.list)) << "nothing removed from an empty list";
}

TEST_F(ListEditing, RemoveEveryRowStopsAtTheRowBeingProcessed)
{
    f.list.setCurrentRow(0);
    EXPECT_FALSE(RemoveEveryRow(f.list));
    EXPECT_EQ(f.list.rowCount(), 5);
    f.list.setCurrentRow(-1);
    EXPECT_TRUE(RemoveEveryRow(f.list));
    EXPECT_EQ(f.list.rowCount(), 0);
}

TEST_F(ListEditing, ResetSelectedResetsOnlyPendingSelectedRows)
{
    for (int i = 0; i < 5; ++i) {
        f.list.rowAt(i)->state = StateAllOk;
        f.list.rowAt(i)->selected = i != 4;
    }
    f.list.setCurrentRow(1);
    ResetSelected(f.list);
    EXPECT_EQ(f.list.rowAt(0)->state, StateAllOk);
    EXPECT_EQ(f.list.rowAt(1)->state, StateAllOk);
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(3)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(4)->state, StateAllOk);

    f.list.setCurrentRow(-1);
    ResetEveryRow(f.list);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.list.rowAt(i)->state, StateWaiting);
}

}
}
