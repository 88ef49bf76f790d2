#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "e2e/brix_places.h"
#include "e2e/pty_session.h"

namespace brix::e2e {

// The path of the program under test.
const char* brix_program();
// A program on the same front end and console that shows each key it gets on row 1.
const char* key_probe_program();
// A program that opens the speaker as brix does, leaving standard error on the terminal.
const char* sound_probe_program();

// The xterm-256 index of each PC colour, and the background every cell must have.
inline constexpr int kXtermIndex[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                        240, 63, 83, 87, 203, 207, 227, 231};
inline constexpr int kXtermBlack = 16;

// How the terminal shows PC colours, to read the screen back as colour numbers.
enum class Palette { Xterm256, Ansi16, Ansi8, Direct };

// The PC colour of a shown cell as a hex digit; '.' for a blank, '?' for anything
// that is no PC colour on black in that palette.
char colour_digit(const ShownCell& cell, Palette palette);
// The glyphs and colour digits of `length` cells of a row.
std::string colour_digits(const PtySession& session, int row, int col, int length,
                          Palette palette = Palette::Xterm256);

// Each row of the login box, as every login first draws it (support/login_box_picture.h),
// that the terminal shows otherwise, but for the rows left out. Empty when all are alike.
std::string not_the_login_box(const PtySession& session, const std::vector<int>& left_out = {});

// The colour codes in the output that name the user's theme palette (SGR 30-37, 40-47,
// 90-97, 100-107, or 38;5 and 48;5 with an index below 16), each once.
std::string theme_colours_used(std::string_view output);

// brix in a fresh 80x30 terminal, its login box drawn and the cursor in the name field.
struct Brix {
    explicit Brix(SessionOptions options = {});
    PtySession session;
    bool started = false;
};

// The terminal as it was before the program: modes, normal screen, visible cursor,
// keypad, bracketed paste and mouse reporting switched off again. Empty when all is well.
std::string terminal_not_restored(const PtySession& session);

}  // namespace brix::e2e
