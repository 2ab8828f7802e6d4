#include <gtest/gtest.h>

#include <clocale>
#include <string_view>

#ifndef _WIN32
#include <langinfo.h>
#endif

int main(int argc, char** argv)
{
    // UnRAR converts names through the C library's locale: names outside
    // ASCII need a UTF-8 one, even where the environment sets none.
    std::setlocale(LC_ALL, "");
#ifndef _WIN32
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8")
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
