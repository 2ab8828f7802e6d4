#pragma once

#include "core/rar/rar_archive.h"
#include "core/rar/rar_error_handler.h"
#include "core/rar/rar_failures.h"
#include "core/rar/unrar_callback.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// One RAR operation (an extraction, a test or a measurement) on the thread
// that runs it. It drives the UnRAR library, judges every entry name before
// anything is written, and turns the library's results into events, report
// entries and an exit code (rar_codes.h) through the one mapping table of
// rar_failures.h.
class RarJob : private rar::RarArchiveEvents {
public:
    // `ignoreUnexpectedEnd` is on for the pre-scan and the quick-extract
    // window; it also puts their callbacks in header-check mode.
    explicit RarJob(bool ignoreUnexpectedEnd);

    void SetCallback(CUnrarCallback& callback);
    void SetTestMode(bool on) { testMode_ = on; }

    // Extracts (or tests) the archive and every volume after it; returns the
    // exit code. Events: 7000, 7001 per volume, 7002 per file with where its
    // data lands, 7004 per block, 7009 per folder, 7006 per error.
    int Extract(const std::string& archive, const std::string& destination, const std::string& password);

    // Lists every volume and sums the unpacked sizes of the files, counting a
    // file that spans volumes once. Events: 7005 per file, 7003 at the end.
    std::uint64_t MeasureArchive(const std::string& archive);

    int exitCode() const { return errors_.exitCode(); }
    std::uint64_t measuredBytes() const { return measuredBytes_; }
    std::uint64_t measuredFiles() const { return measuredFiles_; }
    int reportedErrors() const { return reportedErrors_; }
    const std::string& destination() const { return destination_; }

private:
    void OnNextVolume(const std::string& path) override;
    void OnMissingVolume(const std::string& path) override;
    bool OnData(std::size_t bytes) override;

    void Reset();
    void ExtractEntries(rar::RarArchive& archive, rar::RarOperation operation, std::string_view password);
    void ProveRegularEnd(const rar::RarArchive& library, std::string_view password);
    void ReportUnexpectedEnd(const std::string& volume);
    bool ExtractEntry(rar::RarArchive& archive, rar::RarOperation operation, const rar::RarEntry& entry);
    // Applies a table row; false when the operation must end.
    bool Fail(RarStage stage, rar::RarResult result, const rar::RarArchive& archive, const rar::RarEntry* entry,
        const std::string& destinationPath);

    void SetCurrentArchive(const std::string& name);
    void ReportFile(const std::string& name, const std::string& destinationPath, std::uint64_t size);
    void ReportProgress(std::uint64_t bytes);
    void ReportError(std::string text, const char* format);
    void Send(int code, std::string text1, std::uint64_t value = 0, std::string text2 = {}, std::string text3 = {});

    const bool ignoreUnexpectedEnd_;
    CUnrarCallback* callback_ = nullptr;
    RarErrorHandler errors_;
    std::uint64_t measuredBytes_ = 0;
    std::uint64_t measuredFiles_ = 0;
    int reportedErrors_ = 0;
    std::string currentFile_;
    std::string currentArchive_;
    std::string destination_;
    bool testMode_ = false;

    bool announceVolumes_ = false;
    bool aborted_ = false;
    std::string missingVolume_;
    std::vector<std::string> openedVolumes_;
    std::uint64_t entriesRead_ = 0;
};

}
