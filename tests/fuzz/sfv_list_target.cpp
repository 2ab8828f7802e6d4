#include "fuzz_targets.h"

#include "scratch_file.h"

#include "core/repair/release_check.h"
#include "core/repair/sfv.h"
#include "core/repair/shown_name.h"

#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace quillon::fuzz {
namespace {

class QuietObserver : public repair::CheckObserver {
public:
    void onStage(repair::CheckStage) override {}
    void onProgress(std::uint64_t, std::uint64_t) override {}
    bool abortRequested() const override { return false; }
};

// Shown text holds no control character and is UTF-8 throughout.
bool OnOneLine(std::string_view shown)
{
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte < 0x20 || byte == 0x7F)
            return false;
        if (byte == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

}

bool SfvList(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool kept = OnOneLine(repair::ShownOnOneLine(text));
    for (const repair::SfvEntry& entry : repair::ParseSfv(text)) {
        // A name is one line without its blanks around it.
        kept = kept && !entry.name.empty() && entry.name.find('\n') == std::string::npos
            && entry.name.front() != ' ' && entry.name.back() != ' ' && entry.name.back() != '\t';
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillon-fuzz-sfv-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "list.sfv").string();
    std::filesystem::rename(ScratchFile(data, size, "sfv"), path);
    QuietObserver observer;
    const repair::CheckResult result = repair::CheckRelease(folder.string(), {{}, {path}}, false, observer);
    // The list itself is the folder's only file: nothing it names is whole
    // but itself, and a check without usable entries lets the row go on.
    kept = kept && result.verdict != repair::CheckVerdict::Failed && result.verdict != repair::CheckVerdict::Repaired;
    for (const std::string& line : result.lines)
        kept = kept && OnOneLine(repair::ShownOnOneLine(line));
    std::filesystem::remove_all(folder);
    return kept;
}

}
