#pragma once

#include "platform/registry.h"

#include <filesystem>
#include <memory>

namespace quillon::platform::posix {

// A registry kept in one text file (see registry_file_format.h). Each
// openCurrentUser reads the file; the changes made through that tree are
// merged into the file's latest content when a key is flushed and when the
// last key of the tree is closed, under a lock and by an atomic replace, so
// that two programs writing different values both keep theirs.
class FileRegistry : public Registry {
public:
    explicit FileRegistry(std::filesystem::path file) : file_(std::move(file)) {}

    long openCurrentUser(std::unique_ptr<RegKey>& out) override;

private:
    std::filesystem::path file_;
};

// $XDG_CONFIG_HOME/quillon/registry.reg, or ~/.config/quillon/registry.reg.
std::filesystem::path defaultRegistryFile();

}
