#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#include "console/inline_text.h"
#include "console/pointer_targets.h"

namespace brix {

// What a drawing table's texts may hold (they hold them in place, see InlineText): a
// text written on the screen, and a title on a box's top row.
using TableText = InlineText<64>;
using TitleText = InlineText<32>;

// Body rows whose middle is a black input field: blocks, blanks, blocks, then the shade.
struct FieldRows {
    int first;  // the grid row of the first field row
    int count;
    int left_blocks;
    int blanks;
    int right_blocks;
};

// A title text drawn right after the title row, before the body rows: the picture is the
// same as drawing it last, but the body's colours are left current.
struct BoxTitle {
    int col;
    TitleText text;
    Colour colour;
};

// A frame of full-block rows with a medium-shade drop shadow to the right and below.
struct WindowBox {
    int top;
    int left;
    int width;
    int body_rows;
    Colour title;
    Colour body;
    Colour shadow;
    std::optional<FieldRows> fields{};
    // A body row drawn without its shade, by its grid row.
    std::optional<int> unshaded_row{};
    std::optional<BoxTitle> title_text{};
};

void draw_window_box(Console& console, const WindowBox& box);

// The colour column of a table that says "current": the step sets no colour.
inline constexpr std::optional<Colour> kCurrentColour{};

// A part of a drawn text that names keys to press ("B to go back"): while the screen reads
// its command, a press on that part types the keys, then Enter.
struct KeysNamed {
    int offset;
    int length;
    PressedKeys keys;
};

// The parts of one text that name keys, held in place: two at most.
class NamedParts {
public:
    constexpr NamedParts() = default;
    constexpr NamedParts(std::span<const KeysNamed> parts) : m_count(parts.size()) {
        if (parts.size() > m_parts.size()) throw std::length_error("a text names too many keys");
        std::copy(parts.begin(), parts.end(), m_parts.begin());
    }
    constexpr const KeysNamed* begin() const { return m_parts.data(); }
    constexpr const KeysNamed* end() const { return m_parts.data() + m_count; }

private:
    std::array<KeysNamed, 2> m_parts{};
    std::size_t m_count = 0;
};

// One drawing step of a screen's table: Row, Col, Colour and Content, done in order.
struct Step {
    // A text written with print_line, or with print_text where the cursor stays after it.
    // A label's hotkey piece says what the label types: while the screen reads its command,
    // a press on any cell of the label, its pieces on either side included, types it, then
    // Enter, as a person would.
    struct Print {
        TableText text;
        bool ends_line;
        PressedKeys hotkey;
        NamedParts names;
    };
    // A run of one glyph ending its line: full blocks or shades.
    struct Repeat {
        std::uint8_t glyph;
        int count;
    };
    struct Tone {
        int hertz;
    };
    // sleep_or_key: 0 waits for a key alone.
    struct Pause {
        int seconds;
    };
    // A question: the prompt, "? " and a line read with echo, whose answer is dropped unread.
    struct Ask {
        TableText prompt;
    };
    using Content = std::variant<Print, Repeat, WindowBox, Tone, Pause, Ask>;

    std::optional<Position> at;    // locate there first; none: where the last step left it
    std::optional<Colour> colour;  // set it first; none: the current colour goes on
    Content content;
};

namespace step {
// print_line of a text at a cell.
constexpr Step line(int row, int col, std::optional<Colour> colour, std::string_view text) {
    return {Position{row, col}, colour, Step::Print{text, true, {}, {}}};
}
// print_text of a text at a cell, the cursor staying after it.
constexpr Step text(int row, int col, std::optional<Colour> colour, std::string_view text) {
    return {Position{row, col}, colour, Step::Print{text, false, {}, {}}};
}
// A label's hotkey piece: the letter a press on the label types.
constexpr Step hotkey(int row, int col, std::optional<Colour> colour, std::string_view letter) {
    return {Position{row, col}, colour, Step::Print{letter, true, letter, {}}};
}
// A hotkey piece whose label types another command than the letter drawn.
constexpr Step hotkey_typing(int row, int col, std::optional<Colour> colour,
                             std::string_view letter, std::string_view command) {
    return {Position{row, col}, colour, Step::Print{letter, true, command, {}}};
}
// print_line of a text whose parts name keys that a press on them types.
constexpr Step naming(int row, int col, std::optional<Colour> colour, std::string_view text,
                      std::span<const KeysNamed> names) {
    return {Position{row, col}, colour, Step::Print{text, true, {}, names}};
}
constexpr Step blocks(int row, int col, std::optional<Colour> colour, int count) {
    return {Position{row, col}, colour, Step::Repeat{kFullBlock, count}};
}
// Full blocks from where the last step left the cursor, in the current colour.
constexpr Step blocks_here(int count) {
    return {std::nullopt, kCurrentColour, Step::Repeat{kFullBlock, count}};
}
constexpr Step shades(int row, int col, std::optional<Colour> colour, int count) {
    return {Position{row, col}, colour, Step::Repeat{kMediumShade, count}};
}
constexpr Step box(const WindowBox& box) {
    return {std::nullopt, kCurrentColour, box};
}
constexpr Step tone(int hertz) {
    return {std::nullopt, kCurrentColour, Step::Tone{hertz}};
}
constexpr Step pause(int seconds) {
    return {std::nullopt, kCurrentColour, Step::Pause{seconds}};
}
// The prompt at a cell, then "? " and the typed line echoed in the colour.
constexpr Step ask(int row, int col, std::optional<Colour> colour, std::string_view prompt) {
    return {Position{row, col}, colour, Step::Ask{prompt}};
}
}  // namespace step

void draw(Console& console, std::span<const Step> steps);

// A MenuItem is written as the label's pieces, each a line step at its own cell in its own
// colour, in the order of the screen's table: that order decides the colour left current.
// Its hotkey piece is a step::hotkey, which makes the whole label a target.

// All of a text that names keys.
constexpr KeysNamed whole(std::string_view text, std::string_view keys) {
    return {0, static_cast<int>(text.size()), keys};
}

// The way back that many windows show: a press on it types "b".
inline constexpr std::string_view kGoBackText = "B to go back";
inline constexpr KeysNamed kGoBack[] = {whole(kGoBackText, "b")};

// The command input of almost every screen: "Command:" at row 2, column 68, the typed
// line read at row 2, column 76. A tone of 300 Hz may sound before the label, before the
// read, or before each.
enum class PromptTone : std::uint8_t { None, BeforeLabel, BeforeRead, BeforeLabelAndRead };
std::string command_prompt(Console& console, std::optional<Colour> colour, PromptTone tone);

// Exact equality with the letter in lower or in upper case, and nothing else.
bool is_command(std::string_view line, char letter);

}  // namespace brix
