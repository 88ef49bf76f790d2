#include "terminal_picture/glyphs.h"

#include <string>

namespace brix {
namespace {

constexpr char32_t kFullBlockCharacter = U'\u2588';
constexpr char32_t kMediumShadeCharacter = U'\u2592';
// Their names in terminfo's acsc, which pairs the VT100's graphics characters with the
// terminal's own: ACS_BLOCK and ACS_CKBOARD.
constexpr char kAcsBlock = '0';
constexpr char kAcsCheckerboard = 'a';
// What ncurses draws for those two where the terminal has no such character.
constexpr char kAsciiBlock = '#';
constexpr char kAsciiShade = ':';

std::optional<char> acs_byte(const std::string& acsc, char name) {
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        if (acsc[i] == name) return acsc[i + 1];
    }
    return std::nullopt;
}

NarrowGlyph alternate_or(std::optional<char> alternate, char ascii) {
    return alternate ? NarrowGlyph{*alternate, true} : NarrowGlyph{ascii, false};
}

}  // namespace

AlternateSet alternate_set_of(const Capabilities& capabilities) {
    using enum Capability;
    if (!capabilities.has(acsc) || !capabilities.has(smacs) || !capabilities.has(rmacs)) {
        return {};
    }
    const std::string& pairs = capabilities.string(acsc);
    return {acs_byte(pairs, kAcsBlock), acs_byte(pairs, kAcsCheckerboard)};
}

NarrowGlyph narrow_glyph(char32_t ch, const AlternateSet& alternate) {
    if (ch == kFullBlockCharacter) return alternate_or(alternate.block, kAsciiBlock);
    if (ch == kMediumShadeCharacter) return alternate_or(alternate.shade, kAsciiShade);
    if (ch >= U' ' && ch < 0x7F) return {static_cast<char>(ch), false};
    return {'?', false};
}

}  // namespace brix
