/*
 * Builds a whole PNG in memory and writes it at once: the pixels become rows of RGB bytes, zlib
 * packs the rows, and put_chunk() frames the header, the packed data and the end mark behind the
 * signature.
 */
#include "window/png_file.h"

#include <zlib.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace brix::testing {
namespace {

void put_u32(std::string& out, std::uint32_t value) {
    // The highest byte goes first, as PNG stores its numbers: 640 becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

// A chunk: its length, its type and data, and the CRC of both.
void put_chunk(std::string& out, std::string_view type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Joined because the CRC runs over both, while the length above counts the data alone.
    const std::string body = std::string(type) + data;
    out += body;
    put_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

}  // namespace

bool write_png(const std::filesystem::path& path, const WindowPixels& image) {
    // Each row: filter type 0 (none), then R, G, B of every pixel.
    std::vector<Bytef> rows;
    // One filter byte and three colour bytes a pixel: 2 by 2 pixels take 14 bytes. The casts come
    // before the multiplication, so it is not done in int.
    rows.reserve(static_cast<std::size_t>(image.height) *
                 (1 + 3 * static_cast<std::size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is
            // dropped.
            const std::uint32_t pixel = image.at(x, y);
            rows.push_back(static_cast<Bytef>(pixel >> 16 & 0xFF));
            rows.push_back(static_cast<Bytef>(pixel >> 8 & 0xFF));
            rows.push_back(static_cast<Bytef>(pixel & 0xFF));
        }
    }
    // The worst case for the packed size; compress2() replaces it with the real one, to which the
    // string is then cut.
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, rows.data(),
                  static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(packed_size);

    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    // The braces make a list of characters, so the zero bytes are kept.
    header +=
        std::string{8, 2, 0, 0, 0};  // 8 bits a channel, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

}  // namespace brix::testing
