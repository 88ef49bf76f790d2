#pragma once

// Small PSF fonts built byte by byte, so that the tests need no installed font.

#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace brix::test {

struct TestGlyph {
    std::vector<std::uint8_t> rows;  // height * bytes per row
    std::vector<char32_t> chars;     // what the glyph shows, in its Unicode table entry
    std::vector<std::u32string> sequences = {};
};

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void put_u16(std::vector<std::uint8_t>& out, char32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

inline void put_utf8(std::vector<std::uint8_t>& out, char32_t ch) {
    std::string text;
    append_utf8(text, ch);
    out.insert(out.end(), text.begin(), text.end());
}

// A version 1 font: 256 glyphs, or 512; those not given are empty.
inline std::vector<std::uint8_t> psf1(int height, const std::vector<TestGlyph>& glyphs, bool table,
                                      int count = 256) {
    std::vector<std::uint8_t> out = {0x36, 0x04};
    out.push_back(static_cast<std::uint8_t>((count == 512 ? 0x01 : 0) | (table ? 0x02 : 0)));
    out.push_back(static_cast<std::uint8_t>(height));
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(height), 0);
        if (static_cast<std::size_t>(i) < glyphs.size())
            rows = glyphs[static_cast<std::size_t>(i)].rows;
        out.insert(out.end(), rows.begin(), rows.end());
    }
    if (!table) return out;
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) < glyphs.size()) {
            const auto& glyph = glyphs[static_cast<std::size_t>(i)];
            for (char32_t ch : glyph.chars) put_u16(out, ch);
            for (const auto& sequence : glyph.sequences) {
                put_u16(out, 0xFFFE);
                for (char32_t ch : sequence) put_u16(out, ch);
            }
        }
        put_u16(out, 0xFFFF);
    }
    return out;
}

// A version 2 font of exactly the glyphs given.
inline std::vector<std::uint8_t> psf2(int width, int height, const std::vector<TestGlyph>& glyphs,
                                      bool table) {
    const auto glyph_size = static_cast<std::uint32_t>(height * ((width + 7) / 8));
    std::vector<std::uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
    put_u32(out, 0);
    put_u32(out, 32);
    put_u32(out, table ? 1 : 0);
    put_u32(out, static_cast<std::uint32_t>(glyphs.size()));
    put_u32(out, glyph_size);
    put_u32(out, static_cast<std::uint32_t>(height));
    put_u32(out, static_cast<std::uint32_t>(width));
    for (const auto& glyph : glyphs) out.insert(out.end(), glyph.rows.begin(), glyph.rows.end());
    if (!table) return out;
    for (const auto& glyph : glyphs) {
        for (char32_t ch : glyph.chars) put_utf8(out, ch);
        for (const auto& sequence : glyph.sequences) {
            out.push_back(0xFE);
            for (char32_t ch : sequence) put_utf8(out, ch);
        }
        out.push_back(0xFF);
    }
    return out;
}

// Rows that tell glyphs apart: row y of glyph `seed` is seed * 16 + y + 1, which for
// seeds 0 to 14 and up to 16 rows is never 0 and never the same for two glyphs.
inline std::vector<std::uint8_t> pattern_rows(int seed, int height) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) rows.push_back(static_cast<std::uint8_t>(seed * 16 + y + 1));
    return rows;
}

}  // namespace brix::test
