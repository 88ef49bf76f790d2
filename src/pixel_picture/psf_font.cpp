/*
 * Turns the bytes of a PSF font into a PsfFont and answers lookups by glyph position or Unicode
 * character. Parsing reads the header of either version into the same fields, copies the glyph
 * bitmaps, then walks the Unicode table glyph by glyph into a map from character to position. Any
 * inconsistency throws FontError, so a caller gets a complete font or none. Lookups go from
 * character to position to a view of that glyph's rows.
 */
#include "pixel_picture/psf_font.h"

#include <algorithm>
#include <string_view>

#include "console/cp437.h"
#include "console/utf8.h"

namespace brix {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};

constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint32_t kPsf2HeaderSize = 32;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// Larger than any console font; a header that claims more is damaged, and the limits keep
// the size arithmetic far from overflow.
constexpr std::uint32_t kMaxGlyphs = 65536;
constexpr std::uint32_t kMaxSide = 256;

// Little-endian: the bytes 10 01 00 00 (hex) give 0x110, or 272. Each byte is widened before its
// shift, since as a plain int a high top byte would run into the sign bit. The caller makes sure
// that four bytes are there.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The length test comes first because std::equal reads as many bytes as the magic has.
bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Reads one UTF-8 character of a version 2 table at `at`, moving `at` past it.
char32_t read_utf8(std::span<const std::uint8_t> table, std::size_t& at) {
    // The view covers the rest of the table and shrinks from the front as a character is taken, so
    // what is left gives the new position: with 10 bytes and `at` 4, a two-byte character leaves 4
    // and `at` becomes 6.
    std::string_view text(reinterpret_cast<const char*>(table.data()) + at, table.size() - at);
    const std::optional<char32_t> ch = take_utf8_character(text);
    if (!ch && text.empty()) throw FontError("the font's Unicode table is cut short");
    if (!ch) throw FontError("the font's Unicode table holds a byte that is not UTF-8");
    at = table.size() - text.size();
    return *ch;
}

}  // namespace

PsfFont PsfFont::parse(std::span<const std::uint8_t> bytes) {
    PsfFont font;
    std::size_t header_size = 0;
    if (starts_with(bytes, kPsf1Magic)) {
        if (bytes.size() < 4) throw FontError("the font's header is cut short");
        const std::uint8_t mode = bytes[2];
        font.m_width = 8;
        font.m_height = bytes[3];
        font.m_glyph_count = (mode & kPsf1Mode512) != 0 ? 512 : 256;
        font.m_glyph_size = bytes[3];
        font.m_has_table = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
        header_size = 4;
    } else if (starts_with(bytes, kPsf2Magic)) {
        if (bytes.size() < kPsf2HeaderSize) throw FontError("the font's header is cut short");
        header_size = read_u32(bytes, 8);
        const std::uint32_t flags = read_u32(bytes, 12);
        const std::uint32_t count = read_u32(bytes, 16);
        const std::uint32_t glyph_size = read_u32(bytes, 20);
        const std::uint32_t height = read_u32(bytes, 24);
        const std::uint32_t width = read_u32(bytes, 28);
        // Keeps the later subtraction of the header size from the file size from wrapping below
        // zero.
        if (header_size < kPsf2HeaderSize || header_size > bytes.size())
            throw FontError("the font's header size is wrong");
        if (count == 0 || count > kMaxGlyphs || width == 0 || width > kMaxSide || height > kMaxSide)
            throw FontError("the font's header gives an impossible glyph count or size");
        // Rows are padded to whole bytes: a glyph 9 wide and 16 high takes 2 * 16 = 32 bytes. The
        // limits above must be checked first, so that this product cannot wrap.
        if (glyph_size != height * ((width + 7) / 8))
            throw FontError("the font's glyph size does not match its width and height");
        font.m_width = static_cast<int>(width);
        font.m_height = static_cast<int>(height);
        font.m_glyph_count = count;
        font.m_glyph_size = glyph_size;
        font.m_has_table = (flags & kPsf2HasTable) != 0;
    } else {
        throw FontError("the file is not a PSF console font");
    }
    // Serves both versions; a version 2 height of zero passes the checks above.
    if (font.m_height == 0) throw FontError("the font's glyphs have no rows");

    // At most 65536 * 256 * 32 bytes, which is 2^29.
    const std::size_t bitmap_bytes = font.m_glyph_count * font.m_glyph_size;
    if (bytes.size() - header_size < bitmap_bytes)
        throw FontError("the font's glyphs are cut short");
    const auto bitmaps = bytes.subspan(header_size, bitmap_bytes);
    font.m_bitmaps.assign(bitmaps.begin(), bitmaps.end());
    if (!font.m_has_table) return font;

    // Each glyph's entry lists the characters it shows, then sequences of combining
    // characters, then a separator. Sequences are left out: a cell shows one character.
    const auto table = bytes.subspan(header_size + bitmap_bytes);
    // A version 2 header has at least 32 bytes, so a size of 4 can only mean version 1.
    const bool version1 = header_size == 4;
    std::size_t at = 0;
    for (std::size_t glyph = 0; glyph < font.m_glyph_count; ++glyph) {
        // Reset for each glyph; once set, the rest of the entry is still decoded, to find its
        // separator, but not stored.
        bool in_sequences = false;
        for (;;) {
            char32_t ch = 0;
            if (version1) {
                if (table.size() - at < 2) throw FontError("the font's Unicode table is cut short");
                const auto unit = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
                at += 2;
                if (unit == kPsf1Separator) break;
                if (unit == kPsf1SequenceStart) {
                    in_sequences = true;
                    continue;
                }
                ch = unit;
            } else {
                if (at >= table.size()) throw FontError("the font's Unicode table is cut short");
                // Neither marker byte can occur in UTF-8, so testing for them before decoding is
                // unambiguous.
                if (table[at] == kPsf2Separator) {
                    ++at;
                    break;
                }
                if (table[at] == kPsf2SequenceStart) {
                    ++at;
                    in_sequences = true;
                    continue;
                }
                ch = read_utf8(table, at);
            }
            // The first glyph that names a character keeps it.
            if (!in_sequences) font.m_table.emplace(ch, glyph);
        }
    }
    return font;
}

// `index` must be below the glyph count, as subspan does not check it. The view points into the
// font's own bitmaps and must not outlive them.
std::span<const std::uint8_t> PsfFont::glyph_at(std::size_t index) const {
    return std::span<const std::uint8_t>(m_bitmaps).subspan(index * m_glyph_size, m_glyph_size);
}

std::optional<std::size_t> PsfFont::glyph_index(char32_t ch) const {
    if (m_has_table) {
        if (auto it = m_table.find(ch); it != m_table.end()) return it->second;
        // A table is final: a character it lacks is not looked up by code page.
        return std::nullopt;
    }
    const auto code = unicode_to_cp437(ch);
    // A version 2 font may have fewer than 256 glyphs: with 128, code 200 finds nothing.
    if (code && *code < m_glyph_count) return *code;
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> PsfFont::glyph(char32_t ch) const {
    if (auto index = glyph_index(ch)) return glyph_at(*index);
    return std::nullopt;
}

}  // namespace brix
