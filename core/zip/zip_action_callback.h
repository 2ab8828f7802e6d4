#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// What the ZIP kit calls while it tests or extracts an entry, on the thread
// that called it.
class ZipActionCallback {
public:
    virtual ~ZipActionCallback() = default;

    // Before an entry's data; the base keeps both names. `pathOnDisk` is
    // empty when testing.
    virtual void OnEntryStart(const std::string& nameInArchive, const std::string& pathOnDisk)
    {
        fileInZip_ = nameInArchive;
        externalFile_ = pathOnDisk;
    }
    // After each block of unpacked data; false stops the kit, which removes
    // what it wrote of the entry and throws kZipAborted.
    virtual bool OnProgress(std::uint64_t bytes) = 0;

    const std::string& fileInZip() const { return fileInZip_; }
    const std::string& externalFile() const { return externalFile_; }

private:
    std::string fileInZip_;
    std::string externalFile_;
};

}
