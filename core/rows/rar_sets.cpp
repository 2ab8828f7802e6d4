#include "core/rows/rar_sets.h"

#include "core/rows/extension_lists.h"
#include "core/rows/path_names.h"
#include "core/rar/rar_archive.h"
#include "core/rar/rar_failures.h"
#include "core/rar/rar_volume_headers.h"
#include "core/rows/volume_names.h"
#include "platform/utf8_path.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace quillon {
namespace {

using rar::RarResult;

// Inspection reads headers of one volume only: no volume changes, no data.
class NoEvents : public rar::RarArchiveEvents {
    void OnNextVolume(const std::string&) override {}
    void OnMissingVolume(const std::string&) override {}
    bool OnData(std::size_t) override { return false; }
};

struct Inspection {
    bool opened = false;        // the library could read the file
    bool rar = false;           // and found a RAR archive in it
    bool notFirstVolume = false;
    bool newNumbering = false;
};

// Opens the file the way listing does. Without a password a header-encrypted
// archive still counts as RAR, but its volume flags stay unknown.
Inspection Inspect(std::string_view path, const RarMessageSink& messages, const platform::FileStart* fileStart = nullptr)
{
    Inspection result;
    // Most files answer from their first block; an open through the library
    // costs far more than reading it.
    const rar::VolumeStart start =
        fileStart ? rar::ParseVolumeStart(fileStart->bytes, fileStart->wholeFile) : rar::ReadVolumeStart(path);
    if (start.headers) {
        result.opened = result.rar = true;
        result.notFirstVolume = start.headers->notFirstVolume;
        result.newNumbering = start.headers->newNumbering;
        return result;
    }
    if (start.noArchive) {
        result.opened = true;
        return result;
    }
    try {
        NoEvents events;
        // Plain listing would pass over an entry continued from the previous
        // volume by reading on through every later volume of the set.
        rar::RarArchive archive(path, rar::RarOpenMode::ListOneVolume, {}, events);
        switch (archive.OpenResult()) {
        case RarResult::Success:
            break;
        case RarResult::BadArchive:
            result.opened = true;
            return result;
        case RarResult::MissingPassword:
        case RarResult::BadPassword:
        case RarResult::UnknownFormat:
            result.opened = result.rar = true;
            return result;
        default:
            if (messages) {
                std::string_view format = rar_format::kCannotOpen;
                messages(std::string(format.substr(0, format.find("%s"))) + std::string(path));
            }
            return result;
        }
        result.opened = result.rar = true;
        const rar::RarArchiveFlags& flags = archive.Flags();
        result.newNumbering = flags.newNumbering;
        if (flags.volume) {
            rar::RarEntry first;
            bool continues = !flags.encryptedHeaders && archive.ReadHeader(first) == RarResult::Success
                && first.splitBefore;
            result.notFirstVolume = continues || !flags.firstVolume;
        }
    } catch (const std::exception&) {
        return Inspection{};
    }
    return result;
}

bool StartsWithName(std::string_view name, std::string_view prefix)
{
    if constexpr (platform::kWindowsPathRules)
        return LowerCase(name).starts_with(LowerCase(prefix));
    return name.starts_with(prefix);
}

// The files of `folder` whose names start with `prefix`, in the order the
// file system lists them.
std::vector<std::string> FilesStartingWith(const std::string& folder, std::string_view prefix)
{
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(platform::PathFromUtf8(folder), error), end; !error && it != end;
         it.increment(error)) {
        std::string name = platform::Utf8OfPath(it->path().filename());
        if (StartsWithName(name, prefix) && it->is_regular_file(error))
            files.push_back(folder + kPathSeparator + name);
    }
    return files;
}

// The library's own search for a missing first volume: a file of the same
// name with any extension that is a RAR archive and not a later volume.
std::string LibraryFallback(const std::string& formed, const RarMessageSink& messages)
{
    std::string name = NameOf(formed);
    size_t dot = name.rfind('.');
    std::string stem = name.substr(0, dot == std::string::npos ? name.size() : dot) + ".";
    for (const std::string& candidate : FilesStartingWith(FolderOf(formed), stem)) {
        Inspection inspection = Inspect(candidate, messages);
        if (inspection.rar && !inspection.notFirstVolume)
            return candidate;
    }
    return formed;
}

// A set whose first volume is missing may still start with another volume
// of the same name and width: "movie.000", "movie.r00" next to no "movie.rar".
std::string PrefixAndLengthSearch(const FirstVolumeName& formed)
{
    std::string prefix = formed.path.substr(0, formed.volumeNumberStart);
    for (const std::string& candidate : FilesStartingWith(FolderOf(prefix), NameOf(prefix))) {
        if (candidate.size() == formed.path.size() && IsVolumeExtension(candidate))
            return candidate;
    }
    return formed.path;
}

}

namespace {

bool IsRar(std::string_view path, const Inspection& inspection)
{
    return inspection.opened ? inspection.rar : IsVolumeExtension(path);
}

std::string FirstVolumeFrom(std::string_view path, const Inspection& inspection, bool searchFallback,
                            const RarMessageSink& messages)
{
    if (!inspection.rar || !inspection.notFirstVolume)
        return std::string(path);

    const bool newNumbering = inspection.newNumbering && ExtensionOf(path) == "rar";
    FirstVolumeName formed = FormFirstVolumeName(path, newNumbering);
    if (IsFile(formed.path))
        return formed.path;
    formed.path = LibraryFallback(formed.path, messages);
    if (searchFallback && !IsFile(formed.path))
        return PrefixAndLengthSearch(formed);
    return formed.path;
}

}

bool IsRarArchive(std::string_view path, const RarMessageSink& messages)
{
    return ExtensionOf(path) == "rar" || IsRar(path, Inspect(path, messages));
}

std::string FirstVolumeOf(std::string_view path, bool searchFallback, const RarMessageSink& messages)
{
    return FirstVolumeFrom(path, Inspect(path, messages), searchFallback, messages);
}

std::optional<std::string> RarItemFirstVolume(std::string_view path, const RarMessageSink& messages,
                                              const platform::FileStart* fileStart)
{
    const Inspection inspection = Inspect(path, messages, fileStart);
    if (ExtensionOf(path) != "rar" && !IsRar(path, inspection))
        return std::nullopt;
    return FirstVolumeFrom(path, inspection, true, messages);
}

bool SameRarSet(std::string_view a, std::string_view b, const RarMessageSink& messages)
{
    return LowerCase(FirstVolumeOf(a, true, messages)) == LowerCase(FirstVolumeOf(b, true, messages));
}

ClassifiedItem ClassifyItem(std::string_view path, const RarMessageSink& messages)
{
    if (IsFolder(path))
        return {kItemFolder, std::string(path)};
    if (ExtensionOf(path) == "zip")
        return {kItemZip, std::string(path)};
    if (std::optional<std::string> firstVolume = RarItemFirstVolume(path, messages))
        return {kItemRar, std::move(*firstVolume)};
    return {};
}

}
