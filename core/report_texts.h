#pragma once
// Texts that more than one worker writes into reports and the information
// box, each defined once.

#include <string>
#include <string_view>

namespace quillon {

inline std::string UnableToCreateFolderText(std::string_view folder)
{
    return "Unable to create folder '" + std::string(folder) + "'";
}

// The program's own wording, misspelt as users have always seen it.
inline std::string UnhandledErrorText(std::string_view archive)
{
    return "Unhandeled error in " + std::string(archive);
}

// The first line of an archive's work.
inline std::string ArchiveStartText(bool testMode, std::string_view archive)
{
    return (testMode ? "Testing archive: " : "Extracting from: ") + std::string(archive);
}

}
