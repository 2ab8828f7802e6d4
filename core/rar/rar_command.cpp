/*
 * Prepares the input of a RAR operation; a test leaves the destination empty, and an empty
 * password stays empty.
 */
#include "core/rar/rar_command.h"

#include "core/rows/path_names.h"

namespace quillon {

std::string NormalizedDestination(std::string_view destination)
{
    std::string folder(destination);
    const std::string networkPrefix(2, kPathSeparator);
    const bool bareDrive = folder.size() == 2 && folder[1] == ':';
    const bool networkPath = folder.starts_with(networkPrefix) && !folder.ends_with(kPathSeparator);
    // At most one separator is added: "E:" has size 2 and gets it, while "E:out" and an empty text
    // stay unchanged.
    if (bareDrive || networkPath)
        folder += kPathSeparator;
    return folder;
}

RarCommand BuildRarCommand(bool testMode, std::string_view destination, std::string_view password)
{
    RarCommand command;
    command.operation = testMode ? rar::RarOperation::Test : rar::RarOperation::Extract;
    command.password = password;
    if (!testMode)
        command.destination = NormalizedDestination(destination);
    return command;
}

}
