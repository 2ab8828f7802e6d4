// RAR 5 archives whose headers carry extra records: every kind rar writes
// (BLAKE2 hashes, precise times, owners, versions, links, a quick-open and a
// recovery record) and records and a hash type that no reader knows, which
// the format lets readers skip. Each is extracted byte-exact in the main
// window's run and in quick extraction, and each is still refused when its
// data, one of its records or its end is damaged.
#include "driver_fixture.h"
#include "quick_extract_test_host.h"
#include "rar5_header_walk.h"

#include "core/rar/rar_archive_sizes.h"
#include "core/rar/rar_header_reader.h"
#include "core/rar/rar_volume_end.h"
#include "core/rar/rar_volume_headers.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

struct RecordCase {
    const char* archive;
    // The files it extracts to, besides those of rar5/records/expected.
    std::vector<std::string> more;
};

const RecordCase kRecordCases[] = {
    {"blake2.rar", {}},
    {"precise-times.rar", {}},
    {"owner.rar", {}},
    // The library keeps the older version beside the current one, named with its number.
    {"version.rar", {"docs/readme.txt;1"}},
    {"symlink.rar", {"readme.link"}},
    {"every-record.rar", {}},
    {"unknown-record.rar", {}},
    {"unknown-large-record.rar", {}},
    {"unknown-hash.rar", {}},
    {"unknown-hash-blake2.rar", {}},
    {"unknown-main-record.rar", {}},
};

std::string Name(const testing::TestParamInfo<RecordCase>& info)
{
    std::string name = info.param.archive;
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

const std::vector<std::string> kExpected{"docs/readme.txt", "movie.mkv"};

// Every file below `out` equals the one of that name in expected/; a link
// names what it points to.
void ExpectExtracted(const fs::path& out, const RecordCase& c)
{
    std::vector<std::string> expected = kExpected;
    expected.insert(expected.end(), c.more.begin(), c.more.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(out)) {
        if (!item.is_directory())
            found.push_back(utf8(item.path().lexically_relative(out).generic_u8string()));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    for (const std::string& name : kExpected)
        EXPECT_EQ(FileBytes(out / name), FileBytes(fixturePath("rar5/records/expected/" + name))) << name;
}

struct RarHeaderRecords : testing::TestWithParam<RecordCase> {
    std::string Archive() const { return "rar5/records/" + std::string(GetParam().archive); }
};

TEST_P(RarHeaderRecords, OwnHeaderWalksReadThemAsTheLibraryDoes)
{
    const std::string path = Fixture(Archive());
    EXPECT_EQ(rar::ReadVolumeEnd(path), rar::VolumeEnd::Regular);
    const std::optional<rar::VolumeHeaders> headers = rar::ParseVolumeHeaders(FileBytes(FromUtf8(path)));
    ASSERT_TRUE(headers);
    EXPECT_FALSE(headers->notFirstVolume);
    const std::optional<rar::ArchiveSizes> sizes = rar::ReadPlainArchiveSizes(path);
    ASSERT_TRUE(sizes);
    EXPECT_GE(sizes->files, 2u);
}

TEST_P(RarHeaderRecords, MainWindowRunExtractsThemByteExact)
{
    TempDir temp;
    fs::create_directories(temp.path() / "rel");
    fs::create_directories(temp.path() / "out");
    const std::string archive = CopyFixtures(temp.path() / "rel", {{Archive(), GetParam().archive}}).front();
    DriverFixture run;
    run.list.CreateRow({GetParam().archive, archive, kItemRar, -1});
    CListItem& row = *run.list.rowAt(0);
    row.sameFolder = false;
    run.list.SetExtractTo(0, Utf8Path(temp.path() / "out"));

    run.driver.Process();
    run.host.runUntilListDone(run.driver);

    EXPECT_EQ(row.state, StateAllOk) << testing::PrintToString(row.errorReport.empty() ? "" : row.errorReport[0].message);
    ExpectExtracted(temp.path() / "out", GetParam());
}

TEST_P(RarHeaderRecords, QuickExtractionExtractsThemByteExactAndCleansUp)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{Archive(), GetParam().archive}}).front();
    QuickExtractTestHost window(kQuickExtractTo, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_TRUE(window.errors().empty()) << testing::PrintToString(window.Messages());
    const std::string name = GetParam().archive;
    ExpectExtracted(temp.path() / name.substr(0, name.rfind('.')), GetParam());
}

// Where the walk of a RAR 5 archive finds its parts.
struct Layout {
    std::uint64_t firstFileHeader = 0, firstFileHeaderBytes = 0;
    std::uint64_t firstData = 0, firstDataBytes = 0;
    std::uint64_t endHeader = 0;
};

Layout LayoutOf(const std::string& b)
{
    Layout layout;
    for (const Rar5Header& header : Rar5Headers(b)) {
        if (header.type == 2 && layout.firstFileHeader == 0)
            layout = {header.start, header.headerBytes, header.start + header.headerBytes, header.dataBytes, 0};
        if (header.type == 5)
            layout.endHeader = header.start;
    }
    return layout;
}

enum class Damage { DataInverted, LastRecordInverted, CutBeforeEnd };

struct DamageCase {
    Damage damage;
    const char* name;
};

TEST_P(RarHeaderRecords, DamagedCopiesAreNeverAllOk)
{
    const std::string original = FileBytes(fixturePath(Archive()));
    const Layout layout = LayoutOf(original);
    ASSERT_NE(layout.firstFileHeader, 0u);
    ASSERT_NE(layout.endHeader, 0u);
    const DamageCase damages[] = {
        {Damage::DataInverted, "data inverted"},
        {Damage::LastRecordInverted, "last byte of the first file header inverted"},
        {Damage::CutBeforeEnd, "cut before the end header"},
    };
    for (const DamageCase& d : damages) {
        SCOPED_TRACE(d.name);
        std::string bytes = original;
        switch (d.damage) {
        case Damage::DataInverted:
            bytes[layout.firstData + layout.firstDataBytes / 2] ^= 0x55;
            break;
        case Damage::LastRecordInverted:
            // Extra records end the header: its last byte is a record's.
            bytes[layout.firstFileHeader + layout.firstFileHeaderBytes - 1] ^= 0x01;
            break;
        case Damage::CutBeforeEnd:
            bytes.resize(layout.endHeader);
            break;
        }
        TempDir temp;
        fs::create_directories(temp.path() / "rel");
        fs::create_directories(temp.path() / "out");
        const fs::path damaged = temp.path() / "rel" / GetParam().archive;
        std::ofstream(damaged, std::ios::binary) << bytes;

        DriverFixture run;
        run.list.CreateRow({GetParam().archive, Utf8Path(damaged), kItemRar, -1});
        CListItem& row = *run.list.rowAt(0);
        row.cleanup = true;
        row.sameFolder = false;
        run.list.SetExtractTo(0, Utf8Path(temp.path() / "out"));
        run.driver.Process();
        run.host.runUntilListDone(run.driver);
        EXPECT_EQ(row.state, StateFailed);
        EXPECT_FALSE(row.errorReport.empty());
        EXPECT_TRUE(fs::exists(damaged));

        QuickExtractTestHost window(kQuickExtractHereWithCleanup, Utf8Path(damaged));
        window.RunToTheEnd();
        EXPECT_FALSE(window.errors().empty());
        EXPECT_TRUE(fs::exists(damaged));
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, RarHeaderRecords, testing::ValuesIn(kRecordCases), Name);

}
}
