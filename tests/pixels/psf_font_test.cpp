/*
 * Checks how a PSF console font is parsed from bytes and how its glyphs are then looked up by
 * character. The fonts are assembled in memory by the psf1 and psf2 builders, so the expected
 * index and rows of a glyph follow from its place in the list handed to them. One group of tests
 * parses well-formed fonts, with and without a Unicode table, and queries them. The other damages
 * a good font, or splices bytes into its table, and expects FontError wherever the result is
 * malformed.
 */
#include "pixel_picture/psf_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pixels/test_fonts.h"
#include "support/utf8_cases.h"

namespace brix {
namespace {

using test::pattern_rows;
using test::TestGlyph;

// A character the font lacks gives an empty vector, so a comparison with a pattern fails as an
// ordinary mismatch instead of dereferencing an empty optional.
std::vector<std::uint8_t> rows_of(const PsfFont& font, char32_t ch) {
    const auto glyph = font.glyph(ch);
    if (!glyph) return {};
    return {glyph->begin(), glyph->end()};
}

// The same three glyphs in every layout: a blank, 'A' (also shown for U+0391, Greek
// capital alpha) and the double box corner U+2554.
std::vector<TestGlyph> three_glyphs(int height, int bytes_per_row = 1) {
    return {
        {std::vector<std::uint8_t>(static_cast<std::size_t>(height * bytes_per_row), 0), {U' '}},
        {pattern_rows(1, height * bytes_per_row), {U'A', U'\u0391'}},
        {pattern_rows(2, height * bytes_per_row), {U'\u2554'}},
    };
}

TEST(PsfFont, ReadsEachLayoutWithItsUnicodeTable) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height, bytes_per_row;
        std::size_t count;
    };
    // The version 1 builder pads with blank glyphs to 256 or 512, while version 2 holds just the
    // three given. A 12-pixel row needs (12 + 7) / 8 = 2 bytes, so that font's glyphs are 14 * 2 =
    // 28 bytes each.
    const std::vector<Case> cases = {
        {"version 1", test::psf1(16, three_glyphs(16), true), 8, 16, 1, 256},
        {"version 1, 512 glyphs", test::psf1(8, three_glyphs(8), true, 512), 8, 8, 1, 512},
        {"version 2", test::psf2(8, 16, three_glyphs(16), true), 8, 16, 1, 3},
        {"version 2, 12 wide", test::psf2(12, 14, three_glyphs(14, 2), true), 12, 14, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PsfFont font = PsfFont::parse(c.bytes);
        EXPECT_EQ(font.width(), c.width);
        EXPECT_EQ(font.height(), c.height);
        EXPECT_EQ(font.bytes_per_row(), c.bytes_per_row);
        EXPECT_EQ(font.glyph_count(), c.count);
        EXPECT_TRUE(font.has_unicode_table());
        EXPECT_EQ(font.glyph_index(U'A'), 1U);
        // Two characters of one table entry share a glyph, so the index matches that of 'A'.
        EXPECT_EQ(font.glyph_index(U'\u0391'), 1U);
        EXPECT_EQ(font.glyph_index(U'\u2554'), 2U);
        EXPECT_EQ(rows_of(font, U'A'), pattern_rows(1, c.height * c.bytes_per_row));
        EXPECT_EQ(rows_of(font, U'\u2554'), pattern_rows(2, c.height * c.bytes_per_row));
        // In the font but not in its table, so not found.
        EXPECT_EQ(font.glyph(U'B'), std::nullopt);
    }
}

TEST(PsfFont, TakesSingleCharactersOfTheTableAndLeavesOutSequences) {
    // Glyph 1 shows the ring-A, and as a sequence 'A' with a combining ring; glyph 2 names
    // 'A' again and a character beyond 16 bits, glyph 3 a two-byte one.
    const std::vector<TestGlyph> glyphs = {
        {pattern_rows(0, 8), {U' '}},
        {pattern_rows(1, 8), {U'\u00C5'}, {U"A\u030A"}},
        {pattern_rows(2, 8), {U'A', U'\U0001F600'}},
        {pattern_rows(3, 8), {U'\u00E9'}},
    };
    for (const bool version2 : {false, true}) {
        SCOPED_TRACE(version2 ? "version 2" : "version 1");
        auto font_glyphs = glyphs;
        // Version 1 tables hold 16-bit units only.
        if (!version2) font_glyphs[2].chars = {U'A'};
        const PsfFont font = PsfFont::parse(version2 ? test::psf2(8, 8, font_glyphs, true)
                                                     : test::psf1(8, font_glyphs, true));
        EXPECT_EQ(font.glyph_index(U'\u00C5'), 1U);
        // If the sequence in glyph 1's entry were read as single characters, 'A' would belong to
        // glyph 1, because the first glyph to name a character keeps it. Index 2 shows that the
        // sequence was passed over.
        EXPECT_EQ(font.glyph_index(U'A'), 2U);
        // The combining ring occurs only inside the sequence, so it maps to nothing.
        EXPECT_EQ(font.glyph_index(U'\u030A'), std::nullopt);
        EXPECT_EQ(font.glyph_index(U'\u00E9'), 3U);
        if (version2) {
            EXPECT_EQ(font.glyph_index(U'\U0001F600'), 2U);
        }
    }
}

TEST(PsfFont, TheFirstGlyphThatNamesACharacterKeepsIt) {
    const std::vector<TestGlyph> glyphs = {
        {pattern_rows(0, 8), {U'x'}},
        {pattern_rows(1, 8), {U'x'}},
    };
    EXPECT_EQ(PsfFont::parse(test::psf2(8, 8, glyphs, true)).glyph_index(U'x'), 0U);
}

TEST(PsfFont, AFontWithoutTableIsInCodePage437Order) {
    std::vector<TestGlyph> glyphs(256);
    // The seed wraps at 15 to keep the row bytes within the range where patterns differ. Glyphs 15
    // apart therefore look alike, and the index checks below are what tell them apart.
    for (int i = 0; i < 256; ++i)
        glyphs[static_cast<std::size_t>(i)].rows = pattern_rows(i % 15, 8);
    for (const bool version2 : {false, true}) {
        SCOPED_TRACE(version2 ? "version 2" : "version 1");
        const PsfFont font = PsfFont::parse(version2 ? test::psf2(8, 8, glyphs, false)
                                                     : test::psf1(8, glyphs, false));
        EXPECT_FALSE(font.has_unicode_table());
        EXPECT_EQ(font.glyph_index(U'A'), 65U);
        EXPECT_EQ(font.glyph_index(U'\u263A'), 1U);    // the smiling face, code 1
        EXPECT_EQ(font.glyph_index(U'\u2554'), 201U);  // the double box corner
        EXPECT_EQ(font.glyph_index(U'\u2592'), 177U);  // the medium shade
        // Glyph 201 was built with seed 201 % 15 = 6, so its rows run from 97 to 104.
        EXPECT_EQ(rows_of(font, U'\u2554'), pattern_rows(201 % 15, 8));
        EXPECT_EQ(font.glyph_index(U'\u4E00'), std::nullopt);  // not in the code page
    }
    // A code page position beyond the font's last glyph is not there.
    const std::vector<TestGlyph> half(glyphs.begin(), glyphs.begin() + 128);
    // With 128 glyphs the last index is 127: 'A' at 65 is still there, the box corner at 201 is
    // not.
    const PsfFont small = PsfFont::parse(test::psf2(8, 8, half, false));
    EXPECT_EQ(small.glyph_index(U'A'), 65U);
    EXPECT_EQ(small.glyph_index(U'\u2554'), std::nullopt);
}

TEST(PsfFont, RefusesBytesThatAreNoUsableFont) {
    const auto good1 = test::psf1(8, three_glyphs(8), true);
    const auto good2 = test::psf2(8, 8, three_glyphs(8), true);
    // Takes the bytes by value, so the good font stays intact for the other cases. The position
    // must lie inside the bytes.
    auto with = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    auto cut = [](const std::vector<std::uint8_t>& bytes, std::size_t size) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size));
    };
    // Where the Unicode table starts: a 4-byte header, then 256 glyphs of 8 bytes, which is 2052.
    const std::size_t table1 = 4 + 256 * 8;
    // The version 2 table starts at 32 + 24 = 56. The space's entry takes two bytes, so a cut at
    // table2 + 2 leaves glyph 0 complete and the other two without entries.
    const std::size_t table2 = 32 + 3 * 8;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string says;
    };
    // Each case damages one spot, and the text must name that reason. Version 2 fields are
    // little-endian 32-bit numbers: writing 1 at offset 9 turns the header size 32 into 288, past
    // the end of this 66-byte font. Replacing the final 0xFF with 0xE2 starts a three-byte
    // character with nothing after it.
    const std::vector<Case> cases = {
        {"empty", {}, "not a PSF"},
        {"other bytes", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}, "not a PSF"},
        {"version 1 header cut", cut(good1, 3), "header is cut short"},
        {"version 1 rows of 0", with(good1, 3, 0), "no rows"},
        {"version 1 glyphs cut", cut(good1, 4 + 100), "glyphs are cut short"},
        {"version 1 table cut", cut(good1, table1 + 7), "table is cut short"},
        {"version 1 table ends in half a unit", cut(good1, table1 + 1), "table is cut short"},
        {"version 2 header cut", cut(good2, 20), "header is cut short"},
        {"version 2 header size too small", with(good2, 8, 16), "header size"},
        {"version 2 header size past the end", with(good2, 9, 1), "header size"},
        {"version 2 no glyphs", with(good2, 16, 0), "impossible"},
        {"version 2 no width", with(good2, 28, 0), "impossible"},
        {"version 2 glyph size wrong", with(good2, 20, 9), "glyph size"},
        {"version 2 glyphs cut", cut(good2, 32 + 10), "glyphs are cut short"},
        {"version 2 table cut", cut(good2, table2 + 2), "table is cut short"},
        {"version 2 table not UTF-8", with(good2, table2, 0x80), "not UTF-8"},
        {"version 2 UTF-8 cut", cut(with(good2, good2.size() - 1, 0xE2), good2.size()),
         "table is cut short"},
        {"version 2 UTF-8 continuation wrong", with(with(good2, table2, 0xC3), table2 + 1, 'A'),
         "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)PsfFont::parse(c.bytes);
            // Reached only when parse did not throw. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const FontError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

// A font's Unicode table is read as every front end reads UTF-8: a glyph's entry of well-formed
// characters names each of them, and an entry with a malformed stretch refuses the font.
TEST(PsfFont, ReadsItsUnicodeTableAsEveryFrontEndReadsUtf8) {
    for (const testing::Utf8Case& c : testing::utf8_cases()) {
        SCOPED_TRACE(std::string(c.name));
        // A blank glyph for the space, then one whose entry holds the case's bytes.
        std::vector<std::uint8_t> bytes =
            test::psf2(8, 8, {three_glyphs(8)[0], {pattern_rows(1, 8), {}}}, true);
        // The last byte is the 0xFF that closes glyph 1's entry. Inserting just before it puts the
        // case's bytes inside that entry, which was built empty.
        bytes.insert(bytes.end() - 1, c.bytes.begin(), c.bytes.end());
        // An empty reading marks a malformed stretch, and a single one is enough to make the whole
        // font refused.
        const bool well_formed =
            std::ranges::all_of(c.readings, [](auto r) { return r.has_value(); });
        if (!well_formed) {
            EXPECT_THROW((void)PsfFont::parse(bytes), FontError);
            continue;
        }
        const PsfFont font = PsfFont::parse(bytes);
        for (const std::optional<char32_t>& reading : c.readings) {
            // Dereferencing is valid here because the check above let through only cases whose
            // readings all hold a value.
            EXPECT_EQ(font.glyph_index(*reading), 1U) << static_cast<std::uint32_t>(*reading);
        }
    }
}

}  // namespace
}  // namespace brix
