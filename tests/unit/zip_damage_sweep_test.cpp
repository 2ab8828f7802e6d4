// Every ZIP fixture cut at each of its header boundaries and inside its
// data, and with single bytes flipped in its headers, run through the driver
// with cleanup on and through the quick-extract engine with cleanup: never
// All OK, the archive never deleted, and every file written is a whole,
// checked entry. The cases are worked out from each archive's own layout.
#include "driver_fixture.h"
#include "quick_extract_test_host.h"
#include "core/rows/rar_sets.h"
#include "core/zip/zip_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

struct ZipFixture {
    const char* path;
    // Decides whether the quick-extract test stores the password for this fixture.
    bool encrypted;
};

constexpr ZipFixture kFixtures[] = {
    {"zip/deflate.zip", false}, {"zip/stored.zip", false},    {"zip/bzip2.zip", false},
    {"zip/zip64-small.zip", false}, {"zip/zipcrypto.zip", true}, {"zip/aes256.zip", true},
};

// Reads a little-endian number of up to eight bytes, starting with the highest one: the bytes 34
// 12 give 0x1234. at() throws when an offset lies past the end, so a wrong layout ends the test
// instead of reading foreign memory.
std::uint64_t Little(const std::string& bytes, std::uint64_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::uint64_t>(i)));
    return value;
}

// Offsets from the start of the archive. dataEnd is the first byte after the packed data, so an
// entry without data has dataStart equal to dataEnd.
struct EntryLayout {
    std::uint64_t central = 0;
    std::uint64_t local = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t dataEnd = 0;
};

struct ZipLayout {
    std::vector<EntryLayout> entries;
    std::uint64_t endRecord = 0;
    // Both optionals are set together, and only when a Zip64 locator is found.
    std::optional<std::uint64_t> zip64EndRecord;
    std::optional<std::uint64_t> zip64Locator;
};

