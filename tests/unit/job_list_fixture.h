// A job list over a settings record the test changes, with a view that
// records what the list told it.
#pragma once

#include "core/job_list/job_list.h"
#include "core/rows/path_names.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quillon::test {

// Cases are written with "\" and run with the platform's separator.
inline std::string native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

class RecordingView : public JobListView {
public:
    void setItemCount(int count) override { itemCounts.push_back(count); }
    void redrawRow(int row) override { redrawnRows.push_back(row); }
    void ensureVisible(int row) override { shownRows.push_back(row); }
    void selectionChanged() override { ++selectionChanges; }

    std::vector<int> itemCounts;
    std::vector<int> redrawnRows;
    std::vector<int> shownRows;
    int selectionChanges = 0;
};

inline FolderOrFileNameAndPath FolderCandidate(int presetIndex = -1)
{
    return {.name = "Rel", .path = native("\\In\\Rel"), .itemType = "folder", .presetIndex = presetIndex};
}

inline FolderOrFileNameAndPath ArchiveCandidate(int presetIndex = -1)
{
    return {.name = "movie.part01.rar", .path = native("\\In\\Rel\\movie.part01.rar"), .itemType = "rar",
            .presetIndex = presetIndex};
}

struct JobListFixture {
    settings::SettingsRecord settings;
    RecordingView view;
    JobList list{settings, view};
};

}
