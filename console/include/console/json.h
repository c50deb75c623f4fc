// A text as a JSON string, for what the programs hand to the page and to the
// packaging script.
#pragma once

#include <string>

namespace con {

// A UTF-8 text quoted and escaped as a JSON string (control characters as
// \u00XX, the rest as it is).
inline std::string json_string(const std::string& utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace con