// Reads the layout the way the format defines it: the end record, the Zip64
// records when they are there, then each central entry and its local header.
ZipLayout ReadLayout(const std::string& bytes)
{
    ZipLayout layout;
    // Searched from the back, because the end record stands last, with at most a comment after it.
    layout.endRecord = bytes.rfind(std::string("PK\x05\x06", 4));
    std::uint64_t count = Little(bytes, layout.endRecord + 10, 2);
    std::uint64_t centralStart = Little(bytes, layout.endRecord + 16, 4);
    // The locator is 20 bytes long and stands directly before the end record. Its field at 8 holds
    // the offset of the Zip64 end record, whose count and central start replace the classic ones,
    // as those may be just all ones.
    if (layout.endRecord >= 20 && bytes.compare(layout.endRecord - 20, 4, "PK\x06\x07", 4) == 0) {
        layout.zip64Locator = layout.endRecord - 20;
        layout.zip64EndRecord = Little(bytes, *layout.zip64Locator + 8, 8);
        count = Little(bytes, *layout.zip64EndRecord + 32, 8);
        centralStart = Little(bytes, *layout.zip64EndRecord + 48, 8);
    }
    std::uint64_t at = centralStart;
    for (std::uint64_t i = 0; i < count; ++i) {
        EntryLayout entry;
        entry.central = at;
        std::uint64_t packed = Little(bytes, at + 20, 4);
        std::uint64_t unpacked = Little(bytes, at + 24, 4);
        entry.local = Little(bytes, at + 42, 4);
        const std::uint64_t nameLength = Little(bytes, at + 28, 2);
        const std::uint64_t extraLength = Little(bytes, at + 30, 2);
        const std::uint64_t commentLength = Little(bytes, at + 32, 2);
        // The Zip64 extra holds, in order, the fields that read all ones.
        for (std::uint64_t extra = at + 46 + nameLength; extra + 4 <= at + 46 + nameLength + extraLength;) {
            const std::uint64_t id = Little(bytes, extra, 2);
            const std::uint64_t size = Little(bytes, extra + 2, 2);
            // Id 1 is the Zip64 field. A value is present in it only when its 32-bit counterpart
            // is all ones, so the read position moves on only after a value is taken. With the
            // unpacked size and the local offset marked but not the packed size, they are read at
            // extra + 4 and extra + 12.
            if (id == 1) {
                std::uint64_t field = extra + 4;
                // The order matters: the unpacked size comes before the packed one in the field.
                for (std::uint64_t* value : {&unpacked, &packed}) {
                    if (*value == 0xFFFFFFFF) {
                        *value = Little(bytes, field, 8);
                        field += 8;
                    }
                }
                if (entry.local == 0xFFFFFFFF)
                    entry.local = Little(bytes, field, 8);
            }
            // The 4 covers the id and the length, which the length itself does not count.
            extra += 4 + size;
        }
        // The name and extra lengths come from the local header, since its extra field may differ
        // in length from the central one. With the local header at 0, a name of 10 and an extra of
        // 28 bytes, the data starts at 68.
        entry.dataStart = entry.local + 30 + Little(bytes, entry.local + 26, 2) + Little(bytes, entry.local + 28, 2);
        entry.dataEnd = entry.dataStart + packed;
        layout.entries.push_back(entry);
        // A central header is 46 fixed bytes followed by name, extra and comment; the next one
        // starts right behind.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return layout;
}

struct DamageCase {
    std::string name;
    // Key into Reference, which knows the files that the undamaged archive holds.
    std::string fixture;
    bool encrypted = false;
    std::string bytes;
};

// Cut at every header boundary and inside each entry's data.
void AddCuts(const ZipFixture& fixture, const std::string& bytes, const ZipLayout& layout,
    std::vector<DamageCase>& cases)
{
    // Keyed by offset, so each cut length is tried once. Where the data of entry 0 ends exactly at
    // the local header of entry 1, the two cuts are one, and emplace keeps the description that
    // came first.
    std::map<std::uint64_t, std::string> cuts{{0, "empty"}, {bytes.size() - 1, "last byte missing"}};
    const auto cut = [&](std::uint64_t at, std::string where) {
        // A cut at the full size would leave the archive whole; it would then succeed and break
        // the sweep's claim.
        if (at < bytes.size())
            cuts.emplace(at, std::move(where));
    };
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const EntryLayout& entry = layout.entries[i];
        const std::string name = "entry " + std::to_string(i);
        cut(entry.local, "before local header of " + name);
        cut(entry.local + 30, "after fixed local header of " + name);
        cut(entry.dataStart, "at data of " + name);
        const std::uint64_t length = entry.dataEnd - entry.dataStart;
        // Very short data has no room for three cuts strictly inside it. A length of 100 gives
        // cuts after 1, 50 and 99 bytes; a length of 0 would put them outside the data.
        if (length > 2) {
            cut(entry.dataStart + 1, "one byte into data of " + name);
            cut(entry.dataStart + length / 2, "half way through data of " + name);
            cut(entry.dataEnd - 1, "one byte before the end of data of " + name);
        }
        cut(entry.dataEnd, "after data of " + name);
        cut(entry.central, "before central header of " + name);
        cut(entry.central + 46, "after fixed central header of " + name);
    }
    if (layout.zip64EndRecord)
        cut(*layout.zip64EndRecord, "before Zip64 end record");
    if (layout.zip64Locator)
        cut(*layout.zip64Locator, "before Zip64 locator");
    cut(layout.endRecord, "before end record");
    // Falls behind the two entry counts and before the central directory's size and offset.
    cut(layout.endRecord + 12, "inside end record");
    // The offset is also the number of bytes kept, so a cut at 0 writes an empty file.
    for (const auto& [at, where] : cuts)
        cases.push_back({std::string(fixture.path) + " cut " + where + " (" + std::to_string(at) + " bytes)",
            fixture.path, fixture.encrypted, bytes.substr(0, at)});
}

