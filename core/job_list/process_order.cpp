#include "core/job_list/process_order.h"

#include <algorithm>
#include <utility>

namespace quillon {
namespace {

int Rank(const CFileInformation& item)
{
    switch (item.fileKind) {
    case FileRar:
        return 0;
    case FileZip:
        return 1;
    default:
        return 2;
    }
}

bool SampleGoesBehind(const CFileInformation& first, const CFileInformation& second)
{
    return first.fileKind == FileSample && (second.fileKind == FileNfo || second.fileKind == FileCover);
}

}

// The order is defined by a stable bubble sort over one comparison whose
// sample rule is no ordering. The archives' part of it is: a stable sort
// places them exactly as the bubble sort would, and the bubble passes that
// remain only move samples among the extras.
void SortProcessList(std::vector<CFileInformation>& processList)
{
    std::stable_sort(processList.begin(), processList.end(), [](const CFileInformation& a, const CFileInformation& b) {
        const int rankA = Rank(a), rankB = Rank(b);
        if (rankA != rankB)
            return rankA < rankB;
        return rankA < 2 && a.path < b.path;
    });

    auto extras = std::find_if(processList.begin(), processList.end(),
                               [](const CFileInformation& item) { return Rank(item) == 2; });
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (auto it = extras; it != processList.end() && std::next(it) != processList.end(); ++it) {
            if (SampleGoesBehind(*it, *std::next(it))) {
                std::iter_swap(it, std::next(it));
                swapped = true;
            }
        }
    }
}

}
