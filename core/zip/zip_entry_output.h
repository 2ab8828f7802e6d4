#pragma once

#include "platform/block_file.h"

#include <optional>
#include <string>

namespace quillon {

// Makes the folders from `folder` (which must exist) down to `path`, one
// level at a time; a link or a file standing where a folder belongs is never
// entered. Raises ZipException with the system's text.
void MakeEntryFolders(const std::string& folder, const std::string& path);

// The file an entry is written to, through the platform's destination file:
// never written through a link, and removed unless it was finished.
class ZipEntryOutput {
public:
    // `path` lies below `folder`; the folders between are made first.
    ZipEntryOutput(const std::string& folder, const std::string& path);
    ~ZipEntryOutput();
    ZipEntryOutput(const ZipEntryOutput&) = delete;
    ZipEntryOutput& operator=(const ZipEntryOutput&) = delete;

    void Write(const char* data, std::size_t size);
    // Keeps the file.
    void Finish();

private:
    [[noreturn]] void Fail(const char* what, unsigned long error);

    std::string path_;
    std::optional<platform::BlockFile> file_;
};

}
