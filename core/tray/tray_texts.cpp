/*
 * Chooses the icon and tip for the notification area from the rows' states, and builds the
 * progress tip within the shell's length limit. Text is UTF-8 while the limit counts UTF-16 units,
 * so measuring and cutting both walk the text through StepAt and agree on where characters end.
 */
#include "core/tray/tray_texts.h"

#include "core/job_list/job_list.h"

namespace quillon {

namespace {

// The length in bytes of the UTF-8 sequence that starts with this byte, and
// the UTF-16 units it takes: characters beyond the basic plane take two.
struct Utf8Step {
    std::size_t bytes;
    std::size_t units;
};

Utf8Step StepAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is shortened to what is left, so a walk never
    // passes the end; it then counts as one unit.
    if (at + bytes > text.size())
        bytes = text.size() - at;
    return {bytes, bytes == 4 ? 2u : 1u};
}

}

TrayLook TraySummary(const JobList& list)
{
    // Without this an empty list would pass the all-OK test below, as 0 OK rows equal 0 rows.
    if (list.rowCount() == 0)
        return {};
    int failed = 0, cleanupFailed = 0, ok = 0;
    for (int i = 0; i < list.rowCount(); ++i) {
        const int state = list.rowAt(i)->state;
        failed += IsFailedState(state);
        cleanupFailed += state == StateCleanupFailed;
        ok += state == StateAllOk;
    }
    if (failed != 0)
        return {kFailedImage, "One or more items in list failed"};
    if (cleanupFailed != 0)
        return {kCleanupFailedImage, "One or more items in list failed cleanup"};
    if (ok == list.rowCount())
        return {kAllOkImage, "All items in list completed OK"};
    return {};
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = StepAt(text, at);
        at += step.bytes;
        units += step.units;
    }
    return units;
}

std::string Utf16Prefix(std::string_view text, std::size_t units)
{
    std::size_t at = 0, taken = 0;
    while (at < text.size()) {
        const Utf8Step step = StepAt(text, at);
        if (taken + step.units > units)
            break;
        at += step.bytes;
        taken += step.units;
    }
    return std::string(text.substr(0, at));
}

std::string ProgressTip(std::string_view name, int percent, bool testOnly)
{
    const std::string suffix = " " + std::to_string(percent) + (testOnly ? "% tested" : "% extracted");
    // The suffix " 42% extracted" takes 14 units and leaves 113 for the name; a longer name keeps
    // at most 110, and "..." fills the tip up to 127.
    const std::size_t nameRoom = kTrayTipLength - Utf16Length(suffix);
    if (Utf16Length(name) + Utf16Length(suffix) <= kTrayTipLength)
        return std::string(name) + suffix;
    return Utf16Prefix(name, nameRoom - 3) + "..." + suffix;
}

}
