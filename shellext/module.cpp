// The in-process COM server the file manager loads for its context menu.
#include "shellext/class_factory.h"
#include "shellext/module_state.h"
#include "shellext/quillon_cmh.h"

#include <new>

using namespace quillon::shellext;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        setModuleHandle(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(classId, kQuillonCmhClassId))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory;
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT result = factory->QueryInterface(iid, out);
    factory->Release();
    return result;
}

STDAPI DllCanUnloadNow()
{
    return moduleInUse() ? S_FALSE : S_OK;
}

// The installation writes the class registration (regmenu64 for the 64-bit
// build); the module itself never touches the registry when asked to.
STDAPI DllRegistrationNoOp()
{
    return S_OK;
}

}
