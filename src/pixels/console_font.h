#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "pixel_picture/psf_font.h"

namespace brix {

// Where console fonts are looked for, and which files, in order of preference.
struct FontSearch {
    std::vector<std::filesystem::path> directories;
    std::vector<std::string_view> file_names;
};

// Debian's console fonts of VGA style that are 8 pixels wide and `cell_height` (16 or 8)
// high, in the places the distributions keep them.
FontSearch console_font_search(int cell_height);

// The bytes of a font file, uncompressed if it was gzip-compressed.
std::vector<std::uint8_t> read_font_file(const std::filesystem::path& path);
// Reads a font file, gzip-compressed or not, and parses it.
PsfFont load_font_file(const std::filesystem::path& path);

struct ConsoleFont {
    std::filesystem::path path;
    PsfFont font;
};

// The first font of the search that loads and has glyphs of 8 by `cell_height` pixels and
// a Unicode table. Throws FontError naming what was looked for when none does.
ConsoleFont find_console_font(int cell_height, const FontSearch& search);
ConsoleFont find_console_font(int cell_height);

}  // namespace brix