// One byte flipped in each field that a reader relies on.
void AddFlips(const ZipFixture& fixture, const std::string& bytes, const ZipLayout& layout,
    std::vector<DamageCase>& cases)
{
    // Works on a fresh copy, so each case has exactly one changed byte. XOR with 0x55 can't leave
    // a byte as it was: the "P" of a signature, 0x50, becomes 0x05. Offsets past the end are
    // skipped.
    const auto flip = [&](std::uint64_t at, const std::string& where) {
        if (at >= bytes.size())
            return;
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
        cases.push_back({std::string(fixture.path) + " flip " + where + " (offset " + std::to_string(at) + ")",
            fixture.path, fixture.encrypted, std::move(damaged)});
    };
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const EntryLayout& entry = layout.entries[i];
        const std::string name = " of entry " + std::to_string(i);
        // Offsets into the local header; 30 is the first byte after its fixed part. Of a longer
        // field only the first byte is flipped, which is the lowest one, so numbers become wrong
        // by a small amount.
        const std::pair<int, const char*> localFields[] = {{0, "local signature"}, {8, "local method"},
            {10, "local time"}, {14, "local CRC"}, {18, "local packed size"}, {22, "local size"},
            {26, "local name length"}, {28, "local extra length"}, {30, "local name"}};
        for (const auto& [offset, field] : localFields)
            flip(entry.local + static_cast<std::uint64_t>(offset), field + name);
        // The same fields stand further back here, because the central header has an additional
        // version field in front: the method is at 10 instead of 8 and the CRC at 16 instead of
        // 14.
        const std::pair<int, const char*> centralFields[] = {{0, "central signature"}, {10, "central method"},
            {12, "central time"}, {16, "central CRC"}, {20, "central packed size"}, {24, "central size"},
            {28, "central name length"}, {30, "central extra length"}, {42, "central local offset"},
            {46, "central name"}};
        for (const auto& [offset, field] : centralFields)
            flip(entry.central + static_cast<std::uint64_t>(offset), field + name);
        // Without data, dataEnd - 1 would hit a header byte instead.
        if (entry.dataEnd > entry.dataStart) {
            flip(entry.dataStart + (entry.dataEnd - entry.dataStart) / 2, "middle of data" + name);
            flip(entry.dataEnd - 1, "last byte of data" + name);
        }
    }
    const std::pair<int, const char*> endFields[] = {{0, "end signature"}, {4, "end disk number"},
        {8, "end entries on disk"}, {10, "end entries"}, {12, "end central size"}, {16, "end central offset"},
        {20, "end comment length"}};
    for (const auto& [offset, field] : endFields)
        flip(layout.endRecord + static_cast<std::uint64_t>(offset), field);
    if (layout.zip64EndRecord) {
        const std::pair<int, const char*> zip64Fields[] = {{0, "Zip64 end signature"}, {24, "Zip64 entries on disk"},
            {32, "Zip64 entries"}, {40, "Zip64 central size"}, {48, "Zip64 central offset"}};
        for (const auto& [offset, field] : zip64Fields)
            flip(*layout.zip64EndRecord + static_cast<std::uint64_t>(offset), field);
    }
    if (layout.zip64Locator) {
        flip(*layout.zip64Locator, "Zip64 locator signature");
        flip(*layout.zip64Locator + 8, "Zip64 locator end record offset");
    }
}

