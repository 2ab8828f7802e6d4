#pragma once

#include "platform/file_access.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Receives the RAR layer's message about a file the library cannot open:
// "\nCannot open <path>".
using RarMessageSink = std::function<void(const std::string& message)>;

// Whether the path is a RAR archive: a ".rar" name without opening it;
// otherwise whether the library finds a RAR archive in the file (which takes
// self-extracting archives too). A file the library cannot open is judged by
// its name: no extension, or a volume extension.
bool IsRarArchive(std::string_view path, const RarMessageSink& messages);

// The first volume of the set the archive belongs to, or the path itself
// when it is no volume, already the first one, or cannot be read. A first
// volume that is not there is looked for among files of the same name with
// any extension; with `searchFallback` then among files of the same set
// prefix and length with a volume extension.
std::string FirstVolumeOf(std::string_view path, bool searchFallback, const RarMessageSink& messages);

// IsRarArchive and, for a RAR archive, FirstVolumeOf with the search
// fallback, from one look into the file; nothing for no RAR archive.
// `start` may hold the file's first rar::kVolumeStartBytes bytes, read
// already by the caller.
std::optional<std::string> RarItemFirstVolume(std::string_view path, const RarMessageSink& messages,
                                              const platform::FileStart* start = nullptr);

// Both paths belong to one set: their first volumes are equal ignoring case.
bool SameRarSet(std::string_view a, std::string_view b, const RarMessageSink& messages);

// Item kinds, compared exactly.
inline constexpr char kItemFolder[] = "folder";
inline constexpr char kItemZip[] = "zip";
inline constexpr char kItemRar[] = "rar";

struct ClassifiedItem {
    std::string kind;  // empty: not supported
    std::string path;  // for a RAR item, the first volume of its set
};

// Folder, ZIP by name, then RAR (replaced by its set's first volume), in that order.
ClassifiedItem ClassifyItem(std::string_view path, const RarMessageSink& messages);

}
