#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace quillon {

// What one extraction attempt of a row created: the files it wrote where
// nothing was before, and the folders it made for them. A file the attempt
// replaced was the user's and is never taken back. `note` runs on the worker
// thread, everything else between workers.
class AttemptFiles {
public:
    // A new row: nothing noted; `root` is its extract-to folder, never the attempt's.
    void begin(std::string root);
    // A file the extraction is about to write, full path; its folders that do
    // not exist yet, below the root, are the attempt's too.
    void note(const std::string& path);
    // Deletes the attempt's files, then its folders that are empty, deepest
    // first; the number of files deleted. Nothing is noted afterwards.
    int removeAll();

private:
    std::string root_;
    std::unordered_set<std::string> fresh_;
    std::unordered_set<std::string> existing_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
};

}
