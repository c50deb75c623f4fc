#include "console/typed_key.h"

#include "console/cp437.h"
#include "console/text_file.h"

namespace con {

std::vector<KeyEvent> typed_keys(char32_t ch) {
    if (ch == 0) return {};
    if (ch == 127) return {KeyEvent::chr(8)};  // the Backspace key of most terminals
    if (ch < 128) return {KeyEvent::chr(static_cast<std::uint8_t>(ch))};
    switch (ch) {
        case 0x2019:  // right single quotation mark, the apostrophe of many keyboards
        case 0x2018:  // left single quotation mark
        case 0x02BC:  // modifier letter apostrophe
            return {KeyEvent::chr('\'')};
        case 0x201C:  // left and right double quotation marks
        case 0x201D:
            return {KeyEvent::chr('"')};
        case 0x00A0:  // no-break space
        case 0x202F:  // narrow no-break space (before ; : ! ? in French)
            return {KeyEvent::chr(' ')};
        default:
            break;
    }
    const int b = cp437_from_unicode(ch);
    if (b >= 32) return {KeyEvent::chr(static_cast<std::uint8_t>(b))};
    if (b >= 0) return {};  // a control code's glyph
    // A Latin letter the PC lacks, spelled as a text file spells it ("oe"
    // for œ, "A" for À); any other character (€, ©) gives no key.
    const bool latin_letter = ch >= 0x00C0 && ch <= 0x024F && ch != 0x00D7 && ch != 0x00F7;
    if (!latin_letter) return {};
    int unfolded = 0;
    const std::string spelled = fold_utf8_to_cp437(utf8_encode(ch), unfolded);
    std::vector<KeyEvent> keys;
    if (unfolded > 0) return keys;
    for (char c : spelled) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < 32) return {};
        keys.push_back(KeyEvent::chr(code));
    }
    return keys;
}

}  // namespace con
