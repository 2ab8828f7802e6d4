/*
 * Keeps registry keys as a tree of nodes in memory and hands out TreeKey handles to them. Handles
 * pass their calls to RegistryTree, where openBelow finds or creates nodes by path. Operations on
 * nodes lock mutex_, and apply and remove call others while holding it, so the mutex must let the
 * same thread lock it again. Changes to keys that are not volatile are reported to the observer
 * under that lock, while flush calls the observer after letting go of it.
 */
#include "platform/posix/registry_tree.h"

#include <algorithm>

namespace quillon::platform::posix {
namespace {

using Node = RegistryTree::Node;

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// Folds ASCII letters only; names that differ in the case of other letters are different names.
char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

// Length in UTF-16 units, the measure of the registry's name limits.
size_t utf16Length(std::string_view utf8)
{
    // Each byte that starts a character counts one unit, and the start of a four-byte character a
    // second one for its surrogate pair: C3 A9 counts 1, F0 9F 98 80 counts 2.
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80)
            ++units;
        if ((c & 0xF8) == 0xF0)
            ++units;
    }
    return units;
}

// Refusing control characters also keeps a key path on one line in the file format, which writes
// it unescaped.
bool validKeyName(std::string_view name)
{
    return utf16Length(name) <= kMaxKeyNameLength &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// Splits "a\b\c" into its names. Like the Windows registry, a path may not
// start with a separator, and empty names between separators are skipped.
long splitPath(std::string_view path, std::vector<std::string_view>& names)
{
    if (!path.empty() && path.front() == '\\')
        return regerror::kBadPathname;
    while (!path.empty()) {
        size_t cut = path.find('\\');
        std::string_view name = path.substr(0, cut);
        path.remove_prefix(cut == std::string_view::npos ? path.size() : cut + 1);
        if (name.empty())
            continue;
        // One bad name refuses the whole path, before openBelow has created anything.
        if (!validKeyName(name))
            return regerror::kInvalidParameter;
        names.push_back(name);
    }
    return regerror::kOk;
}

std::shared_ptr<Node> childNamed(const Node& node, std::string_view name)
{
    for (const auto& child : node.children)
        if (sameName(child->name, name))
            return child;
    return nullptr;
}

std::string joinPath(const std::string& base, std::string_view name)
{
    // No separator follows an empty base, because splitPath refuses a path that starts with one.
    return base.empty() ? std::string(name) : base + '\\' + std::string(name);
}

// Climbs from the node to the root, then joins the names in reverse. The root has no parent and is
// left out, so its own path is empty.
std::string pathOf(const Node& node)
{
    std::vector<const Node*> chain;
    std::shared_ptr<Node> parent;
    for (const Node* at = &node; (parent = at->parent.lock()); at = parent.get())
        chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path = joinPath(path, (*it)->name);
    return path;
}

// A handle to one node. It shares ownership of the tree, which therefore lives at least as long as
// the handle, and it keeps a deleted node alive so that later calls can be answered with
// kKeyDeleted.
class TreeKey : public RegKey {
public:
    TreeKey(std::shared_ptr<RegistryTree> tree, std::shared_ptr<Node> node)
        : tree_(std::move(tree)), node_(std::move(node)) {}

    long openSubkey(std::string_view path, bool create, std::unique_ptr<RegKey>& out) override
    {
        std::shared_ptr<Node> found;
        long result = tree_->openBelow(node_, path, create, false, found);
        if (result == regerror::kOk)
            out = std::make_unique<TreeKey>(tree_, std::move(found));
        return result;
    }
    long queryValue(std::string_view name, RegValue& out) override { return tree_->query(node_, name, out); }
    long setValue(std::string_view name, uint32_t type, std::string_view data) override
    {
        return tree_->set(node_, name, type, data);
    }
    long deleteSubkey(std::string_view path) override { return tree_->remove(node_, path); }
    long flush() override { return tree_->flush(node_); }

private:
    std::shared_ptr<RegistryTree> tree_;
    std::shared_ptr<Node> node_;
};

}

RegistryTree::RegistryTree() : root_(std::make_shared<Node>()) {}

// openRoot calls shared_from_this, which needs the tree to be owned by a shared_ptr.
std::shared_ptr<RegistryTree> RegistryTree::create()
{
    return std::shared_ptr<RegistryTree>(new RegistryTree());
}

std::unique_ptr<RegKey> RegistryTree::openRoot()
{
    return std::make_unique<TreeKey>(shared_from_this(), root_);
}

long RegistryTree::createKey(std::string_view path, bool isVolatile)
{
    std::shared_ptr<Node> node;
    return openBelow(root_, path, true, isVolatile, node);
}

