#pragma once

#include <string>
#include <string_view>

namespace quillon {

// "rar,r00,…,r30,000,001,zip,": the files offered to the job list at all.
// The context-menu extension carries the same text.
const std::string& AcceptedExtensions();

// "rar," then "r00,"…"r99,", "000,"…"120,", "s00,"…"s99,": names of RAR volumes.
const std::string& VolumeExtensions();

// The comma-list test: the extension followed by one comma occurs anywhere in
// the list. Unanchored on purpose, so every tail of an entry passes ("ar", "0").
bool InCommaList(std::string_view extension, std::string_view list);

// A single path handed over on the command line: a non-empty extension in the accepted list.
bool IsAcceptedExtension(std::string_view path);

// A dragged path the main window offers to take: a folder, or an extension in
// the accepted list, where no extension passes too (the list holds a lone ",").
bool IsDroppable(std::string_view path);

// No extension, or one in the volume list.
bool IsVolumeExtension(std::string_view path);

}
