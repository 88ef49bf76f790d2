#include "pixels/console_font.h"

#include <zlib.h>

#include <memory>
#include <string>
#include <system_error>

namespace brix {
namespace {

// Far more than any console font; a file that inflates past it is not one.
constexpr std::size_t kMaxFontBytes = std::size_t{1} << 20;

// In order of preference. The Full fonts give every character of code page 437 a glyph
// of its own; the others draw the double box lines with the single ones, and serve only
// when no Full font is there. FullGreek lacks four accented letters and the two
// pointers of codes 16 and 17, which show as blanks.
constexpr std::string_view kTallFonts[] = {"FullGreek-VGA16.psf.gz", "FullCyrSlav-VGA16.psf.gz",
                                           "Uni2-VGA16.psf.gz", "Lat15-VGA16.psf.gz"};
constexpr std::string_view kShortFonts[] = {"FullGreek-VGA8.psf.gz", "FullCyrSlav-VGA8.psf.gz",
                                            "Uni2-VGA8.psf.gz", "Lat15-VGA8.psf.gz"};

struct GzCloser {
    void operator()(gzFile file) const { gzclose(file); }
};

std::string joined(const std::vector<std::string_view>& names) {
    std::string out;
    for (const auto name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::string joined(const std::vector<std::filesystem::path>& paths) {
    std::string out;
    for (const auto& path : paths) {
        if (!out.empty()) out += ", ";
        out += path.string();
    }
    return out;
}

}  // namespace

FontSearch console_font_search(int cell_height) {
    FontSearch search;
    search.directories = {"/usr/share/consolefonts", "/usr/local/share/consolefonts"};
    if (cell_height == 16) search.file_names.assign(std::begin(kTallFonts), std::end(kTallFonts));
    if (cell_height == 8) search.file_names.assign(std::begin(kShortFonts), std::end(kShortFonts));
    return search;
}

std::vector<std::uint8_t> read_font_file(const std::filesystem::path& path) {
    // zlib reads a file that is not gzip-compressed as it stands.
    const std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
    if (!file) throw FontError("cannot open " + path.string());
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const int got = gzread(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            int code = 0;
            throw FontError("cannot read " + path.string() + ": " + gzerror(file.get(), &code));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxFontBytes)
            throw FontError(path.string() + " is far too large for a console font");
    }
    return bytes;
}

PsfFont load_font_file(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_font_file(path);
    try {
        return PsfFont::parse(bytes);
    } catch (const FontError& error) {
        throw FontError(path.string() + ": " + error.what());
    }
}

ConsoleFont find_console_font(int cell_height, const FontSearch& search) {
    std::string problems;
    for (const auto& name : search.file_names) {
        for (const auto& directory : search.directories) {
            const auto path = directory / name;
            std::error_code ignored;
            if (!std::filesystem::is_regular_file(path, ignored)) continue;
            try {
                PsfFont font = load_font_file(path);
                if (font.width() != 8 || font.height() != cell_height) {
                    throw FontError(path.string() + " has glyphs of " +
                                    std::to_string(font.width()) + "x" +
                                    std::to_string(font.height()) + " pixels");
                }
                if (!font.has_unicode_table())
                    throw FontError(path.string() + " has no Unicode table");
                return {path, std::move(font)};
            } catch (const FontError& error) {
                problems += "; ";
                problems += error.what();
            }
        }
    }
    const std::string size = "8x" + std::to_string(cell_height);
    throw FontError("no usable console font of " + size + " pixels: looked for " +
                    joined(search.file_names) + " in " + joined(search.directories) + problems +
                    ". Debian's package console-setup-linux installs them.");
}

ConsoleFont find_console_font(int cell_height) {
    return find_console_font(cell_height, console_font_search(cell_height));
}

}  // namespace brix
