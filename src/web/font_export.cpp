// Writes the console fonts that the page loads into a folder, uncompressed, for the
// browser, which has no zlib: the same fonts that the window program would choose.
// Usage: brix_web_fonts FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pixels/console_font.h"

namespace {

void write_font(int cell_height, const std::filesystem::path& folder) {
    const brix::ConsoleFont found = brix::find_console_font(cell_height);
    const std::vector<std::uint8_t> bytes = brix::read_font_file(found.path);
    const std::filesystem::path target =
        folder / ("font-8x" + std::to_string(cell_height) + ".psf");
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw brix::FontError("cannot write " + target.string());
    std::printf("%s from %s\n", target.c_str(), found.path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: brix_web_fonts FOLDER\n", stderr);
        return 2;
    }
    try {
        for (const int cell_height : {16, 8}) write_font(cell_height, argv[1]);
    } catch (const brix::FontError& error) {
        std::fprintf(stderr, "brix_web_fonts: %s\n", error.what());
        return 1;
    }
    return 0;
}
