/*
 * Reads ZIP archives through libzip, turning its error codes into exceptions or, for damaged
 * entries, into a false result. Opening runs checks of its own before and after libzip's; an entry
 * is then tested or extracted by one shared read loop, which differs only in whether there is a
 * destination to write to. The archive has to be open before entries are read or a password is
 * set. One libzip handle is held at a time, and a failed open leaves none.
 */
#include "core/zip/zip_archive.h"

#include "core/entry_destination.h"
#include "core/zip/zip64_end_check.h"
#include "core/zip/zip_entry_output.h"
#include "core/zip/zip_file_source.h"
#include "core/zip/zip_overlap_check.h"

#include <zip.h>

#include <memory>
#include <optional>
#include <vector>

namespace quillon {

namespace {

constexpr std::size_t kBlockSize = 256 * 1024;
constexpr char kDamagedText[] = "Damaged or not a zip file.";
constexpr char kAbortedText[] = "Action aborted.";
constexpr char kBadPasswordText[] = "An incorrect password set for the file being decrypted.";
constexpr char kOverlappingText[] = "overlapping entries (possible zip bomb)";

// Copies the text, because libzip's string belongs to the error and goes away when the error or
// its archive is released.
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

// Lets unique_ptr close the entry on every way out of a read loop, exceptions included.
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}

// Discards instead of calling Close(), which can throw and must not do so from a destructor.
ZipArchive::~ZipArchive()
{
    CloseAfterException();
}

void ZipArchive::Open(const std::string& path)
{
    CloseAfterException();
    // Before libzip judges the archive, so that a bomb is named as one
    // whatever else is wrong with it.
    if (ZipEntriesOverlap(path))
        throw ZipException(kZipOverlapping, kOverlappingText);
    zip_error_t error;
    zip_error_init(&error);
    // When no block-reading source can be made, libzip's own file source is tried; 0 and -1 ask
    // for the whole file. `error` then tells of the last attempt.
    zip_source_t* source = CreateBlockReadSource(path, &error);
    if (!source)
        source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (source) {
        // Every local header must agree with its central directory entry: a
        // damaged header is never passed over.
        archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // libzip takes over the source only when the open succeeds; after a failure it still has
        // to be freed here.
        if (!archive_)
            zip_source_free(source);
    }
    if (!archive_) {
        // Code and text are taken out before zip_error_fini releases what the error holds. The
        // three codes that mean a broken or foreign file share one damage exception; others, such
        // as a file that cannot be opened, keep libzip's code and text.
        const int code = zip_error_code_zip(&error);
        std::string text = LibzipText(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_EOF)
            throw ZipException(kZipDamaged, kDamagedText);
        throw ZipException(code, text);
    }
    zip_error_fini(&error);
    // libzip has accepted the archive by now, so it is let go before the throw; otherwise the
    // object would stay open on an archive it has just refused.
    if (!ZipEndRecordsAgree(path)) {
        CloseAfterException();
        throw ZipException(kZipDamaged, kDamagedText);
    }
}

std::uint64_t ZipArchive::EntryCount() const
{
    return archive_ ? static_cast<std::uint64_t>(zip_get_num_entries(archive_, 0)) : 0;
}

// Fields libzip does not mark as valid keep a neutral value: an empty name, size 0, not encrypted.
// The index has to be below EntryCount().
ZipEntryHeader ZipArchive::EntryHeader(std::uint64_t index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Raw hands the name bytes over unchanged; guess lets libzip work out the encoding and convert
    // to UTF-8.
    if (zip_stat_index(archive_, index, namesAsUtf8_ ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_GUESS, &stat) != 0)
        throw ZipException(zip_error_code_zip(zip_get_error(archive_)), LibzipText(zip_get_error(archive_)));
    ZipEntryHeader header;
    header.name = (stat.valid & ZIP_STAT_NAME) ? stat.name : "";
    header.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    header.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    header.winzipAes = header.encrypted
        && (stat.encryption_method == ZIP_EM_AES_128 || stat.encryption_method == ZIP_EM_AES_192
            || stat.encryption_method == ZIP_EM_AES_256);
    std::uint8_t system = 0;
    std::uint32_t attributes = 0;
    zip_file_get_external_attributes(archive_, index, 0, &system, &attributes);
    // DOS-style hosts keep the directory attribute in the low byte.
    const bool dosAttributes = system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT;
    // Either sign is enough: "docs/" is a directory on any host, while "docs" is one only when a
    // DOS-style host set the 0x10 bit. Other hosts' attribute bits are not consulted.
    header.directory = header.name.ends_with('/') || header.name.ends_with('\\')
        || (dosAttributes && (attributes & 0x10));
    return header;
}

void ZipArchive::SetPassword(const std::string& password)
{
    // The password belongs to the open libzip handle, so it has to be set again after each Open().
    // An empty one clears the default instead of setting a password of no characters.
    zip_set_default_password(archive_, password.empty() ? nullptr : password.c_str());
}

bool ZipArchive::TestEntry(std::uint64_t index)
{
    // The empty destination is what makes this a test: the data is read and checked but no output
    // is created.
    return ProcessEntry(index, EntryHeader(index), {}, {});
}

bool ZipArchive::ExtractEntry(std::uint64_t index, const std::string& folder)
{
    const ZipEntryHeader header = EntryHeader(index);
    std::optional<std::string> destination = EntryDestination(folder, header.name);
    // The stored name is judged before any folder or file is made, so a refused entry leaves
    // nothing on disk.
    if (!destination)
        throw ZipException(ZIP_ER_INVAL, InvalidEntryNameMessage(header.name));
    // Directory entries end here: no data is read and the callback is not told of them.
    if (header.directory) {
        MakeEntryFolders(folder, *destination);
        return true;
    }
    return ProcessEntry(index, header, folder, *destination);
}

bool ZipArchive::ProcessEntry(std::uint64_t index, const ZipEntryHeader& header, const std::string& folder,
    const std::string& destination)
{
    if (callback_)
        callback_->OnEntryStart(header.name, destination);

    // Opened before the output is created, so a missing password, or a wrong one noticed on
    // opening, creates no file.
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive_, index, 0));
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            throw ZipException(kZipBadPassword, kBadPasswordText);
        return EntryReadFailed(header, zip_get_error(archive_));
    }

    std::optional<ZipEntryOutput> output;
    if (!destination.empty())
        output.emplace(folder, destination);
    buffer_.resize(kBlockSize);
    // Reads until libzip returns 0 rather than counting up to header.size, because the CRC is
    // compared only when the end of the data is reached. With full reads, an entry of 600 KiB
    // comes as 256, 256 and 88 KiB, with one progress call after each.
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer_.data(), buffer_.size());
        if (read == 0)
            break;
        if (read < 0)
            return EntryReadFailed(header, zip_file_get_error(file.get()));
        if (output)
            output->Write(buffer_.data(), static_cast<std::size_t>(read));
        if (callback_ && !callback_->OnProgress(static_cast<std::uint64_t>(read)))
            throw ZipException(kZipAborted, kAbortedText);
    }
    // Has to come before Finish(): an entry whose code does not match leaves with its output
    // unfinished, like one that failed while being read.
    if (header.winzipAes && !AuthenticationCodeMatches(index, header))
        return false;
    if (output)
        output->Finish();
    return true;
}

