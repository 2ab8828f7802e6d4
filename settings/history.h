#pragma once

#include "settings/reg_store.h"

#include <functional>
#include <string>
#include <vector>

namespace quillon::settings {

// Whether a path names an existing folder (the job list's folder test).
using FolderTest = std::function<bool(const std::string& path)>;

// The extract-to history, most recent first. A trim leaves at most this many.
constexpr size_t kHistoryLength = 10;

// Keeps the first ten entries, then drops those that are not folders.
void TrimHistory(std::vector<std::string>& history, const FolderTest& isFolder);
// Trims, takes out the first entry equal to `folder` (bytes, letter case
// counts) and puts `folder` first.
void AddToHistory(std::vector<std::string>& history, const std::string& folder, const FolderTest& isFolder);
void ClearHistory(std::vector<std::string>& history);

// Section `History` of a read pass: `Size`, then the values "1".."Size";
// empty values and folders that are gone are skipped.
void LoadHistory(CRegStore& store, std::vector<std::string>& history, const FolderTest& isFolder);
// Deletes and rewrites `History` in a write pass, untrimmed.
void SaveHistory(CRegStore& store, const std::vector<std::string>& history);

}
