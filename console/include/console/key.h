// A key as a program reads it from the console: a code page 437 character,
// an extended key (the PC's code 0 followed by a scan code), or no key at
// all (a look at the keyboard that found none). Keys compare as values:
//
//   if (key == Key::Escape) ...
//   if (key.is_extended(scan::kLeft)) ...
//   if (key.is_letter_ci('D')) ...   // d or D
#pragma once

#include <cstdint>
#include <string>

namespace con {

// Scan codes of the extended keys.
namespace scan {
constexpr std::uint8_t kUp = 72, kLeft = 75, kRight = 77, kDown = 80, kEnd = 79, kHome = 71,
                       kPageUp = 73, kPageDown = 81, kInsert = 82, kDelete = 83;
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68 when not assigned
}  // namespace scan

class Key {
  public:
    enum class Kind { None, Char, Extended };

    // No key.
    constexpr Key() = default;
    static constexpr Key chr(std::uint8_t code) { return Key(Kind::Char, code); }
    static constexpr Key extended(std::uint8_t scan_code) { return Key(Kind::Extended, scan_code); }

    static const Key Enter, Escape, Backspace, Tab, Space;

    constexpr Kind kind() const { return kind_; }
    constexpr bool none() const { return kind_ == Kind::None; }
    constexpr explicit operator bool() const { return kind_ != Kind::None; }
    constexpr bool is_char() const { return kind_ == Kind::Char; }
    constexpr bool is_extended() const { return kind_ == Kind::Extended; }

    // The character's code page 437 code, or the extended key's scan code
    // (0 for no key).
    constexpr std::uint8_t code() const { return code_; }

    constexpr bool is_char(char c) const {
        return kind_ == Kind::Char && code_ == static_cast<std::uint8_t>(c);
    }
    constexpr bool is_extended(std::uint8_t scan_code) const {
        return kind_ == Kind::Extended && code_ == scan_code;
    }
    // A digit key: its value 0 to 9, or -1.
    constexpr int digit() const {
        return kind_ == Kind::Char && code_ >= '0' && code_ <= '9' ? code_ - '0' : -1;
    }

    // The key with a to z folded to A to Z, as the PC's upper-casing does
    // (accented letters and every other key are left as they are).
    constexpr Key upper() const {
        if (kind_ == Kind::Char && code_ >= 'a' && code_ <= 'z')
            return chr(static_cast<std::uint8_t>(code_ - 'a' + 'A'));
        return *this;
    }
    // The letter typed in either case: is_letter_ci('D') for d and D.
    constexpr bool is_letter_ci(char letter) const {
        return kind_ == Kind::Char &&
               upper().code_ == chr(static_cast<std::uint8_t>(letter)).upper().code_;
    }

    // The character as a one-character text; "" for an extended key or no key.
    std::string text() const {
        return kind_ == Kind::Char ? std::string(1, static_cast<char>(code_)) : std::string();
    }

    constexpr bool operator==(const Key&) const = default;

  private:
    constexpr Key(Kind kind, std::uint8_t code) : kind_(kind), code_(code) {}
    Kind kind_ = Kind::None;
    std::uint8_t code_ = 0;
};

inline constexpr Key Key::Enter = Key::chr(13);
inline constexpr Key Key::Escape = Key::chr(27);
inline constexpr Key Key::Backspace = Key::chr(8);
inline constexpr Key Key::Tab = Key::chr(9);
inline constexpr Key Key::Space = Key::chr(' ');

}  // namespace con
