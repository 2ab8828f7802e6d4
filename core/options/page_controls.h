#pragma once

#include <map>

namespace quillon::options {

// A check box's or radio button's state as its page shows it.
struct ControlState {
    bool checked = false;
    bool enabled = true;

    bool operator==(const ControlState&) const = default;
};

// The check boxes and radio buttons of one page, by control number.
class PageControls {
public:
    bool checked(int control) const;
    bool enabled(int control) const;
    void check(int control, bool on) { controls_[control].checked = on; }
    void enable(int control, bool on) { controls_[control].enabled = on; }
    const std::map<int, ControlState>& all() const { return controls_; }

    bool operator==(const PageControls&) const = default;

private:
    std::map<int, ControlState> controls_;
};

}
