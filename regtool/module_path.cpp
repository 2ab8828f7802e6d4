/*
 * Decodes each character once, so that an underscore restored from "?" is not turned into a blank
 * as well: "My_App?x" becomes "My App_x".
 */
#include "regtool/module_path.h"

namespace quillon::regtool {

std::wstring decodeModulePath(std::wstring_view encoded)
{
    std::wstring path(encoded);
    for (wchar_t& c : path) {
        if (c == L'_')
            c = L' ';
        else if (c == L'?')
            c = L'_';
    }
    return path;
}

}
