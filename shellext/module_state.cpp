/*
 * Holds the module's handle and its use count for the whole process; each moduleAddRef needs one
 * matching moduleRelease.
 */
#include "shellext/module_state.h"

#include <atomic>

namespace quillon::shellext {
namespace {

HMODULE module = nullptr;
std::atomic<LONG> useCount{0};

}

HMODULE moduleHandle() { return module; }

void setModuleHandle(HMODULE handle) { module = handle; }

void moduleAddRef() { ++useCount; }

void moduleRelease() { --useCount; }

bool moduleInUse() { return useCount > 0; }

}
