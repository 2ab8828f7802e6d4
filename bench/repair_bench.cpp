// Runs one CheckRelease on a release folder and prints its verdict, so the
// repair benchmark can time it beside the par2 console program.
//   usage: repair_bench [--verify-only] FOLDER PAR2...
#include "core/repair/release_check.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Never asks for an abort, so the check runs to its own end and progress costs next to nothing.
class QuietObserver : public quillon::repair::CheckObserver {
public:
    void onStage(quillon::repair::CheckStage) override {}
    void onProgress(std::uint64_t, std::uint64_t) override {}
    bool abortRequested() const override { return false; }
};

const char* VerdictName(quillon::repair::CheckVerdict verdict)
{
    using quillon::repair::CheckVerdict;
    switch (verdict) {
    case CheckVerdict::Whole: return "whole";
    case CheckVerdict::Repaired: return "repaired";
    case CheckVerdict::NotRepairable: return "not repairable";
    case CheckVerdict::BadChecksums: return "bad checksums";
    case CheckVerdict::Unverified: return "not verified";
    case CheckVerdict::Failed: return "failed";
    case CheckVerdict::Aborted: return "aborted";
    }
    // Reached only by a value outside the named verdicts. The switch has no default, so compilers
    // can warn when a new verdict lacks a name.
    return "?";
}

}

int main(int argc, char** argv)
{
    // Index of the folder argument: 1, or 2 when the option comes first. The option is recognised
    // in that position only.
    int first = 1;
    bool repair = true;
    if (argc > 1 && std::strcmp(argv[1], "--verify-only") == 0) {
        repair = false;
        ++first;
    }
    // At least a folder and one PAR2 file must remain. With "--verify-only F a.par2", argc is 4
    // and first is 2, which leaves exactly 2.
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: repair_bench [--verify-only] FOLDER PAR2...\n");
        return 64;
    }
    quillon::repair::ReleaseCheckFiles files;
    for (int i = first + 1; i < argc; ++i)
        files.par2.push_back(argv[i]);
    QuietObserver observer;
    const quillon::repair::CheckResult result = quillon::repair::CheckRelease(argv[first], files, repair, observer);
    // The failure text and its "; " separator appear only when there is one.
    std::printf("%s: %llu blocks needed, %llu available%s%s\n", VerdictName(result.verdict),
        static_cast<unsigned long long>(result.blocksNeeded), static_cast<unsigned long long>(result.blocksAvailable),
        result.failure.empty() ? "" : "; ", result.failure.c_str());
    // Exit status 0 means the release is usable as it now stands; every other verdict gives 1,
    // apart from the 64 of a usage error.
    const bool good = result.verdict == quillon::repair::CheckVerdict::Whole
        || result.verdict == quillon::repair::CheckVerdict::Repaired;
    return good ? 0 : 1;
}
