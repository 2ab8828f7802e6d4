// The file-backed registry of the console tool: its text form, a file that
// outlives the program, two programs writing at once, and a damaged file.
#include "platform/posix/file_registry.h"
#include "platform/posix/registry_file_format.h"
#include "settings/reg_store.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace quillon::settings {
namespace {

using platform::posix::FileRegistry;
using platform::posix::RegistryTree;

// Exercises the registry kept in a text file at two levels. The RegistryText tests turn a tree
// into text and back in memory, while the FileRegistry tests go through CRegStore or the settings
// functions to a real file in a temporary folder. The four helpers here read and write that file
// directly, or exchange one number in its Settings section, so a test can prepare or inspect the
// file apart from the registry.
std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of its statement, so the text is in the file before a
// registry opens it.
void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The result is -1 when the value could not be read, because the exchange then leaves the variable
// as it was. Tests use this to tell a missing value from a stored 0.
int32_t readDword(platform::Registry& registry, const char* name)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("Settings");
    int32_t value = -1;
    store.ExchangeDword(name, value);
    return value;
}

// The same exchange call serves both directions and the store's mode decides which. The store is
// gone when this returns, so a following read sees the finished write.
void writeDword(platform::Registry& registry, const char* name, int32_t value)
{
    CRegStore store(registry, CRegStore::Mode::Write);
    store.SetSection("Settings");
    store.ExchangeDword(name, value);
}

// Comparing the text of the first tree with that of the reread one covers all values at once,
// including those whose written form is not spelled out below.
TEST(RegistryText, EveryValueFormReadsBackUnchanged)
{
    auto tree = RegistryTree::create();
    using platform::posix::TreeChange;
    const std::string key = "Software\\Veldmark\\Quillon\\Settings";
    // The length is given because a plain literal would end at its first NUL: seven characters and
    // the terminator make 8 bytes.
    tree->apply({TreeChange::Kind::SetValue, key, "Plain", 1, std::string("230;43;\0", 8)});
    tree->apply({TreeChange::Kind::SetValue, key, "Quote\"Back\\slash", 1,
                 std::string("say \"C:\\x\"\nnext\tline\0", 21)});
    tree->apply({TreeChange::Kind::SetValue, key, "NoTerminator", 1, "abc"});
    tree->apply({TreeChange::Kind::SetValue, key, "Nul", 1, std::string("a\0b\0", 4)});
    // The bytes are stored lowest first, so 01 00 00 80 is written as dword:80000001.
    tree->apply({TreeChange::Kind::SetValue, key, "Flag", 4, std::string("\x01\x00\x00\x80", 4)});
    // One byte is too short for a dword, so this value needs a form that keeps its real length.
    tree->apply({TreeChange::Kind::SetValue, key, "ShortDword", 4, std::string("\x01", 1)});
    tree->apply({TreeChange::Kind::SetValue, key, "Password", 3, std::string("\x98\xbe\x00", 3)});
    tree->apply({TreeChange::Kind::SetValue, key, "EmptyBinary", 3, ""});
    tree->apply({TreeChange::Kind::SetValue, key, "", 11, std::string(8, '\x7f')});
    tree->apply({TreeChange::Kind::CreateKey, "Software\\Veldmark\\Quillon\\Presets\\Preset1", {}, 0, {}});
    const std::string text = platform::posix::writeRegistryText(*tree);
    EXPECT_NE(text.find("\"Plain\"=\"230;43;\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Flag\"=dword:80000001"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Password\"=hex:98,be,00"), std::string::npos) << text;

    auto reread = RegistryTree::create();
    platform::posix::readRegistryText(text, *reread);
    EXPECT_EQ(platform::posix::writeRegistryText(*reread), text);
}

