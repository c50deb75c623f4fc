#include "console/typed_key.h"

#include "console/cp437.h"

namespace con {

std::optional<KeyEvent> typed_key(char32_t ch) {
    if (ch == 0) return std::nullopt;
    if (ch == 127) return KeyEvent::chr(8);  // the Backspace key of most terminals
    if (ch < 128) return KeyEvent::chr(static_cast<std::uint8_t>(ch));
    switch (ch) {
        case 0x2019:  // right single quotation mark, the apostrophe of many keyboards
        case 0x2018:  // left single quotation mark
        case 0x02BC:  // modifier letter apostrophe
            return KeyEvent::chr('\'');
        case 0x201C:  // left and right double quotation marks
        case 0x201D:
            return KeyEvent::chr('"');
        case 0x00A0:  // no-break space
        case 0x202F:  // narrow no-break space (before ; : ! ? in French)
            return KeyEvent::chr(' ');
        default:
            break;
    }
    const int b = cp437_from_unicode(ch);
    if (b < 32) return std::nullopt;
    return KeyEvent::chr(static_cast<std::uint8_t>(b));
}

}  // namespace con
