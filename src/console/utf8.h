#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brix {

// What a byte of UTF-8 made of the character being read.
struct Utf8Reading {
    enum class Kind { Character, Pending, Invalid };
    Kind kind = Kind::Pending;
    char32_t character = 0;  // for Character
    // For Invalid: the byte did not fit the character it came after and cut it short; it
    // is no part of it and is to be read again, as the start of what follows.
    bool byte_left = false;
};

// The one reading of UTF-8 for every front end and the font loader, a byte at a time, since
// a terminal's bytes come one by one with time between them. It is strict: an overlong
// form, a surrogate (U+D800 to U+DFFF) or a value past U+10FFFF is no character, and each
// malformed stretch (a byte that cannot start a character, or a start and the continuation
// bytes that fitted it) is one Invalid.
class Utf8Decoder {
public:
    constexpr Utf8Reading feed(std::uint8_t byte) {
        if (m_needed > 0) {
            if (byte < m_low || byte > m_high) {
                m_needed = 0;
                return {Utf8Reading::Kind::Invalid, 0, true};
            }
            m_value = (m_value << 6) | (byte & 0x3FU);
            m_low = 0x80;
            m_high = 0xBF;
            if (--m_needed > 0) return {};
            return {Utf8Reading::Kind::Character, m_value};
        }
        if (byte < 0x80) return {Utf8Reading::Kind::Character, byte};
        // The first continuation byte's range leaves out the overlong forms (E0, F0), the
        // surrogates (ED) and the values past U+10FFFF (F4); C0, C1 and F5 to FF start
        // nothing.
        if (byte >= 0xC2 && byte <= 0xDF) return start(1, byte & 0x1FU, 0x80, 0xBF);
        if (byte >= 0xE0 && byte <= 0xEF) {
            return start(2, byte & 0x0FU, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF);
        }
        if (byte >= 0xF0 && byte <= 0xF4) {
            return start(3, byte & 0x07U, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF);
        }
        return {Utf8Reading::Kind::Invalid};
    }

    // Whether a character is half read.
    constexpr bool pending() const { return m_needed > 0; }
    // The input ended, or something other than a byte came: a half-read character is cut
    // short. True when there was one, which reads as one Invalid.
    constexpr bool cut_short() {
        const bool was_pending = pending();
        m_needed = 0;
        return was_pending;
    }

private:
    constexpr Utf8Reading start(int continuation_bytes, char32_t value, std::uint8_t low,
                                std::uint8_t high) {
        m_needed = continuation_bytes;
        m_value = value;
        m_low = low;
        m_high = high;
        return {};
    }

    int m_needed = 0;
    char32_t m_value = 0;
    // The range that the next continuation byte must be in.
    std::uint8_t m_low = 0x80;
    std::uint8_t m_high = 0xBF;
};

// Takes one character from the front of a text, or one malformed stretch, for which it
// gives nothing; a byte that cut a character short stays in the text.
constexpr std::optional<char32_t> take_utf8_character(std::string_view& text) {
    Utf8Decoder decoder;
    while (!text.empty()) {
        const Utf8Reading reading = decoder.feed(static_cast<std::uint8_t>(text.front()));
        if (!reading.byte_left) text.remove_prefix(1);
        if (reading.kind == Utf8Reading::Kind::Character) return reading.character;
        if (reading.kind == Utf8Reading::Kind::Invalid) return std::nullopt;
    }
    return std::nullopt;  // cut short by the end of the text
}

}  // namespace brix
