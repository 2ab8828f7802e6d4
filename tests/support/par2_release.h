// The PAR2 release of the fixture set copied into a folder of its own, with
// the damage the repair tests need done to it.
#pragma once

#include "core/repair/md5.h"
#include "core/repair/release_check.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace quillon::test {

inline constexpr char kPar2Release[] = "repair/Par2.Release-GRP";
inline constexpr char kPar2Base[] = "par2.release-grp";

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, flushed and closed at the end of the statement, so a read right after
// the call sees the new bytes. Truncation keeps no tail of a longer old file.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every entry of a folder with its bytes (a link: its target; a folder: no more).
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string& content = contents[entry.path().filename().string()];
        // Links are tested first: is_directory follows a link, so a link to a folder would
        // otherwise count as a folder.
        if (entry.is_symlink())
            content = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            content = "folder";
        else
            content = ReadBytes(entry.path());
    }
    return contents;
}

class Par2ReleaseCopy {
public:
    explicit Par2ReleaseCopy(const std::filesystem::path& folder) : folder_(folder)
    {
        // Without the recursive option only the files directly in the release folder are copied. A
        // file already there under the same name makes the copy throw.
        std::filesystem::copy(fixturePath(kPar2Release), folder_);
    }

    const std::filesystem::path& folder() const { return folder_; }
    // The number is not padded: volume(1) ends in ".part1.rar".
    std::filesystem::path volume(int n) const { return folder_ / (std::string(kPar2Base) + ".part" + std::to_string(n) + ".rar"); }
    std::filesystem::path file(const std::string& name) const { return folder_ / name; }

    repair::ReleaseCheckFiles checkFiles() const
    {
        repair::ReleaseCheckFiles files;
        for (const char* name : {".par2", ".vol00+08.par2", ".vol08+12.par2"})
            files.par2.push_back(utf8(folder_ / (kPar2Base + std::string(name))));
        files.sfv.push_back(utf8(folder_ / (kPar2Base + std::string(".sfv"))));
        return files;
    }

    // Inverts `count` bytes at `offset`.
    void flip(const std::filesystem::path& path, std::size_t offset, std::size_t count) const
    {
        // The range must lie inside the file, since the index is not checked. The file keeps its
        // size, and a second call with the same range restores it.
        std::string bytes = ReadBytes(path);
        for (std::size_t i = offset; i < offset + count; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        WriteBytes(path, bytes);
    }

    // Gives a file of the set another name in every file description packet
    // (same length), with each packet's checksum made right again, as a
    // crafted set would.
    void renameInSet(const std::string& from, const std::string& to) const
    {
        // The same length keeps the packet's length field and the position of later packets valid.
        // A failed ASSERT returns from this method only, not from the test.
        ASSERT_EQ(from.size(), to.size());
        for (const std::string& par2 : checkFiles().par2) {
            std::string bytes = ReadBytes(std::filesystem::path(std::u8string(par2.begin(), par2.end())));
            // The length 8 is passed because the magic holds a zero byte, at which a plain C
            // string search would stop.
            for (std::size_t at = bytes.find("PAR2\0PKT", 0, 8); at != std::string::npos;
                 at = bytes.find("PAR2\0PKT", at + 8, 8)) {
                std::uint64_t length = 0;
                std::memcpy(&length, bytes.data() + at + 8, 8);
                // The search starts 120 bytes into the packet, past the 64-byte header and the 56
                // bytes of fixed fields ahead of the name.
                const std::size_t name = bytes.find(from, at + 64 + 56);
                // A match beyond the packet's end belongs to a later packet. A name that is not
                // found gives npos, the largest value, so the same comparison skips it.
                if (bytes.compare(at + 48, 16, std::string("PAR 2.0\0FileDesc", 16)) != 0 || name >= at + length)
                    continue;
                bytes.replace(name, to.size(), to);
                // The checksum covers the packet from byte 32, after the magic, the length and the
                // checksum itself, hence length - 32. It has to be taken after the name is
                // replaced.
                const repair::Md5Digest md5 = repair::Md5Of(bytes.data() + at + 32, length - 32);
                std::memcpy(bytes.data() + at + 16, md5.data(), md5.size());
            }
            WriteBytes(std::filesystem::path(std::u8string(par2.begin(), par2.end())), bytes);
        }
    }

private:
    std::filesystem::path folder_;
};

}
