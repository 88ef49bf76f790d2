#pragma once

#include <optional>

#include "terminal_picture/terminfo.h"

namespace brix {

// The characters a terminal can be sent: any of Unicode's in UTF-8, or, where the locale
// names another codeset, ASCII and the entry's alternate character set alone.
enum class Charset { Unicode, Narrow };

// What the picture draws with of the entry's alternate character set: the bytes that are
// its full block and its medium shade there, where it has them.
struct AlternateSet {
    std::optional<char> block;
    std::optional<char> shade;
};

// None of them unless the entry can enter and leave the set (smacs, rmacs).
AlternateSet alternate_set_of(const Capabilities& capabilities);

// One character as a narrow terminal is sent it: one byte, in the alternate set or not.
struct NarrowGlyph {
    char byte;
    bool alternate;
    friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};

// Blocks and shades by the alternate set where it has them, otherwise as the ASCII
// characters that stand for them; ASCII as it is, and '?' for the rest.
NarrowGlyph narrow_glyph(char32_t ch, const AlternateSet& alternate);

}  // namespace brix
