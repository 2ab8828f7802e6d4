/*
 * Turns the events of a RAR job into calls on the extraction host. One switch gives the same text
 * and number arguments a different meaning for each event code. Error events are filtered by the
 * header-check flag and also feed the damage flag, which the worker reads once the job is over.
 */
#include "core/rar/unrar_callback_main.h"

#include "core/rar/rar_codes.h"
#include "core/rar/rar_failures.h"
#include "core/report_texts.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillon {
namespace {

// The messages of broken or missing volume data, as opposed to a refused
// name, a full disk or a wrong password.
bool IsDamageFormat(std::string_view format)
{
    constexpr std::array kDamage{rar_format::kCrcFailed, rar_format::kFileHeaderCorrupt,
        rar_format::kArchiveHeaderCorrupt, rar_format::kUnexpectedEnd, rar_format::kCannotFindVolume,
        rar_format::kNotRarArchive, rar_format::kUnsupportedFormat};
    return std::find(kDamage.begin(), kDamage.end(), format) != kDamage.end();
}

}

CUnrarCallbackMain::CUnrarCallbackMain(ExtractionHost& host, bool testMode, int itemIndex)
    : host_(host), testMode_(testMode), itemIndex_(itemIndex)
{
}

void CUnrarCallbackMain::OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high,
    std::string text2, std::uint32_t, std::string text3)
{
    ExtractionOutputs& outputs = host_.outputs();
    switch (code) {
    case kEventExtractStart:
        outputs.firstOutput = text1;
        break;
    case kEventArchive:
        outputs.passwordFile = text1;
        host_.listOpenedArchive(text1);
        host_.addInfoLine(ArchiveStartText(testMode_, text1), kInfoArchive);
        break;
    case kEventFile:
        // Fills a gap only: a name set by the extract-start event or an earlier file stays. While
        // text2 is empty the field stays empty too, and the next file event tries again.
        if (outputs.firstOutput.empty())
            outputs.firstOutput = text2;
        outputs.lastOutput = text1;
        if (!text1.empty())
            host_.addFileLine(text1, text1, kInfoFile);
        if (!text2.empty())
            host_.offerExtractedFile(text2);
        break;
    case kEventProgress:
        host_.addDoneBytes(JoinHalves(low, high));
        break;
    case kEventError: {
        const bool corruptHeader = text3 == rar_format::kFileHeaderCorrupt;
        // Noted before the header-check filter, so an error that is not reported still counts, and
        // once set it stays set for this callback's life.
        sawDamage_ = sawDamage_ || IsDamageFormat(text3);
        if (!headerCheck_ || corruptHeader)
            host_.addRowError(ReportInfo{text2, text1, {}, 0});
        // The index is -1 unless the pre-scan passed one, so an extraction or test has no item to
        // mark.
        if (headerCheck_ && corruptHeader && itemIndex_ >= 0)
            host_.markDamaged(itemIndex_);
        break;
    }
    case kEventContinuation:
        if (!text1.empty())
            host_.addFileLine(text1, text1, kInfoContinuation);
        break;
    case kEventFolder:
        if (!text1.empty())
            host_.addInfoLine(text1, kInfoFolder);
        break;
    default:
        break;
    }
}

int CUnrarCallbackMain::IsAbortRequested()
{
    return host_.abortRequested() ? 1 : 0;
}

}
