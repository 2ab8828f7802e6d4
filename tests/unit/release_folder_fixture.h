// A release folder on disk, its row in a job list as the row being processed,
// and the working lists the examination fills for it.
#pragma once

#include "core/rows/file_information.h"
#include "core/info_lines.h"
#include "core/job_list/job_list.h"
#include "job_list_fixture.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quillon::test {

struct InfoLine {
    std::string file;  // file lines only
    std::string text;
    int kind = 0;
};

class RecordingInfoLines : public InfoLines {
public:
    void addLine(std::string_view file, std::string_view text, int kind, bool) override
    {
        lines.push_back({std::string(file), std::string(text), kind});
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const InfoLine& line : lines)
            texts.push_back(line.text);
        return texts;
    }

    std::vector<InfoLine> lines;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& content = "data")
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Rel/ with two volumes, .sfv, .nfo, Sample/, Subs/ and Covers/, listed for
// cleanup as the examination lists them.
struct ReleaseFolder {
    explicit ReleaseFolder(bool extractInPlace)
    {
        settings.DeleteToRecycleBin = 0;
        for (const auto& [relative, kind] : kFiles) {
            WriteFile(release / relative);
            lists.cleanupList.add(Path(relative), kind);
        }
        // The extract-to folder itself is never listed.
        if (!extractInPlace)
            lists.removeFolders.push_back(utf8(release));
        for (const char* folder : {"Sample", "Subs", "Covers"})
            lists.removeFolders.push_back(Path(folder));
        list.CreateRow({.name = "Rel", .path = utf8(release), .itemType = "folder"});
        list.setCurrentRow(0);
        row().cleanup = true;
        row().effectiveExtractTo = extractInPlace ? utf8(release) : utf8(out);
    }

    CListItem& row() { return *list.rowAt(0); }
    // A path below the release folder, given "/" separated.
    std::string Path(const std::string& relative) const { return utf8((release / relative).make_preferred()); }

    // What is left below the release folder, "/" separated, folders ending in "/".
    std::vector<std::string> Remaining() const
    {
        std::vector<std::string> left;
        if (!std::filesystem::exists(release))
            return left;
        for (const auto& item : std::filesystem::recursive_directory_iterator(release)) {
            std::string name = item.path().lexically_relative(release).generic_string();
            left.push_back(item.is_directory() ? name + "/" : name);
        }
        std::sort(left.begin(), left.end());
        return left;
    }

    static constexpr std::pair<const char*, int> kFiles[] = {
        {"movie.rar", FileRar},       {"movie.r00", FileRar},          {"movie.sfv", FileCheck},
        {"movie.nfo", FileNfo},       {"Sample/sample.mkv", FileSample}, {"Subs/movie.idx", FileSubtitle},
        {"Covers/front.jpg", FileCover},
    };

    TempDir temp;
    std::filesystem::path release = temp.path() / "Rel";
    std::filesystem::path out = temp.path() / "Out";
    settings::SettingsRecord settings;
    RecordingView view;
    JobList list{settings, view};
    WorkingLists& lists = list.workingLists();
    RecordingInfoLines info;
};

}