// Never returns true, so callers can return its result directly. With traditional encryption,
// broken data and a wrong password cannot be told apart: about one wrong password in 256 passes a
// one-byte check. Such damage is therefore raised as a bad password, while for plain and AES
// entries it gives false.
bool ZipArchive::EntryReadFailed(const ZipEntryHeader& header, zip_error_t* error)
{
    const int code = zip_error_code_zip(error);
    // A wrong traditional password can pass its one-byte check and show only
    // as broken data; an AES password has a real check.
    if (header.encrypted && !header.winzipAes && IsDamage(code))
        throw ZipException(kZipBadPassword, kBadPasswordText);
    if (IsDamage(code))
        return false;
    throw ZipException(code, LibzipText(error));
}

// Unpacking can end at the end of the compressed stream without reading the
// code that follows the data, and an AE-2 entry has no CRC to fall back on:
// the packed data is read through once more, to its end, where libzip
// compares the code.
bool ZipArchive::AuthenticationCodeMatches(std::uint64_t index, const ZipEntryHeader& header)
{
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive_, index, ZIP_FL_COMPRESSED));
    if (!file)
        return EntryReadFailed(header, zip_get_error(archive_));
    for (;;) {
        // Relies on ProcessEntry having sized `buffer_`: with an empty buffer the first read would
        // return 0 and pass for a match. The callback is not called during this second pass, so
        // progress counts the data once.
        const zip_int64_t read = zip_fread(file.get(), buffer_.data(), buffer_.size());
        if (read == 0)
            return true;
        if (read < 0)
            return EntryReadFailed(header, zip_file_get_error(file.get()));
    }
}

void ZipArchive::Close()
{
    if (!archive_)
        return;
    zip* archive = archive_;
    // Cleared before zip_close, so that after a failure the object holds no archive and the
    // destructor does not discard it a second time.
    archive_ = nullptr;
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the handle alive; its error is copied first, since zip_discard
        // frees both.
        std::string text = LibzipText(zip_get_error(archive));
        const int code = zip_error_code_zip(zip_get_error(archive));
        zip_discard(archive);
        throw ZipException(code, text);
    }
}

// Does not throw and does nothing when no archive is open, so it can be called repeatedly and from
// the destructor.
void ZipArchive::CloseAfterException()
{
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
}

}
