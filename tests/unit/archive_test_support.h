// Recording callbacks and hosts for the archive layer tests: real archives
// drive the layers, these only keep what reached them.
#pragma once

#include "core/extraction_host.h"
#include "core/quick_extract_host.h"
#include "core/rar/rar_archive.h"
#include "core/rar/unrar_callback.h"
#include "support/fixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quillon::test {

// A fixture's path as the program passes it: UTF-8 with the platform's separators.
inline std::string Fixture(std::string_view relative)
{
    std::filesystem::path path = fixturePath(relative);
    path.make_preferred();
    return utf8(path);
}

// Goes through u8string because a path built from a plain string is read in the system's code page
// on Windows, which would garble names outside ASCII.
inline std::filesystem::path FromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Takes the path by value, so changing the separators leaves the caller's path alone.
inline std::string Utf8Path(std::filesystem::path path)
{
    path.make_preferred();
    return utf8(path);
}

// Every byte of a file.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, unlike formatted reading. A file that can't be
    // opened gives an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(file), {}};
}

// Listing and inspecting through the library, with nobody to tell.
class NoArchiveEvents : public rar::RarArchiveEvents {
    void OnNextVolume(const std::string&) override {}
    void OnMissingVolume(const std::string&) override {}
    bool OnData(std::size_t) override { return false; }
};

// Every regular file below `root`, as paths relative to it with "/".
inline std::vector<std::string> FilesBelow(const std::filesystem::path& root)
{
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) {
            // generic_u8string writes "/" on every platform, so expected lists need only one
            // spelling. The next line copies the UTF-8 units into a plain string.
            std::u8string relative = item.path().lexically_relative(root).generic_u8string();
            files.emplace_back(relative.begin(), relative.end());
        }
    }
    // Directory iteration has no specified order; sorting lets tests compare whole lists.
    std::sort(files.begin(), files.end());
    return files;
}

// One OnEvent call. The two 32-bit halves are joined into `value`, and the unnamed number between
// the second and third text is not kept.
struct RecordedEvent {
    int code;
    std::string text1;
    std::uint64_t value;
    std::string text2;
    std::string text3;
};

// Keeps every event; asks to stop once `abortAfterBlocks` blocks were reported.
class RecordingCallback : public CUnrarCallback {
public:
    void OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high, std::string text2,
        std::uint32_t, std::string text3) override
    {
        events.push_back({code, std::move(text1), JoinHalves(low, high), std::move(text2), std::move(text3)});
    }
    int IsAbortRequested() override
    {
        // Counted before the answer, so a test can see how often the question was asked, whatever
        // the reply was.
        ++abortQuestions;
        // Only events with code 7004 count as blocks. With a limit of 2 the answer turns true once
        // the second is recorded; a limit of 0 stops at the first question, since 0 >= 0.
        return abortAfterBlocks >= 0 && Count(7004) >= abortAfterBlocks;
    }
    void SetHeaderCheckMode(bool on) override { headerCheck = on; }

    long Count(int code) const
    {
        return std::count_if(events.begin(), events.end(), [&](const RecordedEvent& e) { return e.code == code; });
    }
    // Copies the matching events in the order they arrived; Texts and Sum are built on it.
    std::vector<RecordedEvent> Of(int code) const
    {
        std::vector<RecordedEvent> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
            [&](const RecordedEvent& e) { return e.code == code; });
        return found;
    }
    std::vector<std::string> Texts(int code) const
    {
        std::vector<std::string> texts;
        for (const RecordedEvent& e : Of(code))
            texts.push_back(e.text1);
        return texts;
    }
    // Adds up the joined 64-bit values of one code, and gives 0 when no such event came.
    std::uint64_t Sum(int code) const
    {
        std::uint64_t sum = 0;
        for (const RecordedEvent& e : Of(code))
            sum += e.value;
        return sum;
    }

    std::vector<RecordedEvent> events;
    // A negative value switches the limit off.
    long abortAfterBlocks = -1;
    int abortQuestions = 0;
    bool headerCheck = false;
};

// One addLine call without its last flag, which is not recorded.
struct InfoLine {
    std::string file;  // file lines only
    std::string text;
    int kind;
};

// The driver's side of an archive worker, kept in plain lists.
class RecordingHost : public ExtractionHost {
public:
    bool abortRequested() const override { return abort; }
    void addLine(std::string_view file, std::string_view text, int kind, bool) override
    {
        infoLines.push_back({std::string(file), std::string(text), kind});
    }
    void addRowError(const ReportInfo& entry) override
    {
        // An entry equal to one already held is dropped, so Messages() shows a repeated error
        // once, in the order of first arrival.
        if (std::find(errors.begin(), errors.end(), entry) == errors.end())
            errors.push_back(entry);
    }
    bool rowErrorReportEmpty() const override { return errors.empty(); }
    // Hands out the host's own member, so whatever the layers store through the reference can be
    // read by the test afterwards.
    ExtractionOutputs& outputs() override { return driverOutputs; }
    void addDoneBytes(std::uint64_t bytes) override
    {
        doneBytes += bytes;
        // Zero means no limit. With a limit of 100 and two reports of 60 bytes, the second brings
        // the total to 120 and sets `abort`, which nothing here clears again.
        if (abortAfterBytes && doneBytes >= abortAfterBytes)
            abort = true;
    }
    void markDamaged(int itemIndex) override { damaged.push_back(itemIndex); }
    void listOpenedArchive(const std::string& path) override { cleanupList.push_back(path); }
    void offerExtractedFile(const std::string& path) override { extractedFiles.push_back(path); }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ReportInfo& entry : errors)
            messages.push_back(entry.message);
        return messages;
    }
    // Filters by kind and keeps the order of arrival; the file each line belongs to is left out.
    std::vector<std::string> InfoTexts(int kind) const
    {
        std::vector<std::string> texts;
        for (const InfoLine& line : infoLines) {
            if (line.kind == kind)
                texts.push_back(line.text);
        }
        return texts;
    }

    bool abort = false;
    std::uint64_t abortAfterBytes = 0;
    std::vector<InfoLine> infoLines;
    std::vector<ReportInfo> errors;
    ExtractionOutputs driverOutputs;
    std::uint64_t doneBytes = 0;
    std::vector<int> damaged;
    std::vector<std::string> cleanupList;
    std::vector<std::string> extractedFiles;
};

// The quick-extract window's side, kept in plain lists.
class RecordingQuickHost : public QuickExtractHost {
public:
    bool cancelRequested() const override { return cancel; }
    void setArchiveLabel(std::string_view text) override { archiveLabels.emplace_back(text); }
    void setFileLabel(std::string_view text) override { fileLabels.emplace_back(text); }
    void addToDeleteList(const std::string& path) override { deleteList.push_back(path); }
    QuickExtractProgress& progress() override { return counters; }
    // Repeats are kept here, unlike in RecordingHost::addRowError, so a test sees each call.
    void addErrorUnlessListed(const ReportInfo& entry) override { errors.push_back(entry); }

    bool cancel = false;
    std::vector<std::string> archiveLabels;
    std::vector<std::string> fileLabels;
    std::vector<std::string> deleteList;
    QuickExtractProgress counters;
    std::vector<ReportInfo> errors;
};

}