// Works out the full list anew for each test that asks for it. The order depends only on the
// fixtures, and the tests use the index in the list as folder name and row number.
std::vector<DamageCase> MakeCases()
{
    std::vector<DamageCase> cases;
    for (const ZipFixture& fixture : kFixtures) {
        const std::string bytes = FileBytes(fixturePath(fixture.path));
        const ZipLayout layout = ReadLayout(bytes);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // An empty layout would quietly reduce the sweep to the end records.
        EXPECT_FALSE(layout.entries.empty()) << fixture.path;
        AddCuts(fixture, bytes, layout, cases);
        AddFlips(fixture, bytes, layout, cases);
    }
    return cases;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before a worker opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// What each fixture holds, extracted whole once: the files a damaged copy may
// have written must be among these, byte for byte.
class Reference {
public:
    explicit Reference(const fs::path& folder) : folder_(folder) {}

    // Extracts a fixture on first request and answers from the map afterwards. The returned
    // reference stays valid while other fixtures are added, because a std::map does not move its
    // elements.
    const std::map<std::string, std::string>& Files(const std::string& fixture)
    {
        auto found = files_.find(fixture);
        if (found != files_.end())
            return found->second;
        // The number of fixtures known so far serves as folder name. It grows by one with each
        // extraction, so no two fixtures share a folder.
        const fs::path out = folder_ / std::to_string(files_.size());
        fs::create_directories(out);
        RecordingHost host;
        ArchiveWorkItem item;
        item.path = Fixture(fixture);
        item.extractTo = Utf8Path(out);
        // Given for the unencrypted fixtures too; the check on handled below shows that this does
        // no harm.
        item.password = kFixturePassword;
        EXPECT_TRUE(RunZipWorker(item, host).handled) << fixture;
        std::map<std::string, std::string> files;
        for (const std::string& file : FilesBelow(out))
            files[file] = FileBytes(out / FromUtf8(file));
        return files_[fixture] = std::move(files);
    }

private:
    fs::path folder_;
    std::map<std::string, std::map<std::string, std::string>> files_;
};

// Every file below `folder` but `archiveName` is a whole entry of the fixture.
void ExpectOnlyWholeEntries(const fs::path& folder, const std::string& archiveName,
    const std::map<std::string, std::string>& reference, const std::string& caseName)
{
    // Only files that exist are judged. A damaged archive may give fewer files than the fixture,
    // or none, but not a shortened or altered one.
    for (const std::string& file : FilesBelow(folder)) {
        if (file == archiveName)
            continue;
        const auto whole = reference.find(file);
        // The test for end() must come first, since a file with an unknown name has no contents to
        // compare.
        EXPECT_TRUE(whole != reference.end() && whole->second == FileBytes(folder / FromUtf8(file)))
            << caseName << ": " << file << " is not a whole entry of the archive";
    }
}

TEST(ZipDamageSweep, DriverWithCleanupNeverSucceedsNorDeletes)
{
    TempDir temp;
    Reference reference(temp.path() / "reference");
    const std::vector<DamageCase> cases = MakeCases();
    DriverFixture fixture;
    fixture.settings.PasswordPrompt = 0;
    // With the right password at hand, an encrypted case has to fail because of its damage and not
    // for want of a password.
    fixture.settings.passwords = {{"fixtures", kFixturePassword}};
    std::vector<fs::path> archives;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path archive = temp.path() / "in" / std::to_string(i) / "case.zip";
        WriteFile(archive, cases[i].bytes);
        archives.push_back(archive);
        const std::string path = Utf8Path(archive);
        fixture.list.CreateRow({"case.zip", path, kItemZip, -1});
        // The row just made is the last one. Rows are created in the order of the cases, so row i
        // belongs to case i when the results are read below.
        CListItem& row = *fixture.list.rowAt(fixture.list.rowCount() - 1);
        // Cleanup is on so that a wrongly reported success would go on to delete the archive,
        // which the byte comparison would then notice.
        row.cleanup = true;
        row.sameFolder = false;
        const fs::path out = temp.path() / "out" / std::to_string(i);
        fs::create_directories(out);
        fixture.list.SetExtractTo(fixture.list.rowCount() - 1, Utf8Path(out));
    }

    // All cases run as one list, so a damaged archive must not keep the driver from going on to
    // the next row.
    fixture.driver.Process();
    fixture.host.runUntilListDone(fixture.driver);

    std::map<int, int> states;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CListItem& row = *fixture.list.rowAt(static_cast<int>(i));
        ++states[row.state];
        EXPECT_NE(row.state, StateAllOk) << cases[i].name;
        // A failed cleanup would mean that cleanup had been started, which is already wrong for a
        // damaged archive.
        EXPECT_NE(row.state, StateCleanupFailed) << cases[i].name << ": cleanup ran";
        EXPECT_FALSE(row.errorReport.empty()) << cases[i].name;
        EXPECT_EQ(FileBytes(archives[i]), cases[i].bytes) << cases[i].name << ": archive touched";
        // No name is left out, as the archive lies in a different folder from the output.
        ExpectOnlyWholeEntries(temp.path() / "out" / std::to_string(i), "", reference.Files(cases[i].fixture),
            cases[i].name);
    }
    std::cout << cases.size() << " damaged ZIP archives through the driver; final states:";
    for (const auto& [state, count] : states)
        std::cout << ' ' << state << " x" << count;
    std::cout << '\n';
}

TEST(ZipDamageSweep, QuickExtractionWithCleanupNeverSucceedsNorDeletes)
{
    TempDir temp;
    Reference reference(temp.path() / "reference");
    const std::vector<DamageCase> cases = MakeCases();
    int cancelled = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path folder = temp.path() / "in" / std::to_string(i);
        const fs::path archive = folder / "case.zip";
        WriteFile(archive, cases[i].bytes);
        // Each case gets its own window and its own folder. Files are extracted beside the
        // archive, so case.zip has to be excluded when the folder is checked.
        QuickExtractTestHost window(kQuickExtractHereWithCleanup, Utf8Path(archive));
        if (cases[i].encrypted)
            window.storedPasswords = {kFixturePassword};

        const QuickExtractClose close = window.RunToTheEnd();

        // Adds 1 for each window closed by Cancel. Such a close counts as a refusal without an
        // error message; with any other close at least one error must have been reported.
        cancelled += close == QuickExtractClose::Cancel;
        EXPECT_TRUE(close == QuickExtractClose::Cancel || !window.errors().empty()) << cases[i].name;
        EXPECT_EQ(FileBytes(archive), cases[i].bytes) << cases[i].name << ": archive touched";
        ExpectOnlyWholeEntries(folder, "case.zip", reference.Files(cases[i].fixture), cases[i].name);
    }
    std::cout << cases.size() << " damaged ZIP archives through quick extraction; " << cancelled
              << " ended at the password prompt\n";
}

}
}
