// regmenu64 writes and removes the 64-bit extension's class registration in
// the classes root and below SOFTWARE\Classes of the local machine, silently,
// with exit code 0, and only when given the guard word.
#include "shell_extension_host.h"

#include "regtool/guard_word.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillon::test {
namespace {

// The empty wide literal in front makes the compiler join the macro's text to it as one wide
// string.
constexpr wchar_t kGuard[] = L"" QUILLON_REGMENU_GUARD_WORD;
constexpr wchar_t kClassKey[] = L"{36149D54-2BCC-4f99-8F57-F3F26F403048}";

// Defaulted equality lets EXPECT_EQ compare an optional of this with a plain value; an absent
// registration then counts as unequal.
struct Registration {
    std::wstring modulePath;
    std::wstring threadingModel;
    bool operator==(const Registration&) const = default;
};

// Gives nothing when the value is missing, isn't REG_SZ, or is too long for the buffer, so a wrong
// type fails a test just as a missing value does.
std::optional<std::wstring> readString(HKEY hive, const std::wstring& path, const wchar_t* name)
{
    wchar_t text[1024] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(hive, path.c_str(), name, RRF_RT_ANY, &type, text, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::wstring(text);
}

// A null name reads the key's default value, the module path. Both values must be there: a
// half-written registration reads as none.
std::optional<Registration> registrationIn(HKEY hive, const std::wstring& clsidPath)
{
    const std::wstring path = clsidPath + L"\\" + kClassKey + L"\\InProcServer32";
    std::optional<std::wstring> module = readString(hive, path, nullptr);
    std::optional<std::wstring> model = readString(hive, path, L"ThreadingModel");
    if (!module || !model)
        return std::nullopt;
    return Registration{*module, *model};
}

// Looks at the class key itself, not InProcServer32, so an emptied key left behind still counts as
// existing.
bool classKeyExists(HKEY hive, const std::wstring& clsidPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, (clsidPath + L"\\" + kClassKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class Regmenu : public RegistryTest {
protected:
    void SetUp() override { removeBoth(); }
    void TearDown() override { removeBoth(); }

    // Runs before and after each test, so a key found later was written by that test's own runs.
    // Results are ignored because the keys are often absent.
    static void removeBoth()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClassKey).c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + kClassKey).c_str());
    }

    static void expectRegisteredAs(const std::wstring& module)
    {
        const Registration expected{module, L"Apartment"};
        EXPECT_EQ(registrationIn(HKEY_CLASSES_ROOT, L"CLSID"), expected);
        EXPECT_EQ(registrationIn(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID"), expected);
    }

    // Refused runs must also end with 0 and print nothing, so this alone doesn't show that
    // anything was written; callers check the registry as well.
    static void expectRun(const std::wstring& arguments)
    {
        const ProgramRun run = runRegmenu(arguments);
        EXPECT_EQ(run.exitCode, 0u) << std::string(arguments.begin(), arguments.end());
        EXPECT_EQ(run.output, "");
    }
};

// In the encoded path "_" stands for a blank and "?" for an underscore. Both must be decoded in
// one pass: a?b_?c becomes "a_b _c", whereas turning "?" into "_" first would make those
// underscores blanks too.
struct EncodedPathCase {
    const char* name;
    std::wstring encoded;
    std::wstring stored;
};

class RegmenuPath : public Regmenu, public testing::WithParamInterface<EncodedPathCase> {};

TEST_P(RegmenuPath, StoresTheDecodedModulePathInBothPlaces)
{
    expectRun(std::wstring(kGuard) + L" " + GetParam().encoded);
    expectRegisteredAs(GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Paths, RegmenuPath, testing::Values(
    EncodedPathCase{"UnderscoreTravelsAsQuestionMark", L"C:\\Program?Files\\Q\\mavorn64.dll",
                    L"C:\\Program_Files\\Q\\mavorn64.dll"},
    EncodedPathCase{"BlankTravelsAsUnderscore", L"C:\\Program_Files\\Q\\mavorn64.dll",
                    L"C:\\Program Files\\Q\\mavorn64.dll"},
    EncodedPathCase{"BothInOnePath", L"D:\\My_Tools\\a?b_?c\\mavorn64.dll", L"D:\\My Tools\\a_b _c\\mavorn64.dll"}),
    [](const auto& info) { return std::string(info.param.name); });

// The keyword is case-sensitive; any other spelling leaves an ordinary registration.
TEST_F(Regmenu, UninstallWithACapitalWritesInstead)
{
    expectRun(std::wstring(kGuard) + L" C:\\Q\\mavorn64.dll Uninstall");
    expectRegisteredAs(L"C:\\Q\\mavorn64.dll");
}

TEST_F(Regmenu, UninstallRemovesTheClassKeyAndASecondRunChangesNothing)
{
    expectRun(std::wstring(kGuard) + L" C:\\Q\\mavorn64.dll");
    expectRun(std::wstring(kGuard) + L" C:\\Q\\mavorn64.dll uninstall");
    EXPECT_FALSE(classKeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
    EXPECT_FALSE(classKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID"));
    // The key is already gone here, yet the run must still succeed silently.
    expectRun(std::wstring(kGuard) + L" C:\\Q\\mavorn64.dll uninstall");
    EXPECT_FALSE(classKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID"));
}

TEST_F(Regmenu, WithoutTheGuardWordOrAPathItTouchesNothing)
{
    const std::wstring wrongCase = L"veldmarkq64";
    // In turn: a wrong guard word with a path, no arguments, the guard word alone, and the guard
    // word with an empty quoted path.
    for (const std::wstring& arguments : {wrongCase + L" C:\\Q\\mavorn64.dll", std::wstring(L""),
                                          std::wstring(kGuard), std::wstring(kGuard) + L" \"\""}) {
        expectRun(arguments);
        EXPECT_FALSE(classKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID"));
    }
    // Registers first, so that the refused uninstall has something it could wrongly remove.
    expectRun(std::wstring(kGuard) + L" C:\\Q\\mavorn64.dll");
    expectRun(wrongCase + L" C:\\Q\\mavorn64.dll uninstall");
    expectRegisteredAs(L"C:\\Q\\mavorn64.dll");
}

}
}
