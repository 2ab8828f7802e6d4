// The one place that includes the UnRAR library's DLL header, which needs the
// Windows types on Windows.
#include "core/rar/rar_archive.h"

#include "platform/file_access.h"
#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#endif
// The whole library header: besides the DLL interface, the library's own
// record of the warnings it met (an archive that ends inside a header).
#include <rar.hpp>

#include <algorithm>

namespace quillon::rar {

// Wraps one archive handle of the UnRAR library. The constructor opens it, after which the caller
// alternates ReadHeader and Process until a header read returns something other than Success.
// While the library works it calls back into OnLibraryMessage, which passes news to the events
// object and answers the password question. Failures go through Finish, which casts the library's
// code straight to RarResult; the assertions here keep that cast right.
static_assert(static_cast<int>(RarResult::EndArchive) == ERAR_END_ARCHIVE);
static_assert(static_cast<int>(RarResult::NoMemory) == ERAR_NO_MEMORY);
static_assert(static_cast<int>(RarResult::BadData) == ERAR_BAD_DATA);
static_assert(static_cast<int>(RarResult::BadArchive) == ERAR_BAD_ARCHIVE);
static_assert(static_cast<int>(RarResult::UnknownFormat) == ERAR_UNKNOWN_FORMAT);
static_assert(static_cast<int>(RarResult::OpenFailed) == ERAR_EOPEN);
static_assert(static_cast<int>(RarResult::CreateFailed) == ERAR_ECREATE);
static_assert(static_cast<int>(RarResult::CloseFailed) == ERAR_ECLOSE);
static_assert(static_cast<int>(RarResult::ReadFailed) == ERAR_EREAD);
static_assert(static_cast<int>(RarResult::WriteFailed) == ERAR_EWRITE);
static_assert(static_cast<int>(RarResult::SmallBuffer) == ERAR_SMALL_BUF);
static_assert(static_cast<int>(RarResult::Unknown) == ERAR_UNKNOWN);
static_assert(static_cast<int>(RarResult::MissingPassword) == ERAR_MISSING_PASSWORD);
static_assert(static_cast<int>(RarResult::BadReference) == ERAR_EREFERENCE);
static_assert(static_cast<int>(RarResult::BadPassword) == ERAR_BAD_PASSWORD);

// The library takes a plain function and one integer of user data, so the object's address travels
// in that integer. The header names this struct as a friend, which lets it reach the private
// handler; it therefore stays outside the unnamed namespace.
struct LibraryCallback {
    static int CALLBACK Call(UINT message, LPARAM userData, LPARAM first, LPARAM second)
    {
        return reinterpret_cast<RarArchive*>(userData)->OnLibraryMessage(message, first, second);
    }
};

namespace {

// The library goes on after a positive answer and gives up the operation on -1.
constexpr int kContinue = 1;
constexpr int kStop = -1;

void Wipe(std::wstring& secret)
{
    // clear() alone would only set the length to zero and leave the characters in the buffer.
    std::fill(secret.begin(), secret.end(), L'\0');
    secret.clear();
}

}

RarArchive::RarArchive(std::string_view path, RarOpenMode mode, std::string_view password, RarArchiveEvents& events)
    : events_(events), header_(std::make_unique<RARHeaderDataEx>()), password_(platform::toWide(password))
{
    platform::UseUtf8Locale();
    // The library's struct wants a pointer to writable characters, so the name lives in a local
    // that outlasts the open call.
    std::wstring name = platform::toWide(path);
    RAROpenArchiveDataEx data{};
    data.ArcNameW = name.data();
    data.OpenMode = mode == RarOpenMode::List            ? RAR_OM_LIST
                    : mode == RarOpenMode::ListOneVolume ? RAR_OM_LIST_INCSPLIT
                                                         : RAR_OM_EXTRACT;
    // Set before the open, because an archive with encrypted headers asks for its password while
    // it is being opened; password_ and events_ are ready by then.
    data.Callback = &LibraryCallback::Call;
    data.UserData = reinterpret_cast<LPARAM>(this);
    // A stale error from earlier work would otherwise be taken by Finish as the reason for this
    // call's failure.
    platform::ClearLastSystemError();
    handle_ = RAROpenArchiveEx(&data);
    // Without a handle the other calls have nothing to work on, so the caller checks IsOpen first.
    openResult_ = handle_ ? RarResult::Success : Finish(static_cast<int>(data.OpenResult));
    flags_.volume = data.Flags & ROADF_VOLUME;
    flags_.firstVolume = data.Flags & ROADF_FIRSTVOLUME;
    flags_.newNumbering = data.Flags & ROADF_NEWNUMBERING;
    flags_.encryptedHeaders = data.Flags & ROADF_ENCHEADERS;
    flags_.solid = data.Flags & ROADF_SOLID;
}

RarArchive::~RarArchive()
{
    if (handle_)
        RARCloseArchive(handle_);
    Wipe(password_);
}

// Fills the entry only on Success; at the end of the archive or on a failure it keeps its former
// values. Each header read must be followed by Process before the next one.
RarResult RarArchive::ReadHeader(RarEntry& entry)
{
    RARHeaderDataEx& header = *header_;
    platform::ClearLastSystemError();
    int code = RARReadHeaderEx(handle_, &header);
    if (code != ERAR_SUCCESS)
        return Finish(code);
    // Ends the name inside its array even if it fills every place, so the conversion cannot run
    // past it.
    header.FileNameW[std::size(header.FileNameW) - 1] = L'\0';
    entry.name = platform::toUtf8(header.FileNameW);
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. A high part of 1
    // and a low part of 5 give 4294967301.
    entry.unpackedSize = (static_cast<std::uint64_t>(header.UnpSizeHigh) << 32) | header.UnpSize;
    entry.directory = header.Flags & RHDF_DIRECTORY;
    entry.encrypted = header.Flags & RHDF_ENCRYPTED;
    entry.splitBefore = header.Flags & RHDF_SPLITBEFORE;
    return RarResult::Success;
}

RarResult RarArchive::Process(RarOperation operation, std::string_view destinationFolder)
{
    const int library = operation == RarOperation::Skip ? RAR_SKIP
        : operation == RarOperation::Test               ? RAR_TEST
                                                        : RAR_EXTRACT;
    if (destinationFolder != folder_) {
        folder_ = destinationFolder;
        wideFolder_ = platform::toWide(destinationFolder);
    }
    platform::ClearLastSystemError();
    // Finish prefers this code after a failed write, so one left from an earlier entry would be
    // reported for this one.
    ErrHandler.FailedWriteCode = 0;
    // An empty destination is passed as null, meaning no folder given.
    return Finish(RARProcessFileW(handle_, library, wideFolder_.empty() ? nullptr : wideFolder_.data(), nullptr));
}

bool RarArchive::LibraryWarned() const
{
    // This lies in the library's one error handler, not with the handle, so ask before another
    // archive is opened.
    return ErrHandler.GetErrorCode() != RARX_SUCCESS;
}

RarResult RarArchive::Finish(int code)
{
    // Calls made after a failed write, while the library unwinds, may change
    // the last error: the write's own is kept for it.
    const unsigned long error = code == ERAR_EWRITE && ErrHandler.FailedWriteCode != 0
        ? static_cast<unsigned long>(ErrHandler.FailedWriteCode)
        : platform::LastSystemError();
    // A failure without a system error behind it, such as a wrong checksum, leaves the text empty.
    lastSystemError_ = code == ERAR_SUCCESS || error == 0 ? std::string() : platform::SystemErrorText(error);
    return static_cast<RarResult>(code);
}

int RarArchive::OnLibraryMessage(unsigned message, std::intptr_t first, std::intptr_t second)
{
    switch (message) {
    case UCM_CHANGEVOLUMEW: {
        std::string volume = platform::toUtf8(reinterpret_cast<const wchar_t*>(first));
        // The same message either announces a volume that was opened or asks for one that was not
        // found. The question is answered with a stop, so the set ends there.
        if (second == RAR_VOL_NOTIFY) {
            events_.OnNextVolume(volume);
            return kContinue;
        }
        events_.OnMissingVolume(volume);
        return kStop;
    }
    case UCM_PROCESSDATA:
        return events_.OnData(static_cast<std::size_t>(second)) ? kContinue : kStop;
    case UCM_NEEDPASSWORDW: {
        const auto capacity = static_cast<std::size_t>(second);
        // The terminating zero needs a place too: a capacity of 128 takes at most 127 characters.
        // A longer password is refused, not cut, since a shortened one would be a different
        // password.
        if (password_.empty() || password_.size() >= capacity)
            return kStop;
        auto* answer = reinterpret_cast<wchar_t*>(first);
        std::copy(password_.begin(), password_.end(), answer);
        answer[password_.size()] = L'\0';
        return kContinue;
    }
    case UCM_CHANGEVOLUME:
        // The narrow twin of a volume notice; questions were answered above.
        return second == RAR_VOL_NOTIFY ? kContinue : kStop;
    // The narrow password question ends here as well, so the password is handed out only through
    // the wide one.
    default:
        return kStop;
    }
}

}
