/*
 * Sorts the files of a row into the working lists by extension, by the folder names in the path
 * and, for RAR, by the start of the file. ExamineRow builds one Examination per call and starts it
 * at the folder or at the single file; scanFolder recurses and hands plain files to examineFile,
 * which opens each one and passes it to classify. A file can land in several lists, for instance
 * to be processed and deleted later. Files that cannot be opened, and with cleanup on those that
 * will stay, go to the row's cleanup report.
 */
#include "core/rows/examine_row.h"

#include "core/rows/file_information.h"
#include "core/rows/path_names.h"
#include "core/rar/rar_volume_headers.h"
#include "platform/file_access.h"
#include "settings/row_options.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

namespace quillon {
namespace {

// The separators on both sides make a search match whole folder names: "sample" is found in
// "/rel/sample/a.avi" but not in "/rel/samples/a.avi".
std::string Wrapped(std::string_view folderName)
{
    return std::string(1, kPathSeparator) + std::string(folderName) + kPathSeparator;
}

// Searches the entire path, so a matching folder at any level counts, even one above the row's own
// folder. The path must already be lower-cased, like the names.
bool ContainsAny(const std::string& lowerCasePath, std::initializer_list<std::string_view> folderNames)
{
    return std::any_of(folderNames.begin(), folderNames.end(), [&](std::string_view name) {
        return lowerCasePath.find(Wrapped(name)) != std::string::npos;
    });
}

bool InSampleFolder(const std::string& lowerCasePath)
{
    return ContainsAny(lowerCasePath, {"sample", "samples", "vobsample", "vobsamples"});
}

bool InCoverOrProofFolder(const std::string& lowerCasePath)
{
    return ContainsAny(lowerCasePath, {"cover", "covers", "proof"});
}

bool IsOneOf(const std::string& extension, std::initializer_list<std::string_view> extensions)
{
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Files that classify() takes for something else before it asks whether
// they are RAR: they are only tested, not read.
bool MayBeRar(const std::string& path)
{
    // Has to agree with the branches of classify() ahead of the RAR test. "diz" is absent because
    // classify() asks about RAR first, and needs the bytes for that.
    return !IsOneOf(ExtensionOf(path), {"zip", "par2", "sfv", "nfo", "sub", "idx", "srt", "avi", "vob", "mpg", "mkv", "mp4",
                                        "m2ts", "wmv", "jpg"});
}

std::string WithoutTrailingSeparators(std::string_view folder)
{
    // Stops at one character, so the root folder "/" stays a path.
    while (folder.size() > 1 && folder.ends_with(kPathSeparator))
        folder.remove_suffix(1);
    return std::string(folder);
}

std::string Joined(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with(kPathSeparator))
        path += kPathSeparator;
    return path.append(name);
}

// The state of one scan. It holds references to the row, the lists, the abort flag and the message
// sink, which must all outlive it, while the options are copied and stay fixed.
class Examination {
public:
    Examination(CListItem& row, const ExaminationOptions& options, std::string_view extractTo, WorkingLists& lists,
                const std::atomic<bool>& abortRequested, const RarMessageSink& messages)
        : row_(row), extractTo_(WithoutTrailingSeparators(extractTo)), lists_(lists), abort_(abortRequested),
          messages_(messages), cleanup_(options.cleanup), keepSample_(options.keepSample),
          keepCovers_(options.keepCovers), keepSubtitles_(options.keepSubtitles),
          nfoKeepsFolder_(options.nfoKeepsFolder)
    {
        // Starts with the archives already queued, so the scan does not queue one of them a second
        // time.
        for (const CFileInformation& item : lists_.processList)
            listedArchives_.insert(LowerCase(item.path));
    }

    void scanFolder(const std::string& folder)
    {
        // The extract-to folder is never one to remove. Letter case counts
        // here: a folder that differs only in case is listed, and removal
        // takes empty folders only, so extracted files are never at stake. A
        // trailing separator of either side does not make them differ.
        const std::string folderKey = WithoutTrailingSeparators(folder);
        auto& removeFolders = lists_.removeFolders;
        if (folderKey != extractTo_ && std::find(removeFolders.begin(), removeFolders.end(), folder) == removeFolders.end())
            removeFolders.push_back(folder);

        platform::ListFolder(folder, [&](const platform::FolderEntry& entry) {
            // Checked for each entry: after an abort in a subfolder, the enclosing folders stop at
            // their own next entry.
            if (abort_)
                return false;
            const std::string path = Joined(folder, entry.name);
            // Tested before isFolder, so a link to a folder is reported instead of entered.
            if (entry.isLink)
                remains(path);
            else if (entry.isFolder)
                scanFolder(path);
            else
                examineFile(path);
            return true;
        });
    }

