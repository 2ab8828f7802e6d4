// The in-process COM server the file manager loads for its context menu.
#include <windows.h>

extern "C" {

STDAPI DllGetClassObject(REFCLSID, REFIID, LPVOID* object)
{
    if (object)
        *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow()
{
    return S_OK;
}

// The installation writes the class registration (regmenu64 for the 64-bit
// build); the module itself never touches the registry when asked to.
STDAPI DllRegistrationNoOp()
{
    return S_OK;
}

}
