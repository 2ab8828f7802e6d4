/*
 * Turns a registry tree into text and back. Writing walks the saved keys and emits a bracketed
 * path followed by one line per value; reading takes one logical line at a time, remembers the key
 * named by the last bracket line and applies values to it. The two directions must stay matched:
 * what appendQuoted and appendValue write, readQuoted and readData must parse to the same type and
 * bytes. These parsers return nullopt for a malformed piece, and readRegistryText then moves on to
 * the next line.
 */
#include "platform/posix/registry_file_format.h"

#include <cstdio>
#include <optional>

namespace quillon::platform::posix {
namespace {

constexpr char kHeader[] =
    "; Quillon settings: the registry tree of the current user, UTF-8.\n"
    "; Values: \"text\" (REG_SZ), dword:<8 hex digits>, hex:<bytes> (REG_BINARY),\n"
    "; hex(<type>):<bytes> (any other type or form).\n";

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // A raw line break would cut the line in two; a line feed becomes \x0a instead. Bytes
            // from 0x80 up pass through unchanged, which keeps UTF-8 text legible.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void appendHexBytes(std::string& out, std::string_view data)
{
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%s%02x", i ? "," : "", static_cast<unsigned char>(data[i]));
        out += byte;
    }
}

void appendValue(std::string& out, const std::string& name, const RegValue& value)
{
    if (name.empty())
        out += '@';
    else
        appendQuoted(out, name);
    out += '=';
    const std::string& data = value.data;
    // Only text that ends in NUL takes the quoted form, because the reader puts exactly one NUL
    // back. Text without it goes out as typed hex, so its exact bytes survive.
    if (value.type == regtype::kString && !data.empty() && data.back() == '\0') {
        appendQuoted(out, std::string_view(data).substr(0, data.size() - 1));
    } else if (value.type == regtype::kDword && data.size() == 4) {
        uint32_t number = 0;
        // The bytes are little-endian, so the highest comes last: 01 02 00 00 gives
        // dword:00000201.
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(data[i]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        out += text;
    } else {
        char prefix[24];
        if (value.type == regtype::kBinary)
            std::snprintf(prefix, sizeof prefix, "hex:");
        else
            std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
        out += prefix;
        appendHexBytes(out, data);
    }
    out += '\n';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at the start of `line` and moves past it.
std::optional<std::string> readQuoted(std::string_view& line)
{
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            line.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash at the end of the line has nothing to escape, and the text is refused.
        if (++i == line.size())
            return std::nullopt;
        if (line[i] == '\\' || line[i] == '"') {
            text += line[i];
        } else if (line[i] == 'x' && i + 2 < line.size() && hexDigit(line[i + 1]) >= 0 && hexDigit(line[i + 2]) >= 0) {
            text += static_cast<char>(hexDigit(line[i + 1]) * 16 + hexDigit(line[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> readHexNumber(std::string_view text)
{
    // Eight digits fill 32 bits exactly, so the sum below cannot overflow.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t number = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<uint32_t>(digit);
    }
    return number;
}

std::optional<std::string> readHexBytes(std::string_view text)
{
    std::string bytes;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    // Empty data is valid and gives a value of no bytes.
    if (i == text.size())
        return bytes;
    for (;;) {
        // This also turns down a trailing comma: after "01," no two digits are left.
        if (i + 2 > text.size() || hexDigit(text[i]) < 0 || hexDigit(text[i + 1]) < 0)
            return std::nullopt;
        bytes += static_cast<char>(hexDigit(text[i]) * 16 + hexDigit(text[i + 1]));
        i += 2;
        skipBlanks();
        if (i == text.size())
            return bytes;
        if (text[i] != ',')
            return std::nullopt;
        ++i;
        skipBlanks();
    }
}

std::optional<RegValue> readData(std::string_view data)
{
    if (!data.empty() && data.front() == '"') {
        std::optional<std::string> text = readQuoted(data);
        if (!text || !data.empty())
            return std::nullopt;
        return RegValue{regtype::kString, *text + '\0'};
    }
    if (data.starts_with("dword:")) {
        std::optional<uint32_t> number = readHexNumber(data.substr(6));
        if (!number)
            return std::nullopt;
        std::string bytes;
        // Lowest byte first, the reverse of appendValue: 0x201 gives 01 02 00 00.
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((*number >> (8 * i)) & 0xFF);
        return RegValue{regtype::kDword, bytes};
    }
    uint32_t type = regtype::kBinary;
    if (data.starts_with("hex(")) {
        // For hex(7):41,00 close is 5, the type is read from the single character at 4, and 41,00
        // remains as data.
        size_t close = data.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        std::optional<uint32_t> number = readHexNumber(data.substr(4, close - 4));
        if (!number)
            return std::nullopt;
        type = *number;
        data.remove_prefix(close + 2);
    } else if (data.starts_with("hex:")) {
        data.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    std::optional<std::string> bytes = readHexBytes(data);
    if (!bytes)
        return std::nullopt;
    return RegValue{type, *bytes};
}

// Next logical line: hex data may go on over lines that end in "\".
std::string_view nextLine(std::string_view& text, std::string& joined)
{
    // Cuts one physical line off the front of text, without its line break or a "\r" before it.
    auto take = [&text] {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    };
    std::string_view line = take();
    // The =hex test keeps other lines that end in a backslash from swallowing the next one.
    if (line.empty() || line.back() != '\\' || line.find("=hex") == std::string_view::npos)
        return line;
    // The returned view points into joined, so it holds only until the next call that joins lines.
    joined.clear();
    while (!line.empty() && line.back() == '\\') {
        line.remove_suffix(1);
        joined += line;
        if (text.empty())
            return joined;
        line = take();
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    }
    joined += line;
    return joined;
}

}

std::string writeRegistryText(const RegistryTree& tree)
{
    std::string out = kHeader;
    tree.forEachSavedKey([&out](const std::string& path, const RegistryTree::Node& node) {
        out += "\n[";
        out += path;
        out += "]\n";
        for (const auto& [name, value] : node.values)
            appendValue(out, name, value);
    });
    return out;
}

void readRegistryText(std::string_view text, RegistryTree& into)
{
    std::optional<std::string> key;
    std::string joined;
    while (!text.empty()) {
        std::string_view line = nextLine(text, joined);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Cleared first, so that values under an unreadable or refused header are skipped
            // instead of landing in the previous key.
            key.reset();
            // The last bracket is taken, since a key name may itself contain one.
            size_t close = line.rfind(']');
            if (close == std::string_view::npos)
                continue;
            // An empty path is valid and names the root, which is how the root's own values come
            // back.
            std::string path(line.substr(1, close - 1));
            if (into.createKey(path, false) == regerror::kOk)
                key = path;
            continue;
        }
        if (!key)
            continue;
        std::string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            std::optional<std::string> quoted = readQuoted(line);
            if (!quoted)
                continue;
            name = *quoted;
        }
        if (line.empty() || line.front() != '=')
            continue;
        std::optional<RegValue> value = readData(line.substr(1));
        // A value of the same name is replaced, so the last duplicate in the file wins.
        if (value)
            into.apply({TreeChange::Kind::SetValue, *key, name, value->type, value->data});
    }
}

}
