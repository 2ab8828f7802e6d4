#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct RARHeaderDataEx;

namespace quillon::rar {

// Result codes of the UnRAR library's DLL interface (ERAR_*).
enum class RarResult : int {
    Success = 0,
    EndArchive = 10,
    NoMemory = 11,
    BadData = 12,
    BadArchive = 13,
    UnknownFormat = 14,
    OpenFailed = 15,
    CreateFailed = 16,
    CloseFailed = 17,
    ReadFailed = 18,
    WriteFailed = 19,
    SmallBuffer = 20,
    Unknown = 21,
    MissingPassword = 22,
    BadReference = 23,
    BadPassword = 24,
};

enum class RarOpenMode {
    List,           // headers of the whole set; entries continued from an earlier volume are passed over
    ListOneVolume,  // headers as they stand, continued entries too: reading stays in the opened volume
    Extract,
};
enum class RarOperation { Skip, Test, Extract };

// The archive's main header flags, as the library reports them at open.
struct RarArchiveFlags {
    bool volume = false;
    bool firstVolume = false;
    bool newNumbering = false;
    bool encryptedHeaders = false;
    bool solid = false;
};

// One file header. The name is UTF-8 with the separators the library writes
// with on this platform.
struct RarEntry {
    std::string name;
    std::uint64_t unpackedSize = 0;
    bool directory = false;
    bool encrypted = false;
    bool splitBefore = false;  // continues from the previous volume
};

// What the library asks while it works; called on the thread of the call.
class RarArchiveEvents {
public:
    virtual ~RarArchiveEvents() = default;
    // The library moved on to the next volume of the set.
    virtual void OnNextVolume(const std::string& path) = 0;
    // The next volume is not there; the library then fails with OpenFailed.
    virtual void OnMissingVolume(const std::string& path) = 0;
    // Before each block of unpacked data is written or tested; false stops
    // the library, which then fails with Unknown and removes the unfinished file.
    virtual bool OnData(std::size_t bytes) = 0;
};

// One open archive of the UnRAR library, closed when the object ends. Paths
// are UTF-8. The password answers the library's question for encrypted files
// or headers; an empty one answers "no password". The library keeps
// process-wide state: one archive is worked on at a time.
class RarArchive {
public:
    RarArchive(std::string_view path, RarOpenMode mode, std::string_view password, RarArchiveEvents& events);
    ~RarArchive();
    RarArchive(const RarArchive&) = delete;
    RarArchive& operator=(const RarArchive&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    RarResult OpenResult() const { return openResult_; }
    const RarArchiveFlags& Flags() const { return flags_; }

    // The next file header; EndArchive after the last.
    RarResult ReadHeader(RarEntry& entry);
    // Skips, tests or extracts the file of the header just read. Extraction
    // writes below `destinationFolder` by the entry's stored path; the library
    // strips "..", drive and absolute parts there and always overwrites.
    RarResult Process(RarOperation operation, std::string_view destinationFolder);

    // The system's text for the error that made the last call fail, with
    // line breaks turned into blanks; empty when there is none.
    const std::string& LastSystemError() const { return lastSystemError_; }

    // Whether the library met anything it counts as a warning or an error
    // since this archive was opened, returned codes aside: an end of the file
    // inside a header among them, where it still answers EndArchive.
    bool LibraryWarned() const;

private:
    friend struct LibraryCallback;
    int OnLibraryMessage(unsigned message, std::intptr_t first, std::intptr_t second);
    RarResult Finish(int code);

    RarArchiveEvents& events_;
    // One header filled entry after entry: it holds about 10 KB of names,
    // too much to clear for each of many small files.
    std::unique_ptr<RARHeaderDataEx> header_;
    std::wstring password_;
    std::string folder_;  // the last destination, converted once for all its entries
    std::wstring wideFolder_;
    void* handle_ = nullptr;
    RarResult openResult_ = RarResult::Success;
    RarArchiveFlags flags_;
    std::string lastSystemError_;
};

}