void RegistryTree::setObserver(std::shared_ptr<TreeObserver> observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

// Callers hold mutex_, so changes reach the observer in the order they were made.
void RegistryTree::notify(const TreeChange& change) const
{
    if (observer_)
        observer_->changed(change);
}

long RegistryTree::openBelow(const std::shared_ptr<Node>& from, std::string_view path, bool create,
                             bool isVolatile, std::shared_ptr<Node>& out)
{
    std::lock_guard lock(mutex_);
    if (from->deleted)
        return regerror::kKeyDeleted;
    std::vector<std::string_view> names;
    if (long result = splitPath(path, names); result != regerror::kOk)
        return result;
    std::shared_ptr<Node> node = from;
    bool created = false;
    for (std::string_view name : names) {
        std::shared_ptr<Node> child = childNamed(*node, name);
        if (!child) {
            if (!create)
                return regerror::kNotFound;
            // A saved key cannot sit below one that is not saved. Keys created in this call share
            // isVolatile, so the refusal can only come before the first creation and leaves the
            // tree unchanged.
            if (node->isVolatile && !isVolatile)
                return regerror::kChildMustBeVolatile;
            child = std::make_shared<Node>();
            child->name = std::string(name);
            child->parent = node;
            child->isVolatile = isVolatile;
            node->children.push_back(child);
            created = true;
        }
        node = child;
    }
    // Reporting the deepest key is enough, because replaying it creates the missing parents too:
    // with A and B new in Software\A\B, only that full path is sent.
    if (created && !node->isVolatile)
        notify({TreeChange::Kind::CreateKey, pathOf(*node), {}, 0, {}});
    out = std::move(node);
    return regerror::kOk;
}

long RegistryTree::query(const std::shared_ptr<Node>& node, std::string_view name, RegValue& out) const
{
    std::lock_guard lock(mutex_);
    if (node->deleted)
        return regerror::kKeyDeleted;
    for (const auto& [valueName, value] : node->values) {
        if (sameName(valueName, name)) {
            out = value;
            return regerror::kOk;
        }
    }
    return regerror::kNotFound;
}

long RegistryTree::set(const std::shared_ptr<Node>& node, std::string_view name, uint32_t type,
                       std::string_view data)
{
    std::lock_guard lock(mutex_);
    if (node->deleted)
        return regerror::kKeyDeleted;
    if (utf16Length(name) > kMaxValueNameLength)
        return regerror::kInvalidParameter;
    RegValue value{type, std::string(data)};
    auto existing = std::find_if(node->values.begin(), node->values.end(),
                                 [&](const auto& entry) { return sameName(entry.first, name); });
    // An existing value keeps the first spelling of its name; only type and data are replaced.
    if (existing != node->values.end())
        existing->second = std::move(value);
    else
        node->values.emplace_back(std::string(name), std::move(value));
    if (!node->isVolatile)
        notify({TreeChange::Kind::SetValue, pathOf(*node), std::string(name), type, std::string(data)});
    return regerror::kOk;
}

long RegistryTree::remove(const std::shared_ptr<Node>& from, std::string_view path)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<Node> node;
    long result = openBelow(from, path, false, false, node);
    if (result != regerror::kOk)
        return result;
    std::shared_ptr<Node> parent = node->parent.lock();
    // Refuses the root, which has no parent, and keys that still have subkeys.
    if (!parent || !node->children.empty())
        return regerror::kAccessDenied;
    std::string removedPath = pathOf(*node);
    std::erase(parent->children, node);
    // Open handles may still hold the node; this flag makes their later calls return kKeyDeleted.
    node->deleted = true;
    if (!node->isVolatile)
        notify({TreeChange::Kind::DeleteKey, removedPath, {}, 0, {}});
    return regerror::kOk;
}

long RegistryTree::flush(const std::shared_ptr<Node>& node)
{
    std::shared_ptr<TreeObserver> observer;
    {
        std::lock_guard lock(mutex_);
        if (node->deleted)
            return regerror::kKeyDeleted;
        observer = observer_;
    }
    // Outside the lock: the observer may take its own locks and files.
    return observer ? observer->flush() : regerror::kOk;
}

void RegistryTree::apply(const TreeChange& change)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<Node> node;
    switch (change.kind) {
    case TreeChange::Kind::CreateKey:
        openBelow(root_, change.path, true, false, node);
        break;
    case TreeChange::Kind::SetValue:
        // The key is created again if it has gone meanwhile, so the value is not lost.
        if (openBelow(root_, change.path, true, false, node) == regerror::kOk)
            set(node, change.name, change.type, change.data);
        break;
    case TreeChange::Kind::DeleteKey:
        // Changes nothing if the key is already gone or has gained subkeys.
        remove(root_, change.path);
        break;
    }
}

// Visits a parent before its children and holds the lock throughout, so the visitor sees one
// consistent tree.
void RegistryTree::forEachSavedKey(const std::function<void(const std::string&, const Node&)>& visit) const
{
    std::lock_guard lock(mutex_);
    std::function<void(const std::string&, const Node&)> walk = [&](const std::string& path, const Node& node) {
        for (const auto& child : node.children) {
            // Skips the whole branch, since openBelow lets only volatile keys be created below a
            // volatile one.
            if (child->isVolatile)
                continue;
            std::string childPath = joinPath(path, child->name);
            visit(childPath, *child);
            walk(childPath, *child);
        }
    };
    // The root appears only when it holds values, under the empty path.
    if (!root_->values.empty())
        visit("", *root_);
    walk("", *root_);
}

}
