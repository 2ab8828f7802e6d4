// The native shell services: deletion into the freedesktop trash, and the
// file manager started through xdg-open.
#include "core/run_list/file_manager.h"
#include "platform/shell.h"

#include "release_folder_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <cctype>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;

// Sets an environment variable for the test's lifetime.
class ScopedEnvironment {
public:
    // The name is kept as a pointer and used again in the destructor, so it must outlive the
    // object, as string literals do. The old value is copied before setenv, which may invalidate
    // what getenv returned.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means that the variable was not set, which differs from being set to empty text: the
    // destructor then removes it instead of restoring a value.
    std::optional<std::string> old_;
};

// Sorted, because a directory iterator promises no order and the tests compare whole lists. The
// order is by bytes, so capitals come before small letters.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// comparison.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "YYYY-MM-DDThh:mm:ss" and a line end.
bool IsDateAndTime(const std::string& text)
{
    // A 0 in the form stands for any digit, and other characters must match exactly. The size is
    // compared first because the loop indexes both strings. The cast to unsigned char is needed
    // since isdigit is undefined for negative values.
    const std::string form = "0000-00-00T00:00:00\n";
    if (text.size() != form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i)
        if (form[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != form[i])
            return false;
    return true;
}

class Trash : public testing::Test {
protected:
    // Declared first because the members below build their paths from it. Destruction runs in
    // reverse, so the variable is restored before the folder goes.
    TempDir temp;
    // Sends the home trash into the temporary folder, which keeps the tests out of the user's own
    // trash.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", utf8(temp.path() / "data")};
    std::filesystem::path files = temp.path() / "data" / "Trash" / "files";
    std::filesystem::path info = temp.path() / "data" / "Trash" / "info";
};

TEST_F(Trash, DeletedFileGoesToTheTrashWithItsOrigin)
{
    const std::filesystem::path file = temp.path() / "Rel 1" / "Film \xC3\xBC.part1.rar";
    WriteFile(file, "volume");

    EXPECT_EQ(platform::DeleteThroughShell(utf8(file), true), 0);

    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadAll(files / "Film \xC3\xBC.part1.rar"), "volume");
    // The origin is percent-encoded byte by byte: a space becomes %20 and the two UTF-8 bytes of
    // the umlaut become %C3%BC, while slashes stay. The temporary folder's path is put in as it
    // is, so it must hold nothing that needs encoding.
    const std::string origin = utf8(temp.path()) + "/Rel%201/Film%20%C3%BC.part1.rar";
    const std::string head = "[Trash Info]\nPath=" + origin + "\nDeletionDate=";
    const std::string text = ReadAll(info / "Film \xC3\xBC.part1.rar.trashinfo");
    // An assertion that ends the test, because substr below would throw on a text shorter than the
    // head.
    ASSERT_THAT(text, testing::StartsWith(head));
    EXPECT_TRUE(IsDateAndTime(text.substr(head.size()))) << text;
    // The trash must be open to its owner alone; the mask drops the set-id and sticky bits before
    // the comparison.
    EXPECT_EQ(std::filesystem::status(temp.path() / "data" / "Trash").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(Trash, SameNameTwiceGetsANumberBeforeItsExtensions)
{
    // The number goes before the first dot, so "movie.part1.rar" becomes "movie.2.part1.rar" and
    // keeps its volume ending. "README" has no dot and gets the number at its end.
    WriteFile(temp.path() / "A" / "movie.part1.rar", "first");
    WriteFile(temp.path() / "B" / "movie.part1.rar", "second");
    WriteFile(temp.path() / "C" / "README", "third");
    WriteFile(temp.path() / "D" / "README", "fourth");

    for (const char* path : {"A/movie.part1.rar", "B/movie.part1.rar", "C/README", "D/README"})
        EXPECT_EQ(platform::DeleteThroughShell(utf8(temp.path() / path), true), 0);

    EXPECT_THAT(Names(files), ElementsAre("README", "README.2", "movie.2.part1.rar", "movie.part1.rar"));
    EXPECT_EQ(ReadAll(files / "movie.2.part1.rar"), "second");
    EXPECT_THAT(Names(info), ElementsAre("README.2.trashinfo", "README.trashinfo", "movie.2.part1.rar.trashinfo",
                                         "movie.part1.rar.trashinfo"));
}

TEST_F(Trash, FileLeftWithoutInfoIsNotOverwritten)
{
    // Only the files folder knows this name, so looking for a free name among the info files alone
    // would replace the file.
    WriteFile(files / "movie.nfo", "left behind");
    WriteFile(temp.path() / "Rel" / "movie.nfo", "new");

    EXPECT_EQ(platform::DeleteThroughShell(utf8(temp.path() / "Rel" / "movie.nfo"), true), 0);

    EXPECT_EQ(ReadAll(files / "movie.nfo"), "left behind");
    EXPECT_EQ(ReadAll(files / "movie.2.nfo"), "new");
    EXPECT_THAT(Names(info), ElementsAre("movie.2.nfo.trashinfo"));
}

// /dev/shm is a file system of its own on Linux, apart from the temporary folder.
TEST_F(Trash, FileOnAnotherFileSystemGoesToTheTrashAtItsTop)
{
    const std::filesystem::path top = "/dev/shm";
    // A rename cannot cross file systems, and st_dev tells whether the two folders lie on
    // different ones. If they do not, the case cannot be tested here.
    struct stat here{}, there{};
    if (::stat(temp.path().c_str(), &here) != 0 || ::stat(top.c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at " << top;
    // /dev/shm is shared by the whole system, so the file borrows the temporary folder's name to
    // avoid clashes.
    const std::string name = temp.path().filename().string() + ".rar";
    const std::filesystem::path file = top / name;
    const std::filesystem::path topTrash = top / (".Trash-" + std::to_string(::getuid()));
    // Remembered for the end of the test: a trash that was there before loses only this test's two
    // files, and one made by the test goes entirely.
    const bool trashExisted = std::filesystem::exists(topTrash);
    WriteFile(file, "volume");

    EXPECT_EQ(platform::DeleteThroughShell(utf8(file), true), 0);

    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadAll(topTrash / "files" / name), "volume");
    EXPECT_THAT(ReadAll(topTrash / "info" / (name + ".trashinfo")),
                testing::HasSubstr("\nPath=" + utf8(file) + "\n"));
    // is_empty throws for a path that does not exist, so this also needs the home trash's info
    // folder to have been made, with no record left in it.
    EXPECT_TRUE(std::filesystem::is_empty(info));
    std::filesystem::remove(topTrash / "files" / name);
    std::filesystem::remove(topTrash / "info" / (name + ".trashinfo"));
    if (!trashExisted)
        std::filesystem::remove_all(topTrash);
}

TEST_F(Trash, MissingFileFailsAndLeavesNoInfo)
{
    EXPECT_NE(platform::DeleteThroughShell(utf8(temp.path() / "gone.rar"), true), 0);
    EXPECT_TRUE(std::filesystem::is_empty(info));
}

TEST_F(Trash, WithoutTheRecycleBinTheFileIsUnlinked)
{
    WriteFile(temp.path() / "movie.rar");

    EXPECT_EQ(platform::DeleteThroughShell(utf8(temp.path() / "movie.rar"), false), 0);

    EXPECT_FALSE(std::filesystem::exists(temp.path() / "movie.rar"));
    // Deleting without the trash must not even create its folders.
    EXPECT_FALSE(std::filesystem::exists(files));
}

// A stand-in xdg-open first on PATH that hands its argument to the test
// through a named pipe.
class FileManager : public testing::Test {
protected:
    FileManager()
    {
        std::filesystem::create_directory(temp.path() / "bin");
        // The line end that printf adds is how Opened() knows the argument is complete. The stream
        // is a temporary and closes at the end of the statement, so the script is fully written
        // before it can be started.
        std::ofstream(temp.path() / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << utf8(pipe)
                                                       << "\"\n";
        std::filesystem::permissions(temp.path() / "bin" / "xdg-open", std::filesystem::perms::owner_all);
        ::mkfifo(pipe.c_str(), 0600);
        // Opening a pipe for reading normally waits for a writer; O_NONBLOCK returns at once. The
        // reader must be open before the script runs, whose own open would otherwise wait for one.
        reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~FileManager() override { ::close(reader); }

    // The argument xdg-open was started with, waiting for it up to ten seconds.
    std::string Opened()
    {
        std::string text;
        // The argument may arrive in pieces, so reading goes on until the line end. A read that
        // brings nothing adds nothing and the loop waits again.
        while (!text.ends_with('\n')) {
            pollfd ready{reader, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0)
                return "(nothing within 10 s)";
            char buffer[512];
            const ssize_t got = ::read(reader, buffer, sizeof buffer);
            if (got > 0)
                text.append(buffer, static_cast<size_t>(got));
        }
        text.pop_back();
        return text;
    }

    TempDir temp;
    std::filesystem::path pipe = temp.path() / "opened";
    int reader = -1;
    // The script's folder comes first, so its xdg-open is found before an installed one, and the
    // old PATH follows for other programs. The old value is read before the constructor replaces
    // it.
    ScopedEnvironment path{"PATH", utf8(temp.path() / "bin") + ":" + std::getenv("PATH")};
};

TEST_F(FileManager, OpenFolderShowsTheFolder)
{
    OpenFolder(utf8(temp.path() / "bin"), false);
    EXPECT_EQ(Opened(), utf8(temp.path() / "bin"));
}

TEST_F(FileManager, OpenFolderOfAFileShowsWhereItLies)
{
    // The script serves as an existing file here; its folder is opened, not the script.
    OpenFolder(utf8(temp.path() / "bin" / "xdg-open"), false);
    EXPECT_EQ(Opened(), utf8(temp.path() / "bin"));
}

TEST_F(FileManager, SelectingAFileShowsItsFolder)
{
    // The fixture creates no "Out" folder, so the expected folder follows from the path's text
    // alone.
    SelectInFileManager(utf8(temp.path() / "Out" / "movie.mkv"), false);
    EXPECT_EQ(Opened(), utf8(temp.path() / "Out"));
}

TEST_F(FileManager, RunFileOpensTheFile)
{
    RunFile(utf8(temp.path() / "Out" / "movie.mkv"));
    EXPECT_EQ(Opened(), utf8(temp.path() / "Out" / "movie.mkv"));
}

}
}
