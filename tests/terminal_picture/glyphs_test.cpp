/*
 * Checks which single byte stands for a character on a terminal that is not sent Unicode. Each
 * case builds a terminal entry, alternate_set_of takes the alternate character set from it, and
 * narrow_glyph picks a byte with a flag saying whether it belongs to that set.
 */
#include "terminal_picture/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace brix {
namespace {

constexpr char32_t kBlock = U'\u2588';
constexpr char32_t kShade = U'\u2592';

// Without smacs and rmacs the set cannot be switched in and out, so its acsc must then count for
// nothing.
Capabilities alternate_entry(std::string acsc, bool can_switch = true) {
    Capabilities c;
    c.set_string(Capability::acsc, std::move(acsc));
    if (can_switch) {
        c.set_string(Capability::smacs, "\x0e");
        c.set_string(Capability::rmacs, "\x0f");
    }
    return c;
}

struct GlyphCase {
    const char* entry;
    Capabilities capabilities;
    NarrowGlyph block;
    NarrowGlyph shade;
};

TEST(NarrowGlyph, BlocksAndShadesByTheAlternateSetWhereItHasThem) {
    // acsc is read in pairs, the VT100 name and then the byte to send: in "0\333a\261" the block,
    // 0, becomes \333 and the checkerboard, a, becomes \261.
    const GlyphCase cases[] = {
        // xterm's set has the checkerboard, not the block.
        {"xterm", alternate_entry("``aaffggjjkkllmmnnooppqqrrss"), {'#', false}, {'a', true}},
        // The Linux console's gives the PC's own bytes for both.
        {"linux", alternate_entry("0\333a\261f\370"), {'\333', true}, {'\261', true}},
        {"no acsc", Capabilities{}, {'#', false}, {':', false}},
        {"no smacs", alternate_entry("0\333a\261", false), {'#', false}, {':', false}},
    };
    for (const GlyphCase& c : cases) {
        const AlternateSet set = alternate_set_of(c.capabilities);
        EXPECT_EQ(narrow_glyph(kBlock, set), c.block) << c.entry;
        EXPECT_EQ(narrow_glyph(kShade, set), c.shade) << c.entry;
        EXPECT_EQ(narrow_glyph(U'A', set), (NarrowGlyph{'A', false})) << c.entry;
        EXPECT_EQ(narrow_glyph(U'\u00e9', set), (NarrowGlyph{'?', false})) << c.entry;
        // A fullwidth A is not folded back to a plain A.
        EXPECT_EQ(narrow_glyph(U'\uff21', set), (NarrowGlyph{'?', false})) << c.entry;
    }
}

}  // namespace
}  // namespace brix
