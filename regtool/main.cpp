// Writes or removes the 64-bit extension's class registration for the
// installation:  regmenu64 GUARDWORD ENCODED-MODULE-PATH [uninstall]
// It prints nothing and always ends with exit code 0.
#include "regtool/class_registration.h"
#include "regtool/guard_word.h"
#include "regtool/module_path.h"

#include <exception>
#include <string_view>

int wmain(int argc, wchar_t** argv)
{
    auto argument = [&](int position) { return position < argc ? std::wstring_view(argv[position]) : L""; };
    try {
        if (argument(1) != L"" QUILLON_REGMENU_GUARD_WORD || argument(2).empty())
            return 0;
        if (argument(3) == L"uninstall")
            quillon::regtool::removeRegistration();
        else
            quillon::regtool::writeRegistration(quillon::regtool::decodeModulePath(argument(2)));
    } catch (const std::exception&) {
    }
    return 0;
}
