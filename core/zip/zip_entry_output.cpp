/*
 * Creates the file an entry is unpacked to, with the folders above it. The constructor makes the
 * folders, refuses a link and opens the destination; Write then takes the data, and Finish closes
 * the file and empties file_. A filled file_ therefore means an unfinished file, which the
 * destructor deletes.
 */
#include "core/zip/zip_entry_output.h"

#include "core/rows/path_names.h"
#include "core/zip/zip_exception.h"
#include "platform/file_access.h"

#include <zip.h>

namespace quillon {
namespace {

[[noreturn]] void RaiseFolderFailure(const std::string& folder, unsigned long error)
{
    throw ZipException(ZIP_ER_OPEN, "Can't create folder: " + platform::SystemErrorText(error), folder);
}

}

void MakeEntryFolders(const std::string& folder, const std::string& path)
{
    // With "/" as separator, folder "/out" and path "/out/a/b" give start 5, so the levels tried
    // are "/out/a" and "/out/a/b".
    size_t start = folder.size();
    while (start < path.size() && path[start] == kPathSeparator)
        ++start;
    for (size_t end = path.find(kPathSeparator, start);; end = path.find(kPathSeparator, end + 1)) {
        const std::string level = path.substr(0, end);
        // A doubled separator gives a level ending in one, which names the folder just handled and
        // is skipped.
        if (level.size() > folder.size() && level.back() != kPathSeparator) {
            platform::PathKind kind = platform::KindOfPath(level);
            if (kind == platform::PathKind::Missing) {
                const unsigned long error = platform::CreateOneFolder(level);
                // Looked up again because another program may have made the folder meanwhile; the
                // creation error counts only if nothing is there.
                kind = platform::KindOfPath(level);
                if (error != 0 && kind == platform::PathKind::Missing)
                    RaiseFolderFailure(level, error);
            }
            if (kind != platform::PathKind::Folder)
                RaiseFolderFailure(level, platform::NotAFolderError());
        }
        if (end == std::string::npos)
            return;
    }
}

ZipEntryOutput::ZipEntryOutput(const std::string& folder, const std::string& path) : path_(path)
{
    const size_t cut = path.rfind(kPathSeparator);
    // For a file directly in `folder` the cut is not past the folder's end, and there is nothing
    // to make.
    if (cut != std::string::npos && cut > folder.size())
        MakeEntryFolders(folder, path.substr(0, cut));
    // A link left in the extract-to folder must not send the entry elsewhere.
    if (platform::KindOfPath(path) == platform::PathKind::Link)
        throw ZipException(ZIP_ER_OPEN, "Can't open file: a link stands at its place", path_);
    platform::BlockFile file = platform::BlockFile::CreateDestination(path);
    if (!file.isOpen())
        throw ZipException(ZIP_ER_OPEN, "Can't open file: " + platform::SystemErrorText(file.error()), path_);
    file_.emplace(std::move(file));
}

ZipEntryOutput::~ZipEntryOutput()
{
    if (file_) {
        file_->close();
        platform::RemovePartialFile(path_);
    }
}

void ZipEntryOutput::Write(const char* data, std::size_t size)
{
    if (!file_->write(data, size))
        Fail("Write error: ", file_->error());
}

void ZipEntryOutput::Finish()
{
    const unsigned long error = file_->finish();
    if (error != 0)
        Fail("Write error: ", error);
    file_.reset();
}

void ZipEntryOutput::Fail(const char* what, unsigned long error)
{
    // Emptying file_ before the throw keeps the destructor from deleting a second time.
    file_->close();
    file_.reset();
    platform::RemovePartialFile(path_);
    throw ZipException(ZIP_ER_WRITE, what + platform::SystemErrorText(error), path_);
}

}
