#pragma once

#include <string>
#include <string_view>

namespace quillon::platform {

// Quillon keeps text as UTF-8 in std::string; the Windows API and the UnRAR
// library take wide text (UTF-16 on Windows, UTF-32 elsewhere). These are the
// one place where the two meet. Malformed input becomes U+FFFD, never an error.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
// UTF-16 on every platform, for data stored in that form.
std::string toUtf8(std::u16string_view utf16);

// Libraries that turn wide text into file names through the C library's
// locale need a UTF-8 one for names outside ASCII; Windows needs nothing.
// Safe to call from any thread, any number of times.
void UseUtf8Locale();

}
