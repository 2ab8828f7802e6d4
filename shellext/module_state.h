#pragma once

#include <windows.h>

namespace quillon::shellext {

// The module's handle, kept from the process-attach notification.
HMODULE moduleHandle();
void setModuleHandle(HMODULE module);

// Live class factories, objects and server locks; the module may be unloaded
// only while there are none. Changed from any thread.
void moduleAddRef();
void moduleRelease();
bool moduleInUse();

}
