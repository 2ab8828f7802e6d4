#pragma once

#include <exception>
#include <string>

namespace quillon {

// Codes of the ZIP kit's exception that the program tells apart; any other
// code is libzip's own (ZIP_ER_*) and comes with libzip's text.
enum ZipErrorCode : int {
    kZipDamaged = 201,      // "Damaged or not a zip file."
    kZipAborted = 206,      // "Action aborted."
    kZipBadPassword = 213,  // "An incorrect password set for the file being decrypted."
    kZipOverlapping = 220,  // "overlapping entries (possible zip bomb)"
};

class ZipException : public std::exception {
public:
    ZipException(int code, std::string message, std::string fileName = {});

    int code() const { return code_; }
    // The file the failure is about, when it is one the kit wrote; else empty.
    const std::string& fileName() const { return fileName_; }
    const std::string& GetErrorMessage() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    int code_;
    std::string message_;
    std::string fileName_;
};

}
