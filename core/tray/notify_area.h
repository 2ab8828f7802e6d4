#pragma once

#include "core/tray/tray_texts.h"

namespace quillon {

// The system's notification area, holding at most one icon of the window.
// Each call says whether the system accepted it.
class NotifyArea {
public:
    virtual ~NotifyArea() = default;
    virtual bool add(const TrayLook& look) = 0;
    virtual bool modify(const TrayLook& look) = 0;
    virtual bool remove() = 0;
};

}
