// A headless quick-extract window: it keeps what the workers show, answers
// the password protocol from a list and a prompt answer, and ends the way
// the window does. Real archives are copied into a temporary folder, since
// quick extraction writes next to the archive and deletes it.
#pragma once

#include "archive_test_support.h"
#include "core/quick_extract/quick_extract_cleanup.h"
#include "core/quick_extract/quick_extraction.h"
#include "core/quick_extract/quick_rar_worker.h"
#include "core/quick_extract/quick_zip_worker.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillon::test {

class QuickExtractTestHost : public QuickExtraction {
public:
    QuickExtractTestHost(const char* keyword, const std::string& archivePath, bool deleteToRecycleBin = false,
                         bool nested = false)
        : QuickExtraction(keyword, archivePath, deleteToRecycleBin, nested)
    {
    }

    // The user's Cancel, pressed once the archive counter reaches a value or
    // when the workers have asked a number of times.
    bool cancelRequested() const override
    {
        ++cancelQuestions;
        return QuickExtraction::cancelRequested()
            || (cancelAfterBytes && progress().archiveDone >= cancelAfterBytes)
            || (cancelAfterQuestions && cancelQuestions > cancelAfterQuestions);
    }
    void setArchiveLabel(std::string_view text) override { archiveLabels.emplace_back(text); }
    void setFileLabel(std::string_view text) override { fileLabels.emplace_back(text); }

    // Runs the worker of the mode, reruns it with each stored password and
    // then with the prompt's answer while it asks for one; no answer refuses
    // the prompt, which cancels. Each nested archive found starts over with
    // the stored passwords. Then the window's end.
    QuickExtractClose RunToTheEnd()
    {
        for (;;) {
            ++runs;
            const QuickExtractEnd end =
                mode() == QuickExtractMode::Zip ? RunQuickZipWorker(*this) : RunQuickRarWorker(*this);
            if (end == QuickExtractEnd::Done) {
                findNested();
                if (cancelRequested() || !startNextNested())
                    return FinishQuickExtraction(*this);
                nestedArchives.push_back(nestedArchive());
                nextPassword = 0;
                continue;
            }
            if (nextPassword < storedPasswords.size()) {
                password = storedPasswords[nextPassword++];
            } else if (promptAnswer) {
                password = *std::exchange(promptAnswer, std::nullopt);
            } else {
                requestCancel();
                return FinishQuickExtraction(*this);
            }
        }
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ReportInfo& entry : errors())
            messages.push_back(entry.message);
        return messages;
    }

    std::uint64_t cancelAfterBytes = 0;
    long cancelAfterQuestions = 0;
    mutable long cancelQuestions = 0;
    std::vector<std::string> storedPasswords;
    size_t nextPassword = 0;
    std::optional<std::string> promptAnswer;
    int runs = 0;
    std::vector<std::string> archiveLabels;
    std::vector<std::string> fileLabels;
    std::vector<std::string> nestedArchives;
};

// Copies fixtures into `folder` under new names; returns the copies' paths.
inline std::vector<std::string> CopyFixtures(const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string>>& fixtureAndName)
{
    std::vector<std::string> copies;
    for (const auto& [fixture, name] : fixtureAndName) {
        const std::filesystem::path copy = folder / FromUtf8(name);
        std::filesystem::copy_file(fixturePath(fixture), copy);
        copies.push_back(Utf8Path(copy));
    }
    return copies;
}

// The three volumes of a set copied as "<name>.part1.rar" ... "<name>.part3.rar".
inline std::vector<std::string> CopySet(const std::filesystem::path& folder, const std::string& setFolder,
    const std::string& name)
{
    std::vector<std::pair<std::string, std::string>> volumes;
    for (int part = 1; part <= 3; ++part) {
        const std::string suffix = ".part" + std::to_string(part) + ".rar";
        volumes.emplace_back(setFolder + "/set" + suffix, name + suffix);
    }
    return CopyFixtures(folder, volumes);
}

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(FromUtf8(path));
}

}
