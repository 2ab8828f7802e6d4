// The 64-bit extension as a COM server: its four entry points, its one class
// and the use count that decides whether the module may be unloaded.
#include "shell_extension_host.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace quillon::test {
namespace {

using ServerFunction = HRESULT(STDAPICALLTYPE*)();
using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// The registration test spells the same class id out as a registry path, so the two have to change
// together.
constexpr CLSID kQuillonCmh = {0x36149D54, 0x2BCC, 0x4F99, {0x8F, 0x57, 0xF3, 0xF2, 0x6F, 0x40, 0x30, 0x48}};

// GetProcAddress gives a generic pointer; the cast goes through void(*)()
// as the compiler asks for a deliberate function-type change.
template <class Function>
Function serverFunction(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Loads the extension afresh for each test and looks up the two entry points that the tests share.
// The registration functions are looked up by the one test that calls them.
class ShellExtensionModule : public RegistryTest {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryW(extensionModulePath().c_str());
        ASSERT_NE(module_, nullptr) << "error " << GetLastError();
        canUnload_ = serverFunction<ServerFunction>(module_, "DllCanUnloadNow");
        getClassObject_ = serverFunction<GetClassObject>(module_, "DllGetClassObject");
        // A fatal failure in SetUp keeps the test body from running, so the tests call both
        // pointers without checking them again.
        ASSERT_TRUE(canUnload_ && getClassObject_);
    }
    void TearDown() override { FreeLibrary(module_); }

    // Hands the caller one reference, which it must release or the module's use count never
    // returns to zero. EXPECT is used because ASSERT cannot leave a function that returns a value;
    // on failure the result is null.
    IClassFactory* factory()
    {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(getClassObject_(kQuillonCmh, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        return factory;
    }

    HMODULE module_ = nullptr;
    ServerFunction canUnload_ = nullptr;
    GetClassObject getClassObject_ = nullptr;
};

TEST_F(ShellExtensionModule, RegistrationEntryPointsSucceedAndWriteNothing)
{
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer"}) {
        auto function = serverFunction<ServerFunction>(module_, name);
        ASSERT_NE(function, nullptr) << name;
        EXPECT_EQ(function(), S_OK) << name;
    }
    // The open is expected to fail, so there is no key to close.
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{36149D54-2BCC-4f99-8F57-F3F26F403048}", 0, KEY_READ, &key),
              ERROR_SUCCESS);
}

TEST_F(ShellExtensionModule, ServesOnlyItsOwnClass)
{
    // Starts as a non-null value, so that the null check below shows that the failing call itself
    // cleared the pointer.
    void* object = reinterpret_cast<void*>(1);
    // Any class id but the extension's own would do here; an interface id has the same type and is
    // at hand.
    EXPECT_EQ(getClassObject_(IID_IUnknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    IClassFactory* classFactory = factory();
    ASSERT_NE(classFactory, nullptr);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(getClassObject_(kQuillonCmh, IID_IContextMenu, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
    // The first argument asks for aggregation. The factory stands in as the outer object only
    // because it is a non-null pointer; the call must refuse it.
    EXPECT_EQ(classFactory->CreateInstance(reinterpret_cast<IUnknown*>(classFactory), IID_IUnknown,
                                           reinterpret_cast<void**>(&unknown)),
              CLASS_E_NOAGGREGATION);
    classFactory->Release();
}

TEST_F(ShellExtensionModule, StaysLoadedWhileAFactoryAnObjectOrALockLives)
{
    EXPECT_EQ(canUnload_(), S_OK);
    IClassFactory* classFactory = factory();
    ASSERT_NE(classFactory, nullptr);
    EXPECT_EQ(canUnload_(), S_FALSE);

    IShellExtInit* init = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
    classFactory->LockServer(TRUE);
    // From here the object and the lock hold the module without the factory.
    classFactory->Release();
    EXPECT_EQ(canUnload_(), S_FALSE);

    init->Release();
    EXPECT_EQ(canUnload_(), S_FALSE) << "the lock still holds the module";
    // The lock counts for the module and not for the factory that set it, so a second factory can
    // take it off.
    IClassFactory* again = factory();
    again->LockServer(FALSE);
    again->Release();
    EXPECT_EQ(canUnload_(), S_OK);
}

// COM requires that asking for IUnknown through any interface of an object gives the same pointer,
// as clients compare these pointers to tell objects apart.
TEST_F(ShellExtensionModule, ObjectAnswersBothInterfacesWithOneIdentity)
{
    IClassFactory* classFactory = factory();
    ASSERT_NE(classFactory, nullptr);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    classFactory->Release();
    IShellExtInit* init = nullptr;
    IContextMenu* menu = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
    ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    IUnknown* identity = nullptr;
    ASSERT_EQ(init->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, unknown);
    EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
    // Four references are held by now: one from CreateInstance and one from each of the three
    // QueryInterface calls.
    identity->Release();
    menu->Release();
    init->Release();
    unknown->Release();
}

}
}
