/*
 * Turns tables of drawing steps into calls on the console, and reads the command that a finished
 * screen waits for. A step first moves the cursor and sets the colour where it names them, then
 * does its content, so cursor and colour carry over from step to step and the order of the table
 * matters. Printed texts that name keys are also registered as press targets, which the console
 * uses while a command is read. Steps that sound a tone, pause or ask can block, and the console
 * may throw SystemEnded out of them.
 */
#include "console/drawing.h"

#include <cctype>
#include <type_traits>

namespace brix {
namespace {

// Ends the line after the run, so the cursor does not stay behind it. The count must not be
// negative: the cast would make it a huge length.
void repeat_line(Console& console, std::uint8_t glyph, int count) {
    console.print_line(std::string(static_cast<std::size_t>(count), static_cast<char>(glyph)));
}

// The rows are grid rows, not counted from the box's top: first 5 and count 3 cover rows 5, 6 and
// 7.
bool is_field_row(const std::optional<FieldRows>& fields, int row) {
    return fields && row >= fields->first && row < fields->first + fields->count;
}

int length_of(std::string_view text) {
    return static_cast<int>(text.size());
}

// The label around a hotkey piece: the pieces of the same table on its row that touch it,
// one after another.
PointerTarget label_of(std::span<const Step> steps, Position hotkey_at, const Step::Print& piece) {
    PointerTarget label{hotkey_at.row, hotkey_at.col, hotkey_at.col + length_of(piece.text) - 1,
                        piece.hotkey};
    // The table may list the pieces in any order, so it is scanned again until a pass adds
    // nothing. With "Q" at column 10 and "uit" at 11, the label grows from 10..10 to 10..13.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Step& s : steps) {
            const auto* print = std::get_if<Step::Print>(&s.content);
            // An empty text must be skipped: touching the label, it would count as growth without
            // widening it, and the loop would never end. Pieces without a cell of their own cannot
            // be placed, so they never join a label.
            if (!print || !s.at || s.at->row != label.row || print->text.empty()) continue;
            const int first = s.at->col;
            const int last = first + length_of(print->text) - 1;
            if (last == label.first_col - 1) {
                label.first_col = first;
                grown = true;
            }
            if (first == label.last_col + 1) {
                label.last_col = last;
                grown = true;
            }
        }
    }
    return label;
}

// What a press on a printed text types, once its screen reads: its label's hotkey, or the
// keys its parts name.
void add_targets(Console& console, std::span<const Step> steps, Position at,
                 const Step::Print& print) {
    if (!print.hotkey.empty()) console.add_target(label_of(steps, at, print));
    // Offsets count from 0 at the text's first cell and the last column is inclusive: offset 0 and
    // length 12 at column 30 give 30..41.
    for (const KeysNamed& named : print.names) {
        console.add_target(
            {at.row, at.col + named.offset, at.col + named.offset + named.length - 1, named.keys});
    }
}

}  // namespace

// Draws from top to bottom: title row, body rows, then the shadow row one column to the right. The
// box takes body_rows + 2 rows and width + 1 columns, and leaves the shadow colour current.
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
            // The three runs must add up to the box's width, such as 2 + 16 + 2 for 20, or the
            // shade after them falls out of line with the other rows.
            const FieldRows& f = *box.fields;
            cells = std::string(static_cast<std::size_t>(f.left_blocks),
                                static_cast<char>(kFullBlock)) +
                    std::string(static_cast<std::size_t>(f.blanks), ' ') +
                    std::string(static_cast<std::size_t>(f.right_blocks),
                                static_cast<char>(kFullBlock));
        } else {
            cells = std::string(static_cast<std::size_t>(box.width), static_cast<char>(kFullBlock));
        }
        // With no unshaded row set, the comparison holds for every row, so each gets its shade.
        if (row != box.unshaded_row) cells += static_cast<char>(kMediumShade);
        console.print_line(cells);
    }

    console.locate(box.top + box.body_rows + 1, box.left + 1);
    console.set_colour(box.shadow);
    repeat_line(console, kMediumShade, box.width);
}

void draw(Console& console, std::span<const Step> steps) {
    for (const Step& s : steps) {
        if (s.at) console.locate(s.at->row, s.at->col);
        if (s.colour) console.set_colour(*s.colour);
        std::visit(
            [&console, steps](const auto& content) {
                using Content = std::decay_t<decltype(content)>;
                if constexpr (std::is_same_v<Content, Step::Print>) {
                    // Targets are added before printing, while the cursor still stands at the
                    // text's first cell. Off the grid the text is left out, so it gets no target
                    // either.
                    if (!console.display().off_grid()) {
                        // The whole table is passed, since a label's other pieces may come in
                        // later steps.
                        add_targets(console, steps, console.display().cursor(), content);
                    }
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
                    // A new kind of content fails to compile here until it has a branch of its
                    // own.
                    static_assert(std::is_same_v<Content, Step::Ask>);
                    console.read_line(content.prompt);
                }
            },
            s.content);
    }
}

// The colour set for the label also colours the echo of the typed line.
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
    // Printing the label ended its line, so the cursor must be brought back. "Command:" fills
    // columns 68 to 75; the read then writes "? " at 76 and 77, and typing starts at 78.
    console.locate(2, 76);
    return console.read_command();
}

bool is_command(std::string_view line, char letter) {
    // The casts to unsigned char keep characters above 127 from reaching the C functions as
    // negative values, which they do not allow.
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // The length is tested first, so an empty line never has its first character read.
    return line.size() == 1 && (line[0] == lower || line[0] == upper);
}

}  // namespace brix
