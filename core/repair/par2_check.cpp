/*
 * Checks a folder against a PAR2 set and, if asked, restores its damaged and missing files. A run
 * reads the set, hashes the files present, searches the damaged ones for surviving blocks and
 * looks for missing ones under other names, recording what it learns in one Finding per file. From
 * the findings it maps where each surviving block can be read; the report and the repair both
 * depend on that map. The repair solves for the lost blocks, writes complete files under temporary
 * names, compares them with the set and only then renames them into place.
 */
#include "core/repair/par2_check.h"

#include "core/repair/block_search.h"
#include "core/repair/file_hashing.h"
#include "core/repair/file_reading.h"
#include "core/repair/galois16.h"
#include "core/repair/par2_set.h"
#include "core/repair/target_names.h"
#include "platform/block_file.h"
#include "platform/file_access.h"
#include "platform/paths.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace quillon::repair {
namespace {

// How much of a file's start goes into the short MD5 that is compared before a whole file is
// hashed; a shorter file is taken up to its end.
constexpr std::uint64_t kFirstBytes = 16384;
// Rebuilt blocks and the matrix that solves for them are held in memory;
// past this a repair is refused.
constexpr std::uint64_t kRepairMemory = 1ull << 30;

enum class FileState { Whole, Damaged, Missing };

// What is known of one file of the set. `file` points into set_.files, so that vector must stay as
// it is once findings exist. `found` is filled for damaged files only, `foundAs` for missing ones
// only.
struct Finding {
    const Par2File* file = nullptr;
    std::string path;
    FileState state = FileState::Missing;
    std::vector<std::pair<std::size_t, std::uint64_t>> found;  // blocks of the set in it, by offset
    std::string foundAs;  // a whole copy under another name
};

// Where a block of the set can be read.
struct BlockPlace {
    // Points at a string inside a Finding, so findings_ must not grow or be reordered while places
    // are in use.
    const std::string* path = nullptr;
    std::uint64_t offset = 0;
};

// Count(1, "block", "blocks") gives "1 block"; zero takes the plural.
std::string Count(std::uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Case is ignored only under Windows path rules, and byte by byte. The casts are needed because
// tolower is undefined for a negative char.
bool SameName(std::string_view a, std::string_view b)
{
    if (!platform::kWindowsPathRules)
        return a == b;
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads a block's `length` bytes at `offset`, zero-padded to the block
// size, keeping the last file read open.
class BlockReader {
public:
    // False when the file does not open, fails or ends before `length` bytes. `length` must not
    // exceed the size of `block`, as the bytes are read straight into it.
    bool read(const BlockPlace& place, std::uint64_t length, std::vector<std::uint8_t>& block)
    {
        // Comparing addresses is enough: places in the same file share the string of its finding,
        // and a different address merely costs a reopening.
        if (path_ != place.path) {
            // Closes the old file first. The argument of emplace is evaluated before the old value
            // is destroyed, so without this two files would be open for a moment.
            file_.reset();
            file_.emplace(platform::BlockFile::OpenSource(*place.path));
            path_ = place.path;
        }
        // A file's last block may be shorter than the block size, and the recovery sums count the
        // rest as zeros. Bytes left over from the previous block would spoil them.
        std::fill(block.begin(), block.end(), 0);
        std::size_t done = 0;
        while (file_->isOpen() && done < length) {
            const std::int64_t got =
                file_->readAt(place.offset + done, reinterpret_cast<char*>(block.data()) + done, length - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done == length;
    }

    void close()
    {
        file_.reset();
        // Must be cleared along with the file, or the next read from the same place would skip the
        // opening and use an empty file_.
        path_ = nullptr;
    }

private:
    const std::string* path_ = nullptr;
    std::optional<platform::BlockFile> file_;
};

// Serves a single run, since the result and the findings pile up in its members. The list of PAR2
// files and the observer are held by reference and must outlive it.
class Par2Check {
public:
    Par2Check(const std::string& folder, const std::vector<std::string>& par2Files, CheckObserver& observer)
        : folder_(folder), par2Files_(par2Files), observer_(observer)
    {
    }

    CheckResult run(bool repair)
    {
        observer_.onStage(CheckStage::Verifying);
        std::uint64_t total = 0;
        for (const std::string& path : par2Files_)
            total += SizeOfFile(path).value_or(0);
        CheckProgress progress(observer_, total);
        Par2SetReading reading = ReadPar2Set(par2Files_, progress);
        switch (reading.outcome) {
        case Par2Reading::Aborted: return verdict(CheckVerdict::Aborted);
        case Par2Reading::Refused: return failed(reading.failure);
        // Having no set is not a failure: the files merely stay unverified, with the reason kept
        // in the result.
        case Par2Reading::NoSet:
            result_.failure = reading.failure;
            return verdict(CheckVerdict::Unverified);
        case Par2Reading::Read: break;
        }
        // The set must be in its final place before checkNames, whose findings keep pointers into
        // it.
        set_ = std::move(*reading.set);
        // A false return means that result_ already carries the Failed verdict and its reason.
        if (!checkNames())
            return result_;
        if (!verify(progress))
            return verdict(CheckVerdict::Aborted);
        findMisnamed(progress);
        // findMisnamed returns nothing, so an abort during it shows only here. Without this test a
        // half-done search would be reported as missing files.
        if (progress.aborted())
            return verdict(CheckVerdict::Aborted);
        // Also sets blocksNeeded and blocksAvailable, so it has to come before the comparison
        // below.
        report();
        if (allWhole())
            return verdict(CheckVerdict::Whole);
        // Each lost block uses up one recovery block: 3 lost blocks cannot be solved with 2. Zero
        // needed passes, as when files only have to be renamed or put back in order.
        if (result_.blocksNeeded > result_.blocksAvailable) {
            result_.lines.push_back("Not enough recovery blocks to repair");
            return verdict(CheckVerdict::NotRepairable);
        }
        // A file that needs nothing but its right name also ends here, because renaming is part of
        // the repair.
        if (!repair) {
            result_.lines.push_back("Repair is off");
            return verdict(CheckVerdict::NotRepairable);
        }
        return this->repair();
    }

private:
    CheckResult verdict(CheckVerdict v)
    {
        result_.verdict = v;
        return result_;
    }

    CheckResult failed(const std::string& reason)
    {
        result_.failure = reason;
        return verdict(CheckVerdict::Failed);
    }

    // Every name must stay inside the folder, and nothing there may be a
    // link or a folder, before anything is read or written under it.
    bool checkNames()
    {
        for (const Par2File& file : set_.files) {
            if (!IsPlainFileName(file.name)) {
                failed("the PAR2 set names a file outside the release folder: " + file.name);
                return false;
            }
            const std::string path = PathInFolder(folder_, file.name);
            const platform::PathKind kind = platform::KindOfPath(path);
            if (kind == platform::PathKind::Link || kind == platform::PathKind::Folder) {
                failed(path + (kind == platform::PathKind::Link ? " is a link" : " is a folder"));
                return false;
            }
            // A pipe or device is never opened: it could block or never end.
            std::error_code error;
            // A query that fails gives false as well, so a path whose type cannot be told is
            // refused too.
            if (kind == platform::PathKind::File && !std::filesystem::is_regular_file(platform::PathFromUtf8(path), error)) {
                failed(path + " is not a regular file");
                return false;
            }
            Finding finding;
            finding.file = &file;
            finding.path = path;
            // Damaged is only the starting assumption for a file that exists; verify raises it to
            // Whole when the hash matches.
            finding.state = kind == platform::PathKind::File ? FileState::Damaged : FileState::Missing;
            findings_.push_back(std::move(finding));
        }
        return true;
    }

    // Every file present is hashed whole, in parallel; only a file whose
    // hash is wrong has its blocks scanned.
    bool verify(CheckProgress& progress)
    {
        std::vector<std::string> present;
        for (const Finding& finding : findings_) {
            if (finding.state != FileState::Missing)
                present.push_back(finding.path);
        }
        const std::optional<std::vector<FileHash>> hashes = HashFiles(present, progress);
        if (!hashes)
            return false;
        // The hashes follow the order of `present`, so this loop must skip exactly the findings
        // that were left out above and step the iterator once for each of the others.
        auto hash = hashes->begin();
        for (Finding& finding : findings_) {
            if (finding.state == FileState::Missing)
                continue;
            if (isWhole(*hash++, *finding.file)) {
                finding.state = FileState::Whole;
                continue;
            }
            if (!scanBlocks(finding, progress))
                return false;
        }
        return true;
    }

    static bool isWhole(const FileHash& hash, const Par2File& file)
    {
        // The outcome is tested first, as size and MD5 mean something only for a file read to its
        // end.
        return hash.outcome == ReadOutcome::Done && hash.size == file.length && hash.md5 == file.md5;
    }

    // Finds the set's blocks in a damaged file wherever they moved to.
    bool scanBlocks(Finding& finding, CheckProgress& progress)
    {
        platform::BlockFile in = platform::BlockFile::OpenSource(finding.path);
        // Not being able to open the file is no reason to stop: it stays damaged and contributes
        // no blocks. False would make run() report an abort.
        if (!in.isOpen())
            return true;
        const std::uint64_t size = SizeOfFile(finding.path).value_or(0);
        progress.addToTotal(size);
        return BlockSearch(set_).search(in, size, finding.file, progress,
            [&](std::size_t block, std::uint64_t offset) { finding.found.emplace_back(block, offset); });
    }

    // A file of the set that is missing may be in the folder under another
    // name: a file of its length whose first bytes and whole content match.
    // Each candidate that passes the first test is hashed whole once, all in
    // parallel; the missing files then take the first unused match in turn.
    void findMisnamed(CheckProgress& progress)
    {
        const bool anyMissing = std::any_of(
            findings_.begin(), findings_.end(), [](const Finding& f) { return f.state == FileState::Missing; });
        if (!anyMissing)
            return;
        std::vector<std::string> candidates;
        platform::ListFolder(folder_, [&](const platform::FolderEntry& entry) {
            // Files of the set and the PAR2 files themselves are no candidates, so a file that
            // already has its proper name is never renamed to stand in for another.
            if (!entry.isFolder && !entry.isLink && !isKnownName(entry.name))
                candidates.push_back(PathInFolder(folder_, entry.name));
            return true;
        });
        std::vector<std::string> likely;
        for (const std::string& path : candidates) {
            if (progress.aborted())
                return;
            const std::optional<std::uint64_t> size = SizeOfFile(path);
            const bool startsLikeOne = std::any_of(findings_.begin(), findings_.end(), [&](const Finding& f) {
                // The tests run from cheap to dear: the size first, then at most 16384 bytes of
                // content. A size that could not be read equals no length.
                return f.state == FileState::Missing && size == f.file->length && startMatches(path, *f.file);
            });
            if (startsLikeOne)
                likely.push_back(path);
        }
        const std::optional<std::vector<FileHash>> hashes = HashFiles(likely, progress);
        if (!hashes)
            return;
        // A file can be renamed only once. If two missing files have the same content and one copy
        // is found, the first gets it and the second stays missing.
        std::vector<bool> used(likely.size(), false);
        for (Finding& finding : findings_) {
            // Any empty file would pass for a missing empty one: it is made anew.
            if (finding.state != FileState::Missing || finding.file->length == 0)
                continue;
            for (std::size_t c = 0; c < likely.size(); ++c) {
                if (!used[c] && isWhole((*hashes)[c], *finding.file)) {
                    finding.foundAs = likely[c];
                    used[c] = true;
                    break;
                }
            }
        }
    }

    bool isKnownName(const std::string& name) const
    {
        for (const Par2File& file : set_.files) {
            if (SameName(file.name, name))
                return true;
        }
        for (const std::string& path : par2Files_) {
            // Only the last part of the path is compared, since folder entries carry bare names.
            const std::size_t slash = path.find_last_of(platform::kWindowsPathRules ? "/\\" : "/");
            if (SameName(slash == std::string::npos ? path : path.substr(slash + 1), name))
                return true;
        }
        return false;
    }

    bool startMatches(const std::string& path, const Par2File& file) const
    {
        platform::BlockFile in = platform::BlockFile::OpenSource(path);
        std::vector<std::uint8_t> start(static_cast<std::size_t>(std::min(kFirstBytes, file.length)));
        // A short read counts as a mismatch. The caller has already compared the sizes, so a
        // matching file has this many bytes to give.
        return in.isOpen()
            && in.readAt(0, reinterpret_cast<char*>(start.data()), start.size())
                == static_cast<std::int64_t>(start.size())
            && Md5Of(start.data(), start.size()) == file.md5FirstBytes;
    }

    // Every block of the set at hand: in whole files at its own place, or
    // where the search found it (a block of one file may turn up in another).
    void locateBlocks()
    {
        // Starts with every block lost. Whole and misnamed files are entered first and the search
        // results only fill the gaps, so a block that such a file holds is not read from a damaged
        // one.
        places_.assign(set_.blockCount, std::nullopt);
        for (const Finding& finding : findings_) {
            if (finding.state != FileState::Whole && finding.foundAs.empty())
                continue;
            // With a block size of 1000 and firstBlock 5, the file's third block (b = 2) becomes
            // place 7 at offset 2000.
            for (std::size_t b = 0; b < finding.file->blocks.size(); ++b)
                places_[finding.file->firstBlock + b] = BlockPlace{&sourceOf(finding), b * set_.blockSize};
        }
        for (const Finding& finding : findings_) {
            for (const auto& [block, offset] : finding.found) {
                // A block found more than once keeps the first place.
                if (!places_[block])
                    places_[block] = BlockPlace{&finding.path, offset};
            }
        }
    }

    // Relies on places_, so locateBlocks must have run. A block of this file that turned up in
    // another file does not count as lost.
    std::uint64_t lostBlocks(const Finding& finding) const
    {
        std::uint64_t lost = 0;
        for (std::size_t b = 0; b < finding.file->blocks.size(); ++b)
            lost += blockAvailable(finding, b) ? 0 : 1;
        return lost;
    }

    void report()
    {
        locateBlocks();
        for (const Finding& finding : findings_) {
            if (finding.state == FileState::Damaged) {
                // Can be 0: a file with stray bytes between intact blocks has the wrong hash but
                // has lost nothing. It is still damaged and gets rebuilt from its own blocks.
                const std::uint64_t bad = lostBlocks(finding);
                result_.damaged.push_back(finding.path);
                result_.blocksNeeded += bad;
                result_.lines.push_back(finding.path + ": damaged, " + Count(bad, "block", "blocks") + " of "
                    + std::to_string(finding.file->blocks.size()) + " bad");
            } else if (finding.state == FileState::Missing && !finding.foundAs.empty()) {
                result_.renamed.emplace_back(finding.foundAs, finding.path);
                result_.lines.push_back(finding.foundAs + ": is " + finding.path + " under another name");
            } else if (finding.state == FileState::Missing) {
                result_.missing.push_back(finding.path);
                // Only blocks found nowhere need recovery, while the line below gives the file's
                // full block count. The two can differ.
                result_.blocksNeeded += lostBlocks(finding);
                result_.lines.push_back(finding.path + ": missing, "
                    + Count(finding.file->blocks.size(), "block", "blocks"));
            }
        }
        std::sort(result_.damaged.begin(), result_.damaged.end());
        std::sort(result_.missing.begin(), result_.missing.end());
        result_.blocksAvailable = set_.recovery.size();
        if (allWhole()) {
            result_.lines.push_back("PAR2: " + Count(findings_.size(), "file", "files") + " verified good");
        } else {
            result_.lines.push_back("PAR2: " + Count(result_.blocksNeeded, "block", "blocks") + " needed, "
                + Count(result_.blocksAvailable, "recovery block", "recovery blocks") + " available");
        }
    }

    bool allWhole() const
    {
        return std::all_of(
            findings_.begin(), findings_.end(), [](const Finding& f) { return f.state == FileState::Whole; });
    }

    // Misnamed files are left out: their content is right, and putInPlace only has to rename them.
    bool needsRebuild(const Finding& finding) const
    {
        return finding.state == FileState::Damaged || (finding.state == FileState::Missing && finding.foundAs.empty());
    }

    bool blockAvailable(const Finding& finding, std::size_t b) const
    {
        return places_[finding.file->firstBlock + b].has_value();
    }

    const BlockPlace& placeOf(const Finding& finding, std::size_t b) const
    {
        // Only for blocks that blockAvailable confirms; reading an empty optional is undefined.
        return *places_[finding.file->firstBlock + b];
    }

    std::uint64_t blockLength(const Par2File& file, std::size_t b) const
    {
        // A file of 2500 bytes in blocks of 1000 gives 1000, 1000 and 500. `b` must be one of the
        // file's blocks, or the unsigned subtraction wraps and a full block is returned.
        return std::min(set_.blockSize, file.length - b * set_.blockSize);
    }

    const std::string& sourceOf(const Finding& finding) const
    {
        return finding.foundAs.empty() ? finding.path : finding.foundAs;
    }

    CheckResult repair();
    bool rebuildBlocks(const std::vector<std::size_t>& lost, std::vector<std::vector<std::uint8_t>>& rebuilt,
        CheckProgress& progress, std::string& failure);
    std::string unusedName(const std::string& path, const char* suffix) const;
    CheckResult putInPlace(const std::vector<std::pair<std::string, const Finding*>>& written);

    std::string folder_;
    const std::vector<std::string>& par2Files_;
    CheckObserver& observer_;
    Par2Set set_;
    std::vector<Finding> findings_;
    // An empty entry is a lost block.
    std::vector<std::optional<BlockPlace>> places_;  // by the set's block index
    CheckResult result_;
};

// Solves for the lost blocks: each recovery block, less what the blocks at
// hand contribute, is a sum over the lost blocks alone.
bool Par2Check::rebuildBlocks(const std::vector<std::size_t>& lost, std::vector<std::vector<std::uint8_t>>& rebuilt,
    CheckProgress& progress, std::string& failure)
{
    // As many equations as unknowns: the first k recovery blocks are used. run() has made sure
    // that there are at least k.
    const std::size_t k = lost.size();
    const Par2Code code(set_.blockCount);
    std::vector<std::uint16_t> matrix(k * k);
    for (std::size_t j = 0; j < k; ++j) {
        // Returning false with `failure` still empty is how repair() tells an abort from an error.
        if (progress.aborted())
            return false;
        // Row j stands for a recovery block and column m for a lost block; the entry is the factor
        // with which that lost block went into that recovery block.
        for (std::size_t m = 0; m < k; ++m)
            matrix[j * k + m] = code.factor(lost[m], set_.recovery[j].exponent);
    }
    // Works in place: afterwards matrix[m * k + j] is the weight of sum j in lost block m.
    switch (gf16::Invert(matrix, k, [&] { return progress.aborted(); })) {
    case gf16::Inversion::Inverted: break;
    case gf16::Inversion::Stopped: return false;
    case gf16::Inversion::Singular:
        failure = "the recovery blocks of the PAR2 set do not solve for the missing blocks";
        return false;
    }

    // Each sum starts as the recovery block's own bytes. The loop over the surviving blocks then
    // takes their share out.
    std::vector<std::vector<std::uint8_t>> sums(k, std::vector<std::uint8_t>(set_.blockSize));
    for (std::size_t j = 0; j < k; ++j) {
        platform::BlockFile in = platform::BlockFile::OpenSource(set_.recovery[j].path);
        std::size_t done = 0;
        // A read may return less than asked for, so this goes on until the block is full; the
        // check after the loop catches an early end or an error.
        while (in.isOpen() && done < sums[j].size()) {
            const std::int64_t got = in.readAt(set_.recovery[j].offset + done,
                reinterpret_cast<char*>(sums[j].data()) + done, sums[j].size() - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        if (done != sums[j].size()) {
            failure = "cannot read the recovery block in " + set_.recovery[j].path;
            return false;
        }
    }

    std::vector<std::uint8_t> block(set_.blockSize);
    BlockReader reader;
    // Goes through whole files too, because the recovery blocks are sums over the entire set, not
    // just over the damaged files.
    for (const Finding& finding : findings_) {
        const Par2File& file = *finding.file;
        for (std::size_t b = 0; b < file.blocks.size(); ++b) {
            if (!blockAvailable(finding, b))
                continue;
            if (progress.aborted())
                return false;
            if (!reader.read(placeOf(finding, b), blockLength(file, b), block)) {
                failure = "cannot read " + *placeOf(finding, b).path;
                return false;
            }
            for (std::size_t j = 0; j < k; ++j) {
                if (progress.aborted())
                    return false;
                // Addition is XOR, so adding a contribution that the sum already contains removes
                // it. If a recovery block is c * L + d * B, adding d * B leaves c * L.
                gf16::MultiplyAdd(code.factor(file.firstBlock + b, set_.recovery[j].exponent), block.data(),
                    sums[j].data(), block.size());
            }
            progress.add(block.size());
        }
    }

    rebuilt.assign(k, std::vector<std::uint8_t>(set_.blockSize, 0));
    for (std::size_t m = 0; m < k; ++m) {
        for (std::size_t j = 0; j < k; ++j) {
            if (progress.aborted())
                return false;
            // Multiplies the inverse by the sums. For k = 2, rebuilt[0] is matrix[0] * sums[0] +
            // matrix[1] * sums[1]; for k = 1 it is the sum divided by its single factor.
            gf16::MultiplyAdd(matrix[m * k + j], sums[j].data(), rebuilt[m].data(), set_.blockSize);
        }
    }
    return true;
}

// For "a.bin" and ".repair" it tries a.bin.repair1, a.bin.repair2 and so on. Links and folders
// count as taken too. The name is not reserved, so it should be used at once.
std::string Par2Check::unusedName(const std::string& path, const char* suffix) const
{
    for (int n = 1;; ++n) {
        std::string candidate = path + suffix + std::to_string(n);
        if (platform::KindOfPath(candidate) == platform::PathKind::Missing)
            return candidate;
    }
}

CheckResult Par2Check::repair()
{
    observer_.onStage(CheckStage::Repairing);
    // Collected by finding and then by block. The writing loop walks in the same order and takes
    // rebuilt blocks one after another, so the two loops must keep the same conditions.
    std::vector<std::size_t> lost;
    std::uint64_t rebuiltBytes = 0;
    for (const Finding& finding : findings_) {
        if (!needsRebuild(finding))
            continue;
        rebuiltBytes += finding.file->length;
        for (std::size_t b = 0; b < finding.file->blocks.size(); ++b) {
            if (!blockAvailable(finding, b))
                lost.push_back(finding.file->firstBlock + b);
        }
    }
    // The sums and the rebuilt blocks, one block read, and the matrix with
    // its inverse; no product wraps (blocks and block size are bounded).
    const std::uint64_t k = lost.size();
    // 100 lost blocks of 1 MiB need 201 MiB for the blocks and 4 * 100 * 100 = 40000 bytes for the
    // two matrices of 16-bit words.
    if ((2 * k + 1) * set_.blockSize + 4 * k * k > kRepairMemory)
        return failed("the PAR2 repair needs more memory than it may take");
    // The rebuilt bytes count twice, once when written and once when read back for the comparison.
    CheckProgress progress(observer_, (set_.blockCount - lost.size()) * set_.blockSize + 2 * rebuiltBytes);

    std::vector<std::vector<std::uint8_t>> rebuilt;
    std::string failure;
    // With nothing lost there is nothing to solve: `rebuilt` stays empty and the files are put
    // together from surviving blocks alone.
    if (!lost.empty() && !rebuildBlocks(lost, rebuilt, progress, failure))
        return failure.empty() ? verdict(CheckVerdict::Aborted) : failed(failure);

    // Rebuilt files go to passing names first and must match the set.
    std::vector<std::pair<std::string, const Finding*>> written;
    // Each early exit between here and putInPlace calls this. The originals have not been touched
    // by then, so removing the temporary files restores the folder.
    auto discard = [&] {
        for (const auto& [temporary, finding] : written)
            platform::DeleteOneFile(temporary);
    };
    std::size_t next = 0;
    std::vector<std::uint8_t> block(set_.blockSize);
    BlockReader reader;
    for (const Finding& finding : findings_) {
        if (!needsRebuild(finding))
            continue;
        const Par2File& file = *finding.file;
        const std::string temporary = unusedName(finding.path, ".repair");
        platform::BlockFile out = platform::BlockFile::CreateDestination(temporary);
        if (!out.isOpen()) {
            discard();
            return failed("cannot create " + temporary + ": " + platform::SystemErrorText(out.error()));
        }
        // Entered before the first write, so that a half-written file is deleted as well.
        written.emplace_back(temporary, &finding);
        for (std::size_t b = 0; b < file.blocks.size(); ++b) {
            // The real length, so the zero padding of a last block never reaches the file.
            const std::uint64_t size = blockLength(file, b);
            const std::uint8_t* data;
            if (blockAvailable(finding, b)) {
                if (!reader.read(placeOf(finding, b), size, block)) {
                    // Closed before discard, which deletes this file too; Windows may refuse to
                    // delete a file that is still open.
                    out.close();
                    discard();
                    return failed("cannot read " + *placeOf(finding, b).path);
                }
                data = block.data();
            } else {
                // Advances only for lost blocks, which keeps it in step with `lost`.
                data = rebuilt[next++].data();
            }
            if (!out.write(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))) {
                // Fetched before the close and the deletions, so that the message names the
                // write's own error.
                const unsigned long error = out.error();
                out.close();
                discard();
                return failed("cannot write " + temporary + ": " + platform::SystemErrorText(error));
            }
            progress.add(size);
            if (progress.aborted()) {
                out.close();
                discard();
                return verdict(CheckVerdict::Aborted);
            }
        }
        // A nonzero result fails the repair even though each write before it succeeded.
        if (const unsigned long error = out.finish()) {
            discard();
            return failed("cannot write " + temporary + ": " + platform::SystemErrorText(error));
        }
    }
    // A damaged original moves aside next, and Windows moves no open file.
    reader.close();
    // Reads the finished files back by name, so the MD5 covers what was really written. It also
    // catches a source block that changed after the check and a wrong solution, all before an
    // original is moved.
    for (const auto& [temporary, finding] : written) {
        Md5 md5;
        const ReadOutcome outcome =
            ReadWholeFile(temporary, progress, [&](const char* data, std::size_t n) { md5.update(data, n); });
        if (outcome == ReadOutcome::Aborted) {
            discard();
            return verdict(CheckVerdict::Aborted);
        }
        if (outcome != ReadOutcome::Done || SizeOfFile(temporary) != finding->file->length
            || md5.finish() != finding->file->md5) {
            discard();
            return failed("the rebuilt " + finding->path + " does not match the PAR2 set");
        }
    }
    return putInPlace(written);
}

// Only renames from here on: a damaged original moves aside (as name.1),
// the rebuilt file takes its name, a misnamed file gets its own; the
// originals aside are deleted once all are in place. A failed rename undoes
// the ones before it.
CheckResult Par2Check::putInPlace(const std::vector<std::pair<std::string, const Finding*>>& written)
{
    // Successful renames in the order they were made, which the undoing needs.
    std::vector<std::pair<std::string, std::string>> moves;
    std::vector<std::string> aside;
    std::string failure;
    auto move = [&](const std::string& from, const std::string& to) {
        std::error_code error;
        std::filesystem::rename(platform::PathFromUtf8(from), platform::PathFromUtf8(to), error);
        if (error)
            failure = "cannot rename " + from + " to " + to + ": " + error.message();
        else
            moves.emplace_back(from, to);
        return !error;
    };
    bool placed = true;
    for (const auto& [temporary, finding] : written) {
        // A missing file has no original to move, so its rebuilt copy takes the name directly.
        if (finding->state == FileState::Damaged) {
            const std::string original = unusedName(finding->path, ".");
            // The result is kept in `placed` because the loop after this one and the undo step
            // test it.
            if (!(placed = move(finding->path, original)))
                break;
            aside.push_back(original);
        }
        if (!(placed = move(temporary, finding->path)))
            break;
    }
    for (const Finding& finding : findings_) {
        // Once a rename has failed, no further file is moved.
        if (placed && !finding.foundAs.empty())
            placed = move(finding.foundAs, finding.path);
    }
    if (!placed) {
        // Last move first. Undone from the front, a.bin.1 would go back to a.bin on top of the
        // rebuilt file, and the next step would then move that original to the temporary name,
        // which is deleted below.
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            std::error_code ignored;
            std::filesystem::rename(platform::PathFromUtf8(it->second), platform::PathFromUtf8(it->first), ignored);
        }
        // The undoing has given the rebuilt files their temporary names back, so these are the
        // ones to delete.
        for (const auto& [temporary, finding] : written)
            platform::DeleteOneFile(temporary);
        return failed(failure);
    }
    // Until this point the damaged originals still exist under their names aside; from here on the
    // repair cannot be undone.
    for (const std::string& original : aside)
        platform::DeleteOneFile(original);
    for (const auto& [temporary, finding] : written)
        result_.lines.push_back(finding->path + ": repaired");
    for (const auto& [from, to] : result_.renamed)
        result_.lines.push_back(from + ": renamed to " + to);
    return verdict(CheckVerdict::Repaired);
}

}

CheckResult CheckPar2(const std::string& folder, const std::vector<std::string>& par2Files, bool repair,
    CheckObserver& observer)
{
    // The checker lives for this one call, so the references it keeps to the arguments stay valid
    // throughout.
    return Par2Check(folder, par2Files, observer).run(repair);
}

}
