#pragma once

#include "platform/posix/registry_tree.h"
#include "platform/registry.h"

#include <memory>
#include <string_view>

namespace quillon::platform::posix {

// A registry that lives only as long as the object: the tree the native
// tests run against.
class MemoryRegistry : public Registry {
public:
    // Starts as a new user's tree: "Software" and nothing below it.
    MemoryRegistry() : tree_(RegistryTree::create()) { tree_->createKey("Software", false); }

    long openCurrentUser(std::unique_ptr<RegKey>& out) override
    {
        out = tree_->openRoot();
        return regerror::kOk;
    }

    // Creates a volatile key, as a program outside Quillon may have done.
    long createVolatileKey(std::string_view path) { return tree_->createKey(path, true); }

private:
    std::shared_ptr<RegistryTree> tree_;
};

}
