// The two string converters of MSVC's COM support library, which UnRAR's
// Windows version check uses through _bstr_t and MinGW does not provide.
#include <comutil.h>
#include <windows.h>

namespace _com_util {

BSTR WINAPI ConvertStringToBSTR(const char* text)
{
    if (!text)
        return nullptr;
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return nullptr;
    BSTR result = SysAllocStringLen(nullptr, length - 1);
    if (result)
        MultiByteToWideChar(CP_ACP, 0, text, -1, result, length);
    return result;
}

char* WINAPI ConvertBSTRToString(BSTR text)
{
    if (!text)
        return nullptr;
    int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return nullptr;
    char* result = new char[length];
    WideCharToMultiByte(CP_ACP, 0, text, -1, result, length, nullptr, nullptr);
    return result;
}

}
