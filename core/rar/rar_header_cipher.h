#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillon::rar {

// Decrypts the headers of an archive whose headers are encrypted, with the
// library's own key derivation and cipher, so that the header walk can judge
// how such a volume ends: the library itself never reads the end header of a
// volume whose last file goes on in the next one. Keys are derived once per
// salt and kept while the object lives.
class HeaderCipher {
public:
    static constexpr std::size_t kBlockBytes = 16;
    static constexpr std::size_t kSalt4Bytes = 8;
    static constexpr std::size_t kInitVector5Bytes = 16;

    // RAR 4: each header carries its own salt.
    static std::unique_ptr<HeaderCipher> ForRar4(std::string_view password);
    // RAR 5: the salt and work factor come from the archive's encryption header.
    static std::unique_ptr<HeaderCipher> ForRar5(std::string_view password, std::string_view salt, unsigned lg2Count);

    ~HeaderCipher();
    HeaderCipher(const HeaderCipher&) = delete;
    HeaderCipher& operator=(const HeaderCipher&) = delete;

    // One header's whole cipher blocks decrypted. `start` is the RAR 4 salt or
    // the RAR 5 initialisation vector stored before the header.
    std::string decrypt(std::string_view start, std::string_view blocks);

private:
    struct Library;
    HeaderCipher(std::string_view password, bool rar5, std::string_view salt, unsigned lg2Count);

    std::unique_ptr<Library> library_;
    bool rar5_;
    std::string salt5_;
    unsigned lg2Count_;
};

}
