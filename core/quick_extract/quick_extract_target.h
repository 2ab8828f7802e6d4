#pragma once

#include <string>
#include <string_view>

namespace quillon {

class QuickExtraction;

// Where a quick extraction writes: the archive's folder, or for
// "?QuickExtractTo?" the folder named after the archive (QuickExtractToFolder,
// quick_extract_to_folder.h).
std::string QuickExtractTarget(std::string_view keyword, std::string_view archivePath);

// Makes the target folder as one level (its parent must exist); anything
// already at that path counts as success. A failure appends the error entry
// "Unable to create folder '<target>'" with the system's text.
bool MakeTargetFolder(QuickExtraction& extraction);

// Whether the archive's unpacked size (the archive total) fits the free space
// of the target folder's volume; otherwise appends the "Not enough free
// space" entry (CheckFreeSpace) and nothing is to be written.
bool RoomForArchive(QuickExtraction& extraction);

}
