// Prints, as JSON, the pictures that the console's tests expect, for the browser test to
// hold the page's grid against: the same data, not a second copy of it. With them the
// form in which those tests read a grid's glyphs, one text for each code page 437 code.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "support/login_box_picture.h"
#include "support/member_desktop_picture.h"

namespace {

using brix::testing::Region;

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string picture(Region region, std::string_view glyphs, std::string_view colours) {
    return "{\"region\": [" + std::to_string(region.top) + ", " + std::to_string(region.left) +
           ", " + std::to_string(region.bottom) + ", " + std::to_string(region.right) +
           "], \"glyphs\": " + quoted(glyphs) + ", \"colours\": " + quoted(colours) + "}";
}

}  // namespace

int main() {
    using namespace brix::testing;
    std::string glyph_texts;
    for (int code = 0; code < 256; ++code) {
        if (code > 0) glyph_texts += ", ";
        glyph_texts += quoted(brix::cp437_to_utf8(static_cast<std::uint8_t>(code)));
    }
    const DesktopPicture desktop = member_desktop_with("");
    const std::string json =
        "{\"glyphTexts\": [" + glyph_texts +
        "],\n\"loginBox\": " + picture(kLoginBoxRegion, kLoginBoxGlyphs, kLoginBoxColours) +
        ",\n\"memberDesktop\": " +
        picture({1, 1, 30, 80}, screen_of(desktop.glyphs), screen_of(desktop.colours)) + "}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
