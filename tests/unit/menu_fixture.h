// Rows of a job list over real folders and files, for the menus' tests.
#pragma once

#include "core/menus/menu_model.h"
#include "job_list_fixture.h"
#include "platform/utf8_path.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quillon::test {

// A release folder with an archive in it, and rows for that archive.
struct MenuFixture : JobListFixture {
    MenuFixture()
    {
        std::filesystem::create_directories(dir.path() / "In" / "Movie.2023.1080p");
        std::filesystem::create_directories(dir.path() / "Out");
    }
    std::string folder(const std::string& name) const { return platform::Utf8OfPath(dir.path() / name); }
    std::string file(const std::string& name) const
    {
        std::ofstream(dir.path() / name) << "x";
        return platform::Utf8OfPath(dir.path() / name);
    }
    // Adds rows named row0..rowN-1 for the archive in the release folder.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string archive = platform::Utf8OfPath(dir.path() / "In" / "Movie.2023.1080p" / ("row" + std::to_string(i) + ".rar"));
            list.CreateRow({.name = "row" + std::to_string(i), .path = archive, .itemType = "rar", .presetIndex = -1});
        }
    }
    void select(std::initializer_list<int> rows)
    {
        for (int row : rows)
            list.rowAt(row)->selected = true;
    }

    TempDir dir;
};

// The texts of a menu level, each cut at its padding ("Reset$Ctrl+R" gives
// "Reset"), separators as "-".
inline std::vector<std::string> Labels(const std::vector<menus::MenuEntry>& level)
{
    std::vector<std::string> labels;
    for (const menus::MenuEntry& entry : level) {
        if (entry.flags & menus::flag::kSeparator)
            labels.push_back("-");
        else
            labels.push_back(entry.text.substr(0, entry.text.find("  ")));
    }
    return labels;
}

inline const menus::MenuEntry* EntryNamed(const std::vector<menus::MenuEntry>& level, const std::string& label)
{
    for (const menus::MenuEntry& entry : level) {
        if (entry.text.substr(0, entry.text.find("  ")) == label)
            return &entry;
    }
    return nullptr;
}

}
