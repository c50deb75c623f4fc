#include "console/screen.h"

#include "console/cp437.h"

namespace con {

namespace {
const char kHex[] = "0123456789ABCDEF";
}

std::string Screen::text(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += utf8_encode(cp437_glyph(at(row, c).ch));
    return out;
}

std::string Screen::fg_codes(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += kHex[at(row, c).fg & 15];
    return out;
}

std::string Screen::bg_codes(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += kHex[at(row, c).bg & 7];
    return out;
}

std::string Screen::blink_codes(int row) const {
    std::string out;
    for (int c = 1; c <= width; ++c) out += at(row, c).blink ? '1' : '0';
    return out;
}

std::string Screen::dump() const {
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        out += text(r);
        out += '\n';
    }
    return out;
}

}  // namespace con
