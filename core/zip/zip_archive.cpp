#include "core/zip/zip_archive.h"

#include "core/entry_destination.h"
#include "platform/text.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace quillon {

namespace {

constexpr std::size_t kBlockSize = 256 * 1024;
constexpr char kDamagedText[] = "Damaged or not a zip file.";
constexpr char kAbortedText[] = "Action aborted.";
constexpr char kBadPasswordText[] = "An incorrect password set for the file being decrypted.";

std::string LibzipText(zip_error_t* error)
{
    return zip_error_strerror(error);
}

// Errors that mean the entry's data is broken rather than the archive unreadable.
bool IsDamage(int code)
{
    return code == ZIP_ER_CRC || code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA || code == ZIP_ER_INCONS
        || code == ZIP_ER_EOF;
}

std::filesystem::path NativePath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The file an entry is written to; removed unless it was finished.
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : path_(path)
    {
        std::error_code error;
        std::filesystem::create_directories(NativePath(path).parent_path(), error);
        if (error)
            throw ZipException(ZIP_ER_OPEN, "Can't open file: " + error.message(), path_);
#ifdef _WIN32
        file_ = _wfopen(platform::toWide(path).c_str(), L"wb");
#else
        file_ = std::fopen(path.c_str(), "wb");
#endif
        if (!file_)
            throw ZipException(ZIP_ER_OPEN, std::string("Can't open file: ") + std::strerror(errno), path_);
    }
    ~OutputFile()
    {
        if (file_) {
            std::fclose(file_);
            std::error_code ignored;
            std::filesystem::remove(NativePath(path_), ignored);
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const char* data, std::size_t size)
    {
        if (std::fwrite(data, 1, size, file_) != size)
            throw ZipException(ZIP_ER_WRITE, std::string("Write error: ") + std::strerror(errno), path_);
    }
    void Finish()
    {
        std::FILE* file = file_;
        file_ = nullptr;
        if (std::fclose(file) != 0) {
            const int error = errno;
            std::error_code ignored;
            std::filesystem::remove(NativePath(path_), ignored);
            throw ZipException(ZIP_ER_WRITE, std::string("Write error: ") + std::strerror(error), path_);
        }
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}

ZipArchive::~ZipArchive()
{
    CloseAfterException();
}

void ZipArchive::Open(const std::string& path)
{
    CloseAfterException();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive_)
            zip_source_free(source);
    }
    if (!archive_) {
        const int code = zip_error_code_zip(&error);
        std::string text = LibzipText(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_EOF)
            throw ZipException(kZipDamaged, kDamagedText);
        throw ZipException(code, text);
    }
    zip_error_fini(&error);
}

std::uint64_t ZipArchive::EntryCount() const
{
    return archive_ ? static_cast<std::uint64_t>(zip_get_num_entries(archive_, 0)) : 0;
}

ZipEntryHeader ZipArchive::EntryHeader(std::uint64_t index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, namesAsUtf8_ ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_GUESS, &stat) != 0)
        throw ZipException(zip_error_code_zip(zip_get_error(archive_)), LibzipText(zip_get_error(archive_)));
    ZipEntryHeader header;
    header.name = (stat.valid & ZIP_STAT_NAME) ? stat.name : "";
    header.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    header.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    std::uint8_t system = 0;
    std::uint32_t attributes = 0;
    zip_file_get_external_attributes(archive_, index, 0, &system, &attributes);
    // DOS-style hosts keep the directory attribute in the low byte.
    const bool dosAttributes = system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT;
    header.directory = header.name.ends_with('/') || header.name.ends_with('\\')
        || (dosAttributes && (attributes & 0x10));
    return header;
}

void ZipArchive::SetPassword(const std::string& password)
{
    zip_set_default_password(archive_, password.empty() ? nullptr : password.c_str());
}

bool ZipArchive::TestEntry(std::uint64_t index)
{
    return ProcessEntry(index, EntryHeader(index), {});
}

bool ZipArchive::ExtractEntry(std::uint64_t index, const std::string& folder)
{
    const ZipEntryHeader header = EntryHeader(index);
    std::optional<std::string> destination = EntryDestination(folder, header.name);
    if (!destination)
        throw ZipException(ZIP_ER_INVAL, InvalidEntryNameMessage(header.name));
    if (header.directory) {
        std::error_code error;
        std::filesystem::create_directories(NativePath(*destination), error);
        if (error)
            throw ZipException(ZIP_ER_OPEN, "Can't open file: " + error.message(), *destination);
        return true;
    }
    return ProcessEntry(index, header, *destination);
}

bool ZipArchive::ProcessEntry(std::uint64_t index, const ZipEntryHeader& header, const std::string& destination)
{
    if (callback_)
        callback_->OnEntryStart(header.name, destination);

    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive_, index, 0));
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            throw ZipException(kZipBadPassword, kBadPasswordText);
        if (IsDamage(code))
            return false;
        throw ZipException(code, LibzipText(zip_get_error(archive_)));
    }

    std::optional<OutputFile> output;
    if (!destination.empty())
        output.emplace(destination);
    buffer_.resize(kBlockSize);
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer_.data(), buffer_.size());
        if (read == 0)
            break;
        if (read < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            // A wrong traditional password can pass its one-byte check and
            // show only as broken data.
            if (header.encrypted && IsDamage(code))
                throw ZipException(kZipBadPassword, kBadPasswordText);
            if (IsDamage(code))
                return false;
            throw ZipException(code, LibzipText(zip_file_get_error(file.get())));
        }
        if (output)
            output->Write(buffer_.data(), static_cast<std::size_t>(read));
        if (callback_ && !callback_->OnProgress(static_cast<std::uint64_t>(read)))
            throw ZipException(kZipAborted, kAbortedText);
    }
    if (output)
        output->Finish();
    return true;
}

void ZipArchive::Close()
{
    if (!archive_)
        return;
    zip* archive = archive_;
    archive_ = nullptr;
    if (zip_close(archive) != 0) {
        std::string text = LibzipText(zip_get_error(archive));
        const int code = zip_error_code_zip(zip_get_error(archive));
        zip_discard(archive);
        throw ZipException(code, text);
    }
}

void ZipArchive::CloseAfterException()
{
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
}

}
