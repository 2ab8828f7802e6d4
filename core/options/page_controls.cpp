/*
 * Looks up a control's state without adding it to the map: an absent number reads as unchecked and
 * enabled.
 */
#include "core/options/page_controls.h"

namespace quillon::options {

bool PageControls::checked(int control) const
{
    const auto found = controls_.find(control);
    return found != controls_.end() && found->second.checked;
}

bool PageControls::enabled(int control) const
{
    const auto found = controls_.find(control);
    return found == controls_.end() || found->second.enabled;
}

}
