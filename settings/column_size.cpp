/*
 * Checks and builds the text that holds column widths, each number followed by a semicolon: widths
 * 120 and 80 give "120;80;". A text that is empty, holds a token that is not a number or has the
 * wrong count of numbers is replaced whole by the default, so no partly valid list remains.
 */
#include "settings/column_size.h"

#include "settings/settings_record.h"

#include <string_view>

namespace quillon::settings {
namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The whole token is one decimal number that fits 32 bits: leading blanks
// and a sign allowed, as strtol reads it.
bool isWholeNumber(std::string_view token)
{
    size_t i = 0;
    while (i < token.size() && isBlank(token[i]))
        ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    // Catches an empty token as well as one of only blanks or a lone sign.
    if (i == token.size())
        return false;
    long long number = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        number = number * 10 + (token[i] - '0');
        // Tested after each digit, so number cannot overflow however long the token is. The
        // negative range reaches one further: "-2147483648" passes, "2147483648" does not.
        if (number > static_cast<long long>(INT32_MAX) + (negative ? 1 : 0))
            return false;
    }
    return true;
}

}

void CheckColumnSize(std::string& columnSize, int32_t columnCount)
{
    bool bad = columnSize.empty();
    int32_t goodTokens = 0;
    std::string_view rest = columnSize;
    while (!rest.empty()) {
        size_t cut = rest.find(';');
        std::string_view token = rest.substr(0, cut);
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
        // Empty tokens are neither counted nor bad: "120;;80" holds two numbers.
        if (token.empty())
            continue;
        if (isWholeNumber(token))
            ++goodTokens;
        else
            bad = true;
    }
    if (bad || goodTokens != columnCount)
        columnSize = kDefaultColumnSize;
}

std::string BuildColumnSize(const std::vector<int32_t>& widths)
{
    std::string text;
    for (int32_t width : widths)
        text += std::to_string(width) + ';';
    return text;
}

}
