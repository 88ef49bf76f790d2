/*
 * Draws screens from tables of steps, draws window boxes and reads the command input, all through
 * the Console. draw applies a step's position and colour, then picks the action by the type of its
 * content. Position and colour live in the console between steps, so a step that sets neither
 * depends on what ran before it, and reordering a table can change the picture.
 */
#include "console/drawing.h"

#include <cctype>
#include <type_traits>

namespace brix {
namespace {

void repeat_line(Console& console, std::uint8_t glyph, int count) {
    console.print_line(std::string(static_cast<std::size_t>(count), static_cast<char>(glyph)));
}

// Half-open range: first 5 with count 3 takes in rows 5, 6 and 7. Without fields no row matches.
bool is_field_row(const std::optional<FieldRows>& fields, int row) {
    return fields && row >= fields->first && row < fields->first + fields->count;
}

}  // namespace

void draw_window_box(Console& console, const WindowBox& box) {
    console.locate(box.top, box.left);
    console.set_colour(box.title);
    repeat_line(console, kFullBlock, box.width);
    if (box.title_text) {
        console.locate(box.top, box.title_text->col);
        console.set_colour(box.title_text->colour);
        console.print_line(box.title_text->text);
    }

    console.set_colour(box.body);
    for (int row = box.top + 1; row <= box.top + box.body_rows; ++row) {
        console.locate(row, box.left);
        std::string cells;
        if (is_field_row(box.fields, row)) {
            const FieldRows& f = *box.fields;
            // The three runs replace box.width here, so they must add up to it for the shade to
            // line up with the other rows: 2 + 10 + 2 belongs to a width of 14.
            cells = std::string(static_cast<std::size_t>(f.left_blocks),
                                static_cast<char>(kFullBlock)) +
                    std::string(static_cast<std::size_t>(f.blanks), ' ') +
                    std::string(static_cast<std::size_t>(f.right_blocks),
                                static_cast<char>(kFullBlock));
        } else {
            cells = std::string(static_cast<std::size_t>(box.width), static_cast<char>(kFullBlock));
        }
        // The shade makes the row one cell wider than the box. If it does not fit to the right of
        // box.left, print_text moves the whole row down instead of cutting it.
        if (row != box.unshaded_row) cells += static_cast<char>(kMediumShade);
        console.print_line(cells);
    }

    // One row below the body and one column to the right: top 5 with 3 body rows puts the shadow
    // on row 9. Ending this line scrolls the picture if the row is the last scrolling one or the
    // bottom one.
    console.locate(box.top + box.body_rows + 1, box.left + 1);
    console.set_colour(box.shadow);
    repeat_line(console, kMediumShade, box.width);
}

void draw(Console& console, std::span<const Step> steps) {
    for (const Step& s : steps) {
        // Both come before the content, which is written at the cursor in the current colour.
        if (s.at) console.locate(s.at->row, s.at->col);
        if (s.colour) console.set_colour(*s.colour);
        std::visit(
            [&console](const auto& content) {
                using Content = std::decay_t<decltype(content)>;
                if constexpr (std::is_same_v<Content, Step::Print>) {
                    if (content.ends_line) {
                        console.print_line(content.text);
                    } else {
                        console.print_text(content.text);
                    }
                } else if constexpr (std::is_same_v<Content, Step::Repeat>) {
                    repeat_line(console, content.glyph, content.count);
                } else if constexpr (std::is_same_v<Content, WindowBox>) {
                    draw_window_box(console, content);
                } else if constexpr (std::is_same_v<Content, Step::Tone>) {
                    console.tone(content.hertz, kToneTicks);
                } else if constexpr (std::is_same_v<Content, Step::Pause>) {
                    console.sleep_or_key(content.seconds);
                } else {
                    // A new alternative in Content without a branch above lands here and stops the
                    // build, rather than being treated as a question.
                    static_assert(std::is_same_v<Content, Step::Ask>);
                    console.read_line(content.prompt);
                }
            },
            s.content);
    }
}

std::string command_prompt(Console& console, std::optional<Colour> colour, PromptTone tone) {
    if (tone == PromptTone::BeforeLabel || tone == PromptTone::BeforeLabelAndRead) {
        console.tone(tones::kPrompt, kToneTicks);
    }
    console.locate(2, 68);
    if (colour) console.set_colour(*colour);
    console.print_line("Command:");
    if (tone == PromptTone::BeforeRead || tone == PromptTone::BeforeLabelAndRead) {
        console.tone(tones::kPrompt, kToneTicks);
    }
    // print_line has moved the cursor to the next row, so it must be placed again. The label's
    // eight characters fill columns 68 to 75, and the input starts right after them.
    console.locate(2, 76);
    return console.read_line("");
}

bool is_command(std::string_view line, char letter) {
    // The cast matters because tolower and toupper are undefined for negative values other than
    // EOF, which a signed char above 127 would give.
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return line.size() == 1 && (line[0] == lower || line[0] == upper);
}

}  // namespace brix
