#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillon::settings {

// A date and time in the OLE automation form: days since 30 December 1899,
// the time of day as the fraction, with a validity state.
struct OleDateTime {
    enum class Status { Valid, Invalid, Null };

    double value = 0;
    Status status = Status::Null;

    // Years 100 to 9999; anything out of range gives nothing.
    static std::optional<OleDateTime> fromParts(int year, int month, int day, int hour, int minute, int second);
    static OleDateTime now();

    // "%m/%d/%Y %H:%M:%S" (month first, 24-hour time), whatever the user's
    // locale; only for a valid date.
    std::string format() const;
    // The same form back; nothing when the text is not exactly that form of
    // a real date and time.
    static std::optional<OleDateTime> parse(std::string_view text);

    bool operator==(const OleDateTime&) const = default;
};

}
