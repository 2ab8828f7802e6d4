#pragma once

#include "core/zip/zip_action_callback.h"
#include "core/zip/zip_exception.h"

#include <cstdint>
#include <string>
#include <vector>

struct zip;
struct zip_error;

namespace quillon {

struct ZipEntryHeader {
    std::string name;        // the stored path, "/" separated
    std::uint64_t size = 0;  // uncompressed
    bool directory = false;
    bool encrypted = false;
    bool winzipAes = false;  // WinZip AES, checked by its authentication code
};

// The ZIP kit over libzip: exactly the reading operations extraction needs.
// Paths are UTF-8. Failures raise ZipException; a damaged entry makes test
// and extract return false. An entry is never written outside the folder
// given (the rule of entry_destination.h) nor through a link, and what was
// written of an entry that did not finish is removed. An entry succeeds only
// when all its data was read and checked: its CRC, or for an AE-2 AES entry,
// which has none, its authentication code.
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    void SetCallback(ZipActionCallback* callback) { callback_ = callback; }
    void Open(const std::string& path);
    // For .jar files: names are UTF-8 as Java writes them, never taken for CP437.
    void TakeNamesAsUtf8() { namesAsUtf8_ = true; }
    std::uint64_t EntryCount() const;
    ZipEntryHeader EntryHeader(std::uint64_t index) const;
    void SetPassword(const std::string& password);
    bool TestEntry(std::uint64_t index);
    // Writes the entry below `folder` with its stored path; a directory entry
    // makes the folder.
    bool ExtractEntry(std::uint64_t index, const std::string& folder);
    void Close();
    // After an exception: lets the archive go without any further check.
    void CloseAfterException();

private:
    bool ProcessEntry(std::uint64_t index, const ZipEntryHeader& header, const std::string& folder,
        const std::string& destination);
    // False for damage; raises for a wrong password and any other failure.
    bool EntryReadFailed(const ZipEntryHeader& header, zip_error* error);
    bool AuthenticationCodeMatches(std::uint64_t index, const ZipEntryHeader& header);

    zip* archive_ = nullptr;
    ZipActionCallback* callback_ = nullptr;
    bool namesAsUtf8_ = false;
    std::vector<char> buffer_;  // one block, kept from entry to entry
};

}
