#pragma once

#include <string_view>

namespace quillon::shellext {

// The extensions the extension treats as archives, each followed by ",".
inline constexpr std::wstring_view kArchiveExtensions =
    L"rar,r00,r01,r02,r03,r04,r05,r06,r07,r08,r09,r10,r11,r12,r13,r14,r15,r16,r17,r18,r19,r20,r21,r22,r23,r24,"
    L"r25,r26,r27,r28,r29,r30,000,001,zip,";

// The text after the last "." of the path's file name, or empty when the
// name has no ".".
std::wstring_view extensionOf(std::wstring_view path);

// The lower-cased extension followed by "," occurs anywhere in the list, so a
// tail of a listed extension ("ar", "01") passes too. A name without an
// extension never does: its bare "," would match any list.
bool hasArchiveExtension(std::wstring_view path);

}