    void examineFile(const std::string& path)
    {
        // The open that tests the file also reads the start a RAR volume answers from.
        const platform::FileStart start = platform::ReadFileStart(path, MayBeRar(path) ? rar::kVolumeStartBytes : 0);
        if (!start.probe.opened) {
            std::string message = path;
            if (!start.probe.errorText.empty())
                message += ": " + start.probe.errorText;
            // Kind 2 marks a file that could not be opened, kind 1 one that remains. This entry is
            // made with cleanup off too, and the file is not classified, so it is neither
            // processed nor listed for deletion.
            row_.cleanupReport.push_back({path, std::move(message), {}, 2});
            return;
        }
        classify(path, start);
    }

private:
    void classify(const std::string& path, const platform::FileStart& fileStart)
    {
        // The first matching branch decides, so the order of the tests is part of the result.
        const std::string ext = ExtensionOf(path);
        const std::string lowerCasePath = LowerCase(path);
        if (ext == "zip") {
            process(path, FileZip);
        } else if (ext == "par2" || ext == "sfv") {
            deleteLater(path, FileCheck);
            collectCheckFile(path, ext);
        } else if (ext == "nfo") {
            // Queued for processing whatever the options say; the option decides just whether the
            // folder is protected from removal.
            deleteLater(path, FileNfo);
            process(path, FileNfo);
            if (nfoKeepsFolder_)
                keepFolder(FolderOf(path));
        } else if (IsOneOf(ext, {"sub", "idx", "srt"})) {
            // Listed for deletion in either case; the option adds the processing entry.
            deleteLater(path, FileSubtitle);
            if (keepSubtitles_)
                process(path, FileSubtitle);
        } else if (IsOneOf(ext, {"avi", "vob", "mpg", "mkv", "mp4", "m2ts", "wmv"})) {
            // The path decides, not the file's size: "/rel/movie.mkv" remains, while
            // "/rel/sample/movie.mkv" is listed for deletion and, if samples are kept, processed
            // first.
            if (!InSampleFolder(lowerCasePath))
                return remains(path);
            if (keepSample_)
                process(path, FileSample);
            deleteLater(path, FileSample);
        } else if (ext == "jpg") {
            // Pictures in a sample folder are treated as covers too, under the cover option and
            // not the sample one.
            if (!InCoverOrProofFolder(lowerCasePath) && !InSampleFolder(lowerCasePath))
                return remains(path);
            if (keepCovers_)
                process(path, FileCover);
            deleteLater(path, FileCover);
        } else if (std::optional<std::string> firstVolume = RarItemFirstVolume(path, messages_, &fileStart)) {
            // All volumes of a set lead to the same first volume, so just the first one met queues
            // the archive. With .rar, .r00 and .r01 in a folder, one entry results.
            if (listedArchives_.insert(LowerCase(*firstVolume)).second)
                process(*firstVolume, FileRar);
        } else if (ext == "diz") {
            // Reached when the RAR test has refused the file; it shares the kind of check files
            // but is not collected for verifying.
            deleteLater(path, FileCheck);
        } else {
            remains(path);
        }
    }

    // A file cleanup will not delete: the folder will not be removed completely.
    void remains(const std::string& path)
    {
        // Without cleanup nothing is to be deleted, so a remaining file is not worth an entry.
        if (cleanup_)
            row_.cleanupReport.push_back({path, path, {}, 1});
    }

    void process(const std::string& path, int kind)
    {
        CFileInformation item;
        item.path = path;
        item.folder = FolderOf(path);
        item.fileKind = kind;
        lists_.processList.push_back(std::move(item));
    }

    void deleteLater(const std::string& path, int kind) { lists_.cleanupList.add(path, kind); }

    // Check files verify the volumes of their own folder.
    void collectCheckFile(const std::string& path, const std::string& ext)
    {
        const std::string folder = FolderOf(path);
        auto& perFolder = lists_.checkFiles;
        auto known = std::find_if(perFolder.begin(), perFolder.end(),
                                  [&](const FolderCheckFiles& f) { return f.folder == folder; });
        // insert may move the vector's elements, so the iterator is taken anew from its result.
        if (known == perFolder.end())
            known = perFolder.insert(perFolder.end(), FolderCheckFiles{folder, {}});
        (ext == "par2" ? known->files.par2 : known->files.sfv).push_back(path);
    }

    void keepFolder(const std::string& folder)
    {
        auto& keep = lists_.keepFolders;
        // A folder with several .nfo files is listed once.
        if (std::find(keep.begin(), keep.end(), folder) == keep.end())
            keep.push_back(folder);
    }

    CListItem& row_;
    // An own copy without trailing separators, ready for comparison with each scanned folder.
    const std::string extractTo_;
    WorkingLists& lists_;
    // Held by reference so that an abort requested during the scan is seen.
    const std::atomic<bool>& abort_;
    const RarMessageSink& messages_;
    const bool cleanup_;
    const bool keepSample_;
    const bool keepCovers_;
    const bool keepSubtitles_;
    const bool nfoKeepsFolder_;
    // Lower-cased paths of first volumes and of archives queued before the scan.
    std::unordered_set<std::string> listedArchives_;
};

}

ExaminationOptions ExaminationOptionsOf(const CListItem& row)
{
    // The folder of an .nfo is protected when the row's same-folder setting and its keep option
    // are both on.
    return {.cleanup = row.EffectiveCleanup(),
            .keepSample = row.EffectiveOption(settings::rowoption::kKeepSample),
            .keepCovers = row.EffectiveOption(settings::rowoption::kKeepCovers),
            .keepSubtitles = row.EffectiveOption(settings::rowoption::kKeepSubtitles),
            .nfoKeepsFolder = row.EffectiveSameFolder() && row.EffectiveOption(settings::rowoption::kKeepNfo)};
}

void ExamineRow(CListItem& row, const ExaminationOptions& options, std::string_view extractTo, WorkingLists& lists,
                const std::atomic<bool>& abortRequested, const RarMessageSink& messages)
{
    Examination examination(row, options, extractTo, lists, abortRequested, messages);
    if (row.isFolderRow()) {
        examination.scanFolder(row.path);
        return;
    }
    // An archive row examines its one file, when it is there.
    if (!abortRequested && IsFile(row.path))
        examination.examineFile(row.path);
}

}
