/*
 * Places the input as the only file in a folder of its own, reads it as a PAR2 set and then checks
 * the folder without repair. The set must keep the bounds that SetKeepsItsBounds recomputes, and
 * the folder must end as it began. Failed properties are gathered in one flag instead of returning
 * early, so the folder is removed whatever the outcome. It is also cleared at the start, in case
 * an earlier run left it behind.
 */
#include "fuzz_targets.h"

#include "scratch_file.h"

#include "core/repair/par2_check.h"
#include "core/repair/par2_set.h"
#include "core/repair/shown_name.h"

#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

namespace quillon::fuzz {
namespace {

// Never asks for an abort, and remembers whether a progress report went past its total.
class QuietObserver : public repair::CheckObserver {
public:
    void onStage(repair::CheckStage) override {}
    void onProgress(std::uint64_t done, std::uint64_t total) override { wentPast = wentPast || done > total; }
    bool abortRequested() const override { return false; }
    bool wentPast = false;
};

bool SetKeepsItsBounds(const repair::Par2Set& set, std::uint64_t size)
{
    if (set.blockSize == 0 || set.blockSize % 4 != 0 || set.blockSize > repair::kPar2MaxBlockSize
        || set.blockCount > repair::kPar2MaxBlocks)
        return false;
    // Files take consecutive block numbers: with 3 and 2 blocks the second file must start at 3
    // and blockCount must be 5.
    std::size_t next = 0;
    for (const repair::Par2File& file : set.files) {
        // Rounds up without adding to the length first, so a length near the 64-bit limit cannot
        // overflow: 10 bytes in blocks of 4 give 2 + 1 = 3.
        const std::uint64_t blocks = file.length / set.blockSize + (file.length % set.blockSize != 0);
        if (file.blocks.size() != blocks || file.firstBlock != next)
            return false;
        next += file.blocks.size();
    }
    // Holds the exponents seen so far; a repeated one makes insert report false and fails the set.
    // In the loop, offset is compared with size first, so the subtraction after it cannot wrap.
    std::set<std::uint32_t> exponents;
    for (const repair::Par2RecoveryBlock& block : set.recovery) {
        // The recovery data lies inside the file that holds it.
        if (block.offset > size || size - block.offset < set.blockSize || block.exponent >= 65535
            || !exponents.insert(block.exponent).second)
            return false;
    }
    return next == set.blockCount;
}

}

bool Par2Packets(const uint8_t* data, size_t size)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillon-fuzz-par2-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string scratch = ScratchFile(data, size, "par2");
    const std::string path = (folder / "set.par2").string();
    std::filesystem::rename(scratch, path);

    QuietObserver observer;
    repair::CheckProgress progress(observer, size);
    const repair::Par2SetReading reading = repair::ReadPar2Set({path}, progress);
    bool kept = reading.outcome != repair::Par2Reading::Read || (reading.set && SetKeepsItsBounds(*reading.set, size));

    // Checked without repair, the folder keeps exactly what it held, and
    // what is shown stays on one line.
    const repair::CheckResult result = repair::CheckPar2(folder.string(), {path}, false, observer);
    std::size_t entries = 0;
    // The sum is 1 only when set.par2 is the sole entry: an empty folder gives 0, and a stray file
    // adds 2.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries += entry.path().filename() == "set.par2" ? 1 : 2;
    for (const std::string& line : result.lines) {
        const std::string shown = repair::ShownOnOneLine(line);
        // The explicit length 4 keeps the NUL among the characters searched for; without it the
        // string would end before the NUL.
        kept = kept && shown.find_first_of(std::string("\n\r\x1b\0", 4)) == std::string::npos;
    }
    kept = kept && entries == 1 && result.verdict != repair::CheckVerdict::Repaired && !observer.wentPast;
    std::filesystem::remove_all(folder);
    return kept;
}

}
