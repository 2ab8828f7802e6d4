/*
 * Remembers for each release name the total size, newest file time and result it had when
 * processed, and turns these records into tab-separated text and back. covering compares a fresh
 * snapshot with the record, remember replaces the record and keepOnly drops names that are gone.
 * ReadStateFile and WriteStateFile move the text from and to the file that StateFileFor names.
 * Escaping keeps a tab or line break in a name from splitting a record.
 */
#include "core/watch/processed_releases.h"

#include "core/crc32.h"
#include "core/rows/path_names.h"
#include "core/repair/target_names.h"
#include "platform/utf8_path.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace quillon::watch {
namespace {

namespace fs = std::filesystem;

constexpr char kFirstLine[] = "quillon watched folder\t";

// Tabs, line breaks and backslashes in names are written as escapes.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescaped(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        // Any other character after a backslash stands for itself, which is also how a doubled
        // backslash becomes one.
        plain += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return plain;
}

// Empty fields count too: two tabs in a row enclose one, and an empty line gives a single field,
// so parse passes it over for not having four.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// The whole text must be the number: "12x", an empty field and a value too large for Number are
// all refused.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number)
{
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    return status == std::errc() && end == text.data() + text.size();
}

// Gives the state file a fixed unit whatever the tick of WallTime; parse converts it back.
long long Nanoseconds(WallTime time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

}

const ProcessedRelease* ProcessedReleases::covering(const std::string& name, const ReleaseSnapshot& snapshot) const
{
    const auto record = records_.find(name);
    if (record == records_.end())
        return nullptr;
    // Equal values still count as covered. With 700 bytes on record, 500 bytes now and no newer
    // file keep the release processed, while 701 bytes or a later newest time make it new.
    if (snapshot.totalSize() > record->second.size || snapshot.newest() > record->second.newest)
        return nullptr;
    // The pointer leads into records_, so it must not be used after keepOnly has dropped this
    // record.
    return &record->second;
}

void ProcessedReleases::remember(const std::string& name, const ReleaseSnapshot& snapshot, const std::string& result)
{
    records_[name] = ProcessedRelease{snapshot.totalSize(), snapshot.newest(), result};
}

bool ProcessedReleases::keepOnly(const std::set<std::string>& names)
{
    const std::size_t before = records_.size();
    std::erase_if(records_, [&](const auto& record) { return !names.contains(record.first); });
    return records_.size() != before;
}

std::string ProcessedReleases::text(const std::string& watchedFolder) const
{
    std::string text = kFirstLine + Escaped(watchedFolder) + '\n';
    for (const auto& [name, record] : records_) {
        text += std::to_string(record.size) + '\t' + std::to_string(Nanoseconds(record.newest)) + '\t' +
                Escaped(record.result) + '\t' + Escaped(name) + '\n';
    }
    return text;
}

ProcessedReleases ProcessedReleases::parse(std::string_view text)
{
    ProcessedReleases releases;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The first line is skipped without comparing the folder it names.
        if (std::exchange(first, false))
            continue;
        const std::vector<std::string_view> fields = Fields(line);
        ProcessedRelease record;
        long long newest = 0;
        if (fields.size() != 4 || fields[3].empty() || !ParseNumber(fields[0], record.size) ||
            !ParseNumber(fields[1], newest))
            continue;
        record.newest = WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::nanoseconds(newest)));
        record.result = Unescaped(fields[2]);
        releases.records_[Unescaped(fields[3])] = std::move(record);
    }
    return releases;
}

std::string StateFileFor(const std::string& settingsFolder, const std::string& watchedFolder)
{
    char name[32];
    // The padded number makes the name 20 characters long, which fits the buffer with its
    // terminator.
    std::snprintf(name, sizeof name, "watched-%08x.txt", static_cast<unsigned>(Crc32(watchedFolder)));
    return repair::PathInFolder(settingsFolder, name);
}

std::string ReadStateFile(const std::string& path)
{
    // A file that cannot be opened gives an empty text, from which parse makes no records.
    std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteStateFile(const std::string& path, const std::string& text)
{
    const fs::path file = platform::PathFromUtf8(path);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    fs::path temporary = file;
    temporary += ".new";
    {
        // The inner block closes the stream before the rename, since Windows can refuse to rename
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the check so that a failed write shows here, while the old file is still
        // untouched.
        out.flush();
        if (!out)
            return false;
    }
    fs::rename(temporary, file, error);
    if (error) {
        // When the rename fails, the old file is removed and the rename tried once more. That
        // second try overwrites error and alone decides the result.
        fs::remove(file, error);
        fs::rename(temporary, file, error);
    }
    return !error;
}

}
