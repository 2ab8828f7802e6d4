#pragma once

#include "platform/registry.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform::posix {

// One change to a tree, as the file-backed registry records it to replay it
// onto the file's latest content.
struct TreeChange {
    enum class Kind { CreateKey, SetValue, DeleteKey };
    Kind kind = Kind::CreateKey;
    std::string path;  // from the root, "\" separated
    std::string name;
    uint32_t type = 0;
    std::string data;
};

// Who keeps a tree beyond memory: told of every change that succeeded
// (under the tree's lock) and asked to flush.
class TreeObserver {
public:
    virtual ~TreeObserver() = default;
    virtual void changed(const TreeChange& change) = 0;
    virtual long flush() = 0;
};

// A registry key tree held in memory, with the rules of the Windows registry
// that the settings store can notice: key and value names compare ignoring
// ASCII letter case and keep the case they were created with, key names are
// at most 255 characters, a key with subkeys cannot be deleted, an open key
// that was deleted refuses further use, and a volatile key (never saved)
// cannot have non-volatile subkeys. Safe to use from several threads.
class RegistryTree : public std::enable_shared_from_this<RegistryTree> {
public:
    struct Node {
        std::string name;
        std::weak_ptr<Node> parent;
        bool isVolatile = false;
        bool deleted = false;
        std::vector<std::pair<std::string, RegValue>> values;  // in creation order
        std::vector<std::shared_ptr<Node>> children;            // in creation order
    };

    static std::shared_ptr<RegistryTree> create();

    std::unique_ptr<RegKey> openRoot();
    long createKey(std::string_view path, bool isVolatile);
    // Replays a change; failures are ignored, as a registry write's are.
    void apply(const TreeChange& change);
    void setObserver(std::shared_ptr<TreeObserver> observer);
    // Visits every key that is not volatile, parents before children, with its path.
    void forEachSavedKey(const std::function<void(const std::string& path, const Node&)>& visit) const;

    // Used by the open keys of this tree.
    long openBelow(const std::shared_ptr<Node>& from, std::string_view path, bool create, bool isVolatile,
                   std::shared_ptr<Node>& out);
    long query(const std::shared_ptr<Node>& node, std::string_view name, RegValue& out) const;
    long set(const std::shared_ptr<Node>& node, std::string_view name, uint32_t type, std::string_view data);
    long remove(const std::shared_ptr<Node>& from, std::string_view path);
    long flush(const std::shared_ptr<Node>& node);

private:
    RegistryTree();
    void notify(const TreeChange& change) const;

    mutable std::recursive_mutex mutex_;
    std::shared_ptr<Node> root_;
    std::shared_ptr<TreeObserver> observer_;
};

}
