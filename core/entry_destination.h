#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Where an archive entry named `entryName` lands below `folder`, or nothing
// when the name must be refused. Names are judged by Windows' rules on every
// platform, so one archive gets the same verdict everywhere: both slashes
// separate, each component loses its trailing spaces and dots, and a name is
// refused when it is absolute (leading separator, which covers "\\?\" and
// UNC), holds a ':' (drive letters, alternate data streams), has a component
// made only of dots and spaces (".", "..", ".. ", "..  ."), or names a
// reserved device (CON, NUL, COM1, "aux.txt", ...). The path returned is
// where the file system puts the entry: on Windows the trimmed components
// joined by backslashes, elsewhere the name as it stands.
std::optional<std::string> EntryDestination(std::string_view folder, std::string_view entryName);

// The error text of a refused entry.
std::string InvalidEntryNameMessage(std::string_view entryName);

}