// A bad key line must also end the key before it: otherwise "Lost" would land in Settings. The
// good lines after it show that reading recovers, with a carriage return at the end of the key
// line and a hex value continued over two lines.
TEST(RegistryText, DamagedLinesAreSkippedAndTheRestKept)
{
    auto tree = RegistryTree::create();
    platform::posix::readRegistryText(
        "[Software\\Veldmark\\Quillon\\Settings]\n"
        "\"Restore\"=dword:00000000\n"
        "\"Broken\"=dword:xyz\n"
        "\"Unclosed=\"1\"\n"
        "garbage line\n"
        "[\\Bad\\Path]\n"
        "\"Lost\"=dword:00000001\n"
        "[Software\\Veldmark\\Quillon\\Settings]\r\n"
        "\"Password\"=hex:01,02,\\\n"
        "  03\n",
        *tree);
    const std::string text = platform::posix::writeRegistryText(*tree);
    EXPECT_NE(text.find("\"Restore\"=dword:00000000"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Password\"=hex:01,02,03"), std::string::npos) << text;
    EXPECT_EQ(text.find("Broken"), std::string::npos) << text;
    EXPECT_EQ(text.find("Lost"), std::string::npos) << text;
}

// The first registry is destroyed before the file is examined, and a second one loads it, so the
// values can only have come from disk. The quillon folder does not exist beforehand and has to be
// created by saving.
TEST(FileRegistry, SettingsOutliveTheProgramInAFileOnlyTheUserReads)
{
    test::TempDir home;
    const auto file = home.path() / "quillon" / "registry.reg";
    {
        FileRegistry registry(file);
        SettingsRecord settings;
        settings.Restore = 0;
        settings.passwords = {{"work", "hunter2"}};
        SaveAllSettings(registry, settings, MainWindowLayout{{230, 43}, 86});
    }
    const std::string text = readText(file);
    EXPECT_NE(text.find("[Software\\Veldmark\\Quillon\\Settings]"), std::string::npos) << text;
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type: reading and writing for the
    // owner, nothing for anyone else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    FileRegistry again(file);
    SettingsRecord loaded;
    LoadAllSettings(again, loaded, [](const std::string&) { return true; });
    EXPECT_EQ(loaded.Restore, 0);
    EXPECT_EQ(loaded.ColumnSize, "230;43;");
    EXPECT_EQ(loaded.passwords, (std::vector<PWandLabel>{{"work", "hunter2"}}));
}

// Both stores are open before either writes, and they close in reverse order, second and then
// first. Neither may save a stale copy of the whole tree, or the other's value would be lost.
TEST(FileRegistry, TwoProgramsWritingAtOnceBothKeepTheirValues)
{
    test::TempDir home;
    FileRegistry registry(home.path() / "registry.reg");
    {
        CRegStore first(registry, CRegStore::Mode::Write);
        CRegStore second(registry, CRegStore::Mode::Write);
        first.SetSection("Settings");
        second.SetSection("Settings");
        int32_t one = 1, two = 2;
        first.ExchangeDword("CloseOnOk", one);
        second.ExchangeDword("CloseOnError", two);
    }
    EXPECT_EQ(readDword(registry, "CloseOnOk"), 1);
    EXPECT_EQ(readDword(registry, "CloseOnError"), 2);
}

// A folder in the file's place makes reading fail even for root, which permission bits would not.
// The write must then leave it alone, and the value reads as absent.
TEST(FileRegistry, FileThatCannotBeReadIsNeverOverwritten)
{
    test::TempDir home;
    const auto file = home.path() / "registry.reg";
    std::filesystem::create_directory(file);
    FileRegistry registry(file);
    writeDword(registry, "Restore", 0);
    EXPECT_EQ(readDword(registry, "Restore"), -1);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// The readable value survives both loading and the next save. That save writes the file anew from
// the tree, which is why the noise line is gone afterwards.
TEST(FileRegistry, DamagedFileKeepsWhatCanBeRead)
{
    test::TempDir home;
    const auto file = home.path() / "registry.reg";
    writeText(file, "[Software\\Veldmark\\Quillon\\Settings]\n\"Restore\"=dword:00000000\n\x01\x02 noise\n");
    FileRegistry registry(file);
    EXPECT_EQ(readDword(registry, "Restore"), 0);
    writeDword(registry, "CloseOnOk", 1);
    EXPECT_EQ(readDword(registry, "Restore"), 0);
    EXPECT_EQ(readText(file).find("noise"), std::string::npos);
}

}
}
