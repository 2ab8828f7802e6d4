// A locale that writes the day before the month, set while the object lives,
// for the tests that a date is read month first whatever the user's locale.
#pragma once

#include <clocale>
#include <string>

namespace quillon::test {

class DayFirstLocale {
public:
    DayFirstLocale() : previous_(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "en_GB.UTF-8", "German_Germany.1252", "German"}) {
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        }
    }
    ~DayFirstLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    DayFirstLocale(const DayFirstLocale&) = delete;
    DayFirstLocale& operator=(const DayFirstLocale&) = delete;

    // False when no such locale is installed: the test cannot be set up.
    bool active() const { return active_; }

    static constexpr const char* kMissing =
        "no day-first locale is installed (de_DE.UTF-8, en_GB.UTF-8 or German)";

private:
    std::string previous_;
    bool active_ = false;
};

}
