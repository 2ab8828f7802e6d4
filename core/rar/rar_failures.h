#pragma once

#include "core/rar/rar_archive.h"

namespace quillon {

// The formats of the messages a RAR operation reports. They identify a
// message to the callbacks (event 7006 carries the format), so they are
// compared exactly.
namespace rar_format {
inline constexpr char kCannotOpen[] = "\nCannot open %s";
inline constexpr char kNotRarArchive[] = "\n%s is not RAR archive";
inline constexpr char kUnsupportedFormat[] = "\nUnsupported archive format. Please update RAR to a newer version.";
inline constexpr char kArchiveHeaderCorrupt[] = "\nThe archive header is corrupt";
inline constexpr char kNotEnoughMemory[] = "Not enough memory";
inline constexpr char kReadError[] = "Read error in the file %s";
inline constexpr char kFileHeaderCorrupt[] = "\n%s - the file header is corrupt";
inline constexpr char kCannotFindVolume[] = "\nCannot find volume %s";
inline constexpr char kEncryptedCrc[] = "\nCRC failed in the encrypted file %s. Corrupt file or wrong password.";
inline constexpr char kNeedPreviousVolume[] =
    "\nWARNING: You need to start extraction from a previous volume to unpack %s";
inline constexpr char kCrcFailed[] = "\n%-20s - CRC failed";
inline constexpr char kCannotCreate[] = "\nCannot create %s";
inline constexpr char kWriteError[] = "Write error in the file %s";
inline constexpr char kCannotClose[] = "Cannot close the file %s";
inline constexpr char kInvalidFileName[] = "\nERROR: Invalid file name %s";
inline constexpr char kUnexpectedEnd[] = "\nUnexpected end of archive";
inline constexpr char kNoFilesToExtract[] = "\nNo files to extract";
inline constexpr char kUnhandledExitCode[] = "Unhandled unrar exit code";
inline constexpr char kCreatingFolder[] = "\nCreating    %-56s";
inline constexpr char kContinuation[] = "\n...         %-56s";
}

// Which library call gave the result; EntryName stands for our own refusal
// of an entry name before the library is asked (its result is Success).
enum class RarStage { Open, Header, Process, EntryName };

// What else decides the meaning of a result.
enum class RarCondition { Any, EncryptedEntry, EncryptedHeaders, SplitBefore, Aborted };

// Which name fills the message's %s.
enum class RarSubject { None, Archive, Entry, Destination, MissingVolume };

// How the report entry is formed from the message text T and the archive A.
enum class RarEntryForm {
    None,           // no entry
    AsIs,           // T
    AfterArchive,   // A ": " T
    CorruptHeader,  // A ": " T without hyphens
    UnknownFormat,  // A ": The archive is either in unknown format or damaged"
    WithSystemText, // T ": " the system's error text, when there is one
};

struct RarFailure {
    RarStage stage;
    rar::RarResult result;
    RarCondition condition;
    int exitCode;
    const char* format;  // nullptr: no message
    RarSubject subject;
    RarEntryForm form;
    bool stops;          // the operation ends; otherwise the next entry follows
};

// The facts of the moment a library call failed.
struct RarFailureContext {
    bool encryptedEntry = false;
    bool encryptedHeaders = false;
    bool splitBefore = false;
    bool aborted = false;
};

// The row of the mapping table for a library result; results the table does
// not name map to the stage's "Unhandled unrar exit code" row.
const RarFailure& FindRarFailure(RarStage stage, rar::RarResult result, const RarFailureContext& context);

}
