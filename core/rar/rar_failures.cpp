/*
 * Turns a library result, the stage it came from and the facts of that moment into one row: exit
 * code, message, the name to fill in, the form of the entry and whether the operation ends.
 * FindRarFailure goes through the constant table from the top and asks Holds about a row's
 * condition once stage and result agree. Where a special condition shares its stage and result
 * with When::Any, the special row stands first; behind the general row it would never be reached.
 * A combination without a matching row gets kUnhandled, so the caller has a row to act on in every
 * case.
 */
#include "core/rar/rar_failures.h"

#include "core/rar/rar_codes.h"

#include <array>

namespace quillon {
namespace {

using rar::RarResult;
using Stage = RarStage;
using When = RarCondition;
using Subject = RarSubject;
using Form = RarEntryForm;
namespace f = rar_format;

// These two name the last column of the table. The rows are filled by position, so their eight
// values must keep the order of the members of RarFailure.
constexpr bool kStops = true;
constexpr bool kGoesOn = false;

// The one table from the UnRAR library's results to the program's exit codes
// and messages. Rows are tried in order; the first that matches wins.
constexpr std::array kFailures{
    // Opening the archive (or its first volume).
    RarFailure{Stage::Open, RarResult::OpenFailed, When::Any, kRarOpenError, f::kCannotOpen, Subject::Archive, Form::WithSystemText, kStops},
    RarFailure{Stage::Open, RarResult::BadArchive, When::Any, kRarWarning, f::kNotRarArchive, Subject::Archive, Form::AsIs, kStops},
    RarFailure{Stage::Open, RarResult::UnknownFormat, When::Any, kRarFatal, f::kUnsupportedFormat, Subject::None, Form::UnknownFormat, kStops},
    RarFailure{Stage::Open, RarResult::BadData, When::Any, kRarCrc, f::kArchiveHeaderCorrupt, Subject::None, Form::AsIs, kStops},
    RarFailure{Stage::Open, RarResult::MissingPassword, When::Any, kRarNoPassword, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Open, RarResult::BadPassword, When::Any, kRarBadPassword, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Open, RarResult::ReadFailed, When::Any, kRarFatal, f::kReadError, Subject::Archive, Form::WithSystemText, kStops},
    RarFailure{Stage::Open, RarResult::NoMemory, When::Any, kRarNoMemory, f::kNotEnoughMemory, Subject::None, Form::AsIs, kStops},

    // Reading the next header. RAR 4 archives with encrypted headers open
    // with any password and fail here when it is wrong.
    RarFailure{Stage::Header, RarResult::BadData, When::EncryptedHeaders, kRarBadPassword, f::kEncryptedCrc, Subject::Archive, Form::None, kStops},
    RarFailure{Stage::Header, RarResult::BadData, When::Any, kRarCrc, f::kFileHeaderCorrupt, Subject::None, Form::CorruptHeader, kStops},
    RarFailure{Stage::Header, RarResult::OpenFailed, When::Any, kRarOpenError, f::kCannotFindVolume, Subject::MissingVolume, Form::AsIs, kStops},
    RarFailure{Stage::Header, RarResult::MissingPassword, When::Any, kRarNoPassword, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Header, RarResult::BadPassword, When::Any, kRarBadPassword, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Header, RarResult::ReadFailed, When::Any, kRarFatal, f::kReadError, Subject::Archive, Form::WithSystemText, kStops},
    RarFailure{Stage::Header, RarResult::NoMemory, When::Any, kRarNoMemory, f::kNotEnoughMemory, Subject::None, Form::AsIs, kStops},

    // Extracting, testing or skipping one file.
    RarFailure{Stage::Process, RarResult::Unknown, When::Aborted, kRarUserBreak, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Process, RarResult::MissingPassword, When::Any, kRarNoPassword, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Process, RarResult::BadPassword, When::Any, kRarBadPassword, nullptr, Subject::None, Form::None, kStops},
    RarFailure{Stage::Process, RarResult::BadData, When::EncryptedEntry, kRarBadPassword, f::kEncryptedCrc, Subject::Entry, Form::None, kStops},
    RarFailure{Stage::Process, RarResult::BadData, When::SplitBefore, kRarOpenError, f::kNeedPreviousVolume, Subject::Entry, Form::AfterArchive, kGoesOn},
    RarFailure{Stage::Process, RarResult::BadData, When::Any, kRarCrc, f::kCrcFailed, Subject::Entry, Form::AsIs, kGoesOn},
    RarFailure{Stage::Process, RarResult::OpenFailed, When::Any, kRarOpenError, f::kCannotFindVolume, Subject::MissingVolume, Form::AsIs, kStops},
    RarFailure{Stage::Process, RarResult::CreateFailed, When::Any, kRarCreateError, f::kCannotCreate, Subject::Destination, Form::WithSystemText, kGoesOn},
    RarFailure{Stage::Process, RarResult::WriteFailed, When::Any, kRarWriteError, f::kWriteError, Subject::Destination, Form::WithSystemText, kStops},
    RarFailure{Stage::Process, RarResult::CloseFailed, When::Any, kRarWriteError, f::kCannotClose, Subject::Destination, Form::WithSystemText, kGoesOn},
    RarFailure{Stage::Process, RarResult::ReadFailed, When::Any, kRarFatal, f::kReadError, Subject::Archive, Form::WithSystemText, kStops},
    RarFailure{Stage::Process, RarResult::UnknownFormat, When::Any, kRarFatal, f::kUnsupportedFormat, Subject::None, Form::UnknownFormat, kStops},
    RarFailure{Stage::Process, RarResult::NoMemory, When::Any, kRarNoMemory, f::kNotEnoughMemory, Subject::None, Form::AsIs, kStops},

    // An entry whose name would leave the destination folder, name an
    // alternate data stream or a device is never handed to the library.
    RarFailure{Stage::EntryName, RarResult::Success, When::Any, kRarCreateError, f::kInvalidFileName, Subject::Entry, Form::AsIs, kGoesOn},
};

// Whatever the table does not name.
constexpr RarFailure kUnhandled{
    Stage::Process, RarResult::Unknown, When::Any, kRarFatal, f::kUnhandledExitCode, Subject::None, Form::AsIs, kStops};

// Tells whether a row's condition is met by the facts the caller gathered. Each condition looks at
// one flag only, so several can hold at once, and the order of the rows decides between them.
bool Holds(RarCondition condition, const RarFailureContext& context)
{
    switch (condition) {
    case When::Any:
        return true;
    case When::EncryptedEntry:
        return context.encryptedEntry;
    case When::EncryptedHeaders:
        return context.encryptedHeaders;
    case When::SplitBefore:
        return context.splitBefore;
    // Process with Unknown has a row only for this condition: with aborted set the exit code is
    // 255, without it the search ends at kUnhandled with 2.
    case When::Aborted:
        return context.aborted;
    }
    // Reached only by a value without a case above. A condition added to the enum but not to the
    // switch ends here, and its rows would silently never match.
    return false;
}

}

// The row returned is a constant that lives as long as the program, so callers may keep the
// reference and have nothing to free.
const RarFailure& FindRarFailure(RarStage stage, rar::RarResult result, const RarFailureContext& context)
{
    // For BadData at Process, an encrypted entry gives code 12 and stops, even if it is also split
    // before. An unencrypted entry that is split before gives 6 and goes on, and any other gives 3
    // and goes on.
    for (const RarFailure& failure : kFailures) {
        if (failure.stage == stage && failure.result == result && Holds(failure.condition, context))
            return failure;
    }
    // This row's stage is Process whichever stage was asked for, so the stage should be taken from
    // the call and not from the row.
    return kUnhandled;
}

}
