/*
 * Turns the bytes of an X window dump into rows of opaque 32-bit pixels. parse_xwd first decodes
 * the fixed header through big_endian, then rejects unsupported depths and sizes that don't fit
 * the input, and only then walks the pixels. Each pixel is assembled in the byte order the header
 * names and split by channel using the header's masks.
 */
#include "window/xwd_image.h"

#include <array>
#include <bit>

namespace brix::testing {
namespace {

// The header's fields, each 32 bits, most significant byte first.
enum Field : std::size_t {
    kHeaderSize = 0,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColourCount = 19,
    kFieldCount = 25,
};
constexpr std::size_t kColourSize = 12;

std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened before shifting, since a promoted int would shift a high bit into its
    // sign. The caller ensures that at + 3 is in range.
    return static_cast<std::uint32_t>(bytes[at]) << 24 |
           static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// A channel of a pixel value scaled to 8 bits, through its mask.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
    // countr_zero gives 32 for an empty mask, and shifting by that is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t raw = (value & mask) >> shift;
    // Narrow channels are shifted up without filling the low bits: a full 5-bit 31 gives 248,
    // while a full 10-bit 1023 gives 255.
    return bits >= 8 ? raw >> (bits - 8) : raw << (8 - bits);
}

}  // namespace

std::optional<WindowPixels> parse_xwd(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFieldCount * 4) return std::nullopt;
    std::array<std::uint32_t, kFieldCount> header{};
    for (std::size_t i = 0; i < kFieldCount; ++i) header[i] = big_endian(bytes, i * 4);
    const std::uint32_t bits = header[kBitsPerPixel];
    if (bits != 24 && bits != 32) return std::nullopt;
    const std::size_t pixel_bytes = bits / 8;
    const std::size_t line = header[kBytesPerLine];
    const std::size_t start =
        std::size_t{header[kHeaderSize]} + std::size_t{header[kColourCount]} * kColourSize;
    WindowPixels image;
    image.width = static_cast<int>(header[kWidth]);
    image.height = static_cast<int>(header[kHeight]);
    // Rows may be padded: three 24-bit pixels need 9 bytes, so a line of 12 passes and its last 3
    // are skipped.
    if (line < pixel_bytes * header[kWidth] || start + line * header[kHeight] > bytes.size()) {
        return std::nullopt;
    }
    const bool most_significant_first = header[kByteOrder] == 1;
    image.pixels.reserve(std::size_t{header[kWidth]} * header[kHeight]);
    for (std::size_t y = 0; y < header[kHeight]; ++y) {
        for (std::size_t x = 0; x < header[kWidth]; ++x) {
            const std::size_t at = start + y * line + x * pixel_bytes;
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < pixel_bytes; ++b) {
                // With the least significant byte first, 33 22 11 in hex is read backwards into
                // 0x112233.
                const std::size_t index = most_significant_first ? b : pixel_bytes - 1 - b;
                value = value << 8 | bytes[at + index];
            }
            image.pixels.push_back(0xFF000000U | channel(value, header[kRedMask]) << 16 |
                                   channel(value, header[kGreenMask]) << 8 |
                                   channel(value, header[kBlueMask]));
        }
    }
    return image;
}

}  // namespace brix::testing
