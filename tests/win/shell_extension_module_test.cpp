// The 64-bit extension loads into a process and offers the four entry points
// of an in-process COM server.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

using ServerFunction = HRESULT(STDAPICALLTYPE*)();

// GetProcAddress gives a generic pointer; the cast goes through void(*)()
// as the compiler asks for a deliberate function-type change.
ServerFunction serverFunction(HMODULE module, const char* name)
{
    return reinterpret_cast<ServerFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(ShellExtensionModule, LoadsAndExportsServerEntryPoints)
{
    HMODULE module = LoadLibraryW(L"" QUILLON_SHELL_EXTENSION);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;

    ServerFunction canUnload = serverFunction(module, "DllCanUnloadNow");
    ServerFunction registerServer = serverFunction(module, "DllRegisterServer");
    ServerFunction unregisterServer = serverFunction(module, "DllUnregisterServer");
    ASSERT_TRUE(canUnload && registerServer && unregisterServer);
    EXPECT_EQ(canUnload(), S_OK);
    EXPECT_EQ(registerServer(), S_OK);
    EXPECT_EQ(unregisterServer(), S_OK);
    FreeLibrary(module);
}

}
