#pragma once
// The one reader of QUILLON_TEST_CONTROL: the file a run under test control
// writes its state and outcome to. Without the variable there is no control.

#include <optional>
#include <string>

namespace quillon::app {

std::optional<std::string> TestControlFile();

}
