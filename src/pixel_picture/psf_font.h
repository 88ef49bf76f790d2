#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace brix {

// A console font that cannot be found, read or used. Its message says what went wrong in
// words a user can act on; the window program shows it and exits with status 2.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bitmap console font in the PSF format, version 1 or 2, with or without its Unicode
// table. Each glyph is `height` rows of `bytes_per_row` bytes, the leftmost pixel in the
// top bit of a row's first byte.
class PsfFont {
public:
    // Parses the uncompressed bytes of a font file; throws FontError if they are not one.
    static PsfFont parse(std::span<const std::uint8_t> bytes);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytes_per_row() const { return (m_width + 7) / 8; }
    std::size_t glyph_count() const { return m_glyph_count; }
    bool has_unicode_table() const { return m_has_table; }

    // The rows of the glyph at a position of the font.
    std::span<const std::uint8_t> glyph_at(std::size_t index) const;
    // Where the font keeps the glyph of a Unicode character. A font without a Unicode table
    // is taken to be in code page 437 order, as the PC's own fonts are.
    std::optional<std::size_t> glyph_index(char32_t ch) const;
    // The rows of a Unicode character's glyph, or nothing when the font lacks it.
    std::optional<std::span<const std::uint8_t>> glyph(char32_t ch) const;

private:
    PsfFont() = default;

    int m_width = 0;
    int m_height = 0;
    std::size_t m_glyph_count = 0;
    std::size_t m_glyph_size = 0;
    bool m_has_table = false;
    std::vector<std::uint8_t> m_bitmaps;
    std::unordered_map<char32_t, std::size_t> m_table;
};

}  // namespace brix
