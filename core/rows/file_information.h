#pragma once

#include "core/shared_counter.h"

#include <cstdint>
#include <string>

namespace quillon {

// What a file of the row being processed is (`fileKind`).
inline constexpr int FileRar = 101;       // first volume, or any volume opened during extraction
inline constexpr int FileZip = 102;
inline constexpr int FileNfo = 103;
inline constexpr int FileSample = 104;    // a video file in a sample folder
inline constexpr int FileCover = 105;     // a .jpg in a cover, proof or sample folder
inline constexpr int FileSubtitle = 106;  // .sub, .idx or .srt
inline constexpr int FileCheck = 107;     // .sfv or .diz

// One file of the row being processed; a work item while it is in
// `processList`.
struct CFileInformation {
    bool damaged = false;  // headers found corrupt before extraction
    std::string path;
    std::string folder;    // FolderOf(path)
    int fileKind = 0;
    bool handled = false;  // processed successfully
    uint64_t totalBytes = 0;
    // Added to by the worker while the progress timer reads it.
    SharedCounter doneBytes;
    uint64_t fileCount = 0;
    // 0 for the row's own files; for an archive found in what another one
    // wrote, how many archives it lies in below the row's.
    int nestedDepth = 0;
};

}
