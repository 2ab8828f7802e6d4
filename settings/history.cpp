/*
 * Keeps a most-recent-first list of folders and carries it to and from numbered string values in
 * the store. Loading filters with the same folder test as trimming, while saving writes the list
 * as it stands.
 */
#include "settings/history.h"

#include "settings/stored_list.h"

#include <algorithm>

namespace quillon::settings {

void TrimHistory(std::vector<std::string>& history, const FolderTest& isFolder)
{
    // The cut comes before the folder test, so later entries never fill gaps: of twelve entries
    // with two of the first ten gone, eight remain.
    if (history.size() > kHistoryLength)
        history.resize(kHistoryLength);
    std::erase_if(history, [&](const std::string& folder) { return !isFolder(folder); });
}

void AddToHistory(std::vector<std::string>& history, const std::string& folder, const FolderTest& isFolder)
{
    TrimHistory(history, isFolder);
    auto same = std::find(history.begin(), history.end(), folder);
    if (same != history.end())
        history.erase(same);
    // Inserted after the trim, so ten valid entries plus a new folder make eleven until the next
    // trim.
    history.insert(history.begin(), folder);
}

void ClearHistory(std::vector<std::string>& history) { history.clear(); }

void LoadHistory(CRegStore& store, std::vector<std::string>& history, const FolderTest& isFolder)
{
    history.clear();
    const int size = StoredListSize(store);
    for (int i = 1; i <= size; ++i) {
        std::string folder;
        if (store.ExchangeString(std::to_string(i), folder) == 0 && !folder.empty() && isFolder(folder))
            history.push_back(std::move(folder));
    }
}

void SaveHistory(CRegStore& store, const std::vector<std::string>& history)
{
    // Removes numbered values left by a longer list, which rewriting alone would keep.
    store.DeleteKey("History");
    store.SetSection("History");
    const int size = WriteStoredListSize(store, history.size());
    for (int i = 1; i <= size; ++i) {
        std::string folder = history[static_cast<size_t>(i - 1)];
        store.ExchangeString(std::to_string(i), folder);
    }
}

}
