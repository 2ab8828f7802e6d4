#pragma once

namespace quillon {

// Exit codes of a RAR operation: the library's own values and the two the
// program adds for passwords.
enum RarExitCode : int {
    kRarSuccess = 0,
    kRarWarning = 1,
    kRarFatal = 2,
    kRarCrc = 3,
    kRarLocked = 4,
    kRarWriteError = 5,
    kRarOpenError = 6,
    kRarUserError = 7,
    kRarNoMemory = 8,
    kRarCreateError = 9,
    kRarNoFiles = 10,
    kRarNoPassword = 11,     // an encrypted file or header and no password
    kRarBadPassword = 12,    // wrong password, or a damaged encrypted file
    kRarUserBreak = 255,
};

// Event codes of `CUnrarCallback::OnEvent`.
enum RarEvent : int {
    kEventExtractStart = 7000,
    kEventArchive = 7001,       // text1 = archive or volume opened
    kEventFile = 7002,          // text1 = name in the archive, text2 = destination, low/high = size
    kEventMeasured = 7003,      // low/high = measured bytes
    kEventProgress = 7004,      // low/high = bytes just written or tested
    kEventListed = 7005,        // low = 1 per file counted
    kEventError = 7006,         // text1 = entry text, text2 = archive, text3 = message format
    kEventContinuation = 7008,  // text1 = the file that continues into the next volume
    kEventFolder = 7009,        // text1 = the folder created
};

}
