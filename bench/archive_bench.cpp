// Extracts one archive the way the main window does (the RAR or ZIP worker,
// with a host that only counts), so run-archive-bench can time it against
// the reference tools. "library" extracts through the bare UnRAR binding,
// without RarJob, events or name checks: the cost of the library's own
// interface. "quick" runs the quick-extract window's RAR worker the way
// "?QuickExtractTo?" does; as that writes next to the archive, the files of
// the archive's folder are linked into FOLDER first and it extracts there.
//   usage: archive_bench rar|zip|library|quick ARCHIVE FOLDER
#include "core/quick_extract/quick_extraction.h"
#include "core/quick_extract/quick_rar_worker.h"
#include "core/rar/rar_archive.h"
#include "core/rar/rar_worker.h"
#include "core/zip/zip_worker.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

class CountingHost : public quillon::ExtractionHost {
public:
    bool abortRequested() const override { return false; }
    void addLine(std::string_view, std::string_view, int, bool) override { ++lines; }
    void addRowError(const quillon::ReportInfo& entry) override { std::fprintf(stderr, "%s\n", entry.message.c_str()); }
    bool rowErrorReportEmpty() const override { return true; }
    quillon::ExtractionOutputs& outputs() override { return driverOutputs; }
    void addDoneBytes(std::uint64_t bytes) override { doneBytes += bytes; }
    void markDamaged(int) override {}
    void listOpenedArchive(const std::string&) override {}
    void offerExtractedFile(const std::string&) override { ++files; }

    quillon::ExtractionOutputs driverOutputs;
    std::uint64_t doneBytes = 0;
    std::uint64_t files = 0;
    std::uint64_t lines = 0;
};

class SilentEvents : public quillon::rar::RarArchiveEvents {
public:
    void OnNextVolume(const std::string&) override {}
    void OnMissingVolume(const std::string&) override {}
    bool OnData(std::size_t) override { return true; }
};

int ExtractThroughLibrary(const char* path, const char* folder)
{
    using quillon::rar::RarResult;
    SilentEvents events;
    quillon::rar::RarArchive archive(path, quillon::rar::RarOpenMode::Extract, "", events);
    quillon::rar::RarEntry entry;
    RarResult result = archive.OpenResult();
    while (result == RarResult::Success && (result = archive.ReadHeader(entry)) == RarResult::Success)
        result = archive.Process(quillon::rar::RarOperation::Extract, folder);
    return result == RarResult::EndArchive ? 0 : 1;
}

class QuietQuickExtraction : public quillon::QuickExtraction {
public:
    using QuickExtraction::QuickExtraction;
    void setArchiveLabel(std::string_view) override {}
    void setFileLabel(std::string_view) override {}
};

int QuickExtract(const char* path, const char* folder)
{
    namespace fs = std::filesystem;
    const fs::path archive = fs::absolute(path);
    for (const fs::directory_entry& file : fs::directory_iterator(archive.parent_path()))
        fs::create_symlink(file.path(), fs::path(folder) / file.path().filename());
    QuietQuickExtraction extraction(quillon::kQuickExtractTo, (fs::path(folder) / archive.filename()).string(), false);
    const quillon::QuickExtractEnd end = quillon::RunQuickRarWorker(extraction);
    for (const quillon::ReportInfo& error : extraction.errors())
        std::fprintf(stderr, "%s\n", error.message.c_str());
    return end == quillon::QuickExtractEnd::Done && extraction.errors().empty() ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind == "library")
        return ExtractThroughLibrary(argv[2], argv[3]);
    if (kind == "quick")
        return QuickExtract(argv[2], argv[3]);
    if (kind != "rar" && kind != "zip") {
        std::fprintf(stderr, "usage: archive_bench rar|zip|library|quick ARCHIVE FOLDER\n");
        return 2;
    }
    quillon::ArchiveWorkItem item;
    item.path = argv[2];
    item.extractTo = argv[3];
    CountingHost host;
    const auto start = std::chrono::steady_clock::now();
    const quillon::WorkerResult result = kind == "rar" ? quillon::RunRarWorker(item, host) : quillon::RunZipWorker(item, host);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.3f s, %llu bytes, %llu files\n", elapsed.count(), static_cast<unsigned long long>(host.doneBytes),
        static_cast<unsigned long long>(host.files));
    return result.handled ? 0 : 1;
}
