/*
 * Reads the emulated terminal of a PtySession back into forms that tests can compare. Shown cells
 * become PC colour digits, and the login box is checked row by row against its stored picture
 * using those digits. The raw output is searched for colour codes from the theme palette and for
 * modes switched on but not off again. The checking functions return text that names each
 * difference, and an empty string means there was none. Brix starts the program and waits for its
 * login box, so a test begins from a known screen.
 */
#include "e2e/brix_session.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/login_box_picture.h"
#include "support/vga_palette.h"

namespace brix::e2e {
namespace {

using testing::kVga;

// PC numbers hold blue in bit 0 and red in bit 2, ANSI the other way round: PC 1, blue, is ANSI 4,
// while 2, green, stays 2.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour n shown as ANSI kAnsi[n]

bool is_blank(char32_t ch) {
    // A cell that was never written holds 0 and looks the same as a space.
    return ch == U' ' || ch == 0;
}

// Set after a mode was switched on: it is switched off again when the last "on" has an
// "off" after it.
bool switched_off_again(const std::string& output, std::string_view on, std::string_view off) {
    // Only the last "on" matters: on, off, on is still on, because no "off" follows the second
    // one. A mode that was never switched on counts as off.
    const std::size_t last_on = output.rfind(on);
    if (last_on == std::string::npos) return true;
    return output.find(off, last_on) != std::string::npos;
}

}  // namespace

const char* brix_program() {
    return BRIX_PROGRAM;
}
const char* key_probe_program() {
    return KEY_PROBE_PROGRAM;
}
const char* sound_probe_program() {
    return SOUND_PROBE_PROGRAM;
}

char colour_digit(const ShownCell& cell, Palette palette) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // A blank shows no foreground, so it is answered before any colour is compared, its background
    // included.
    if (is_blank(cell.ch)) return '.';
    for (int n = 0; n < 16; ++n) {
        switch (palette) {
            case Palette::Xterm256:
                if (cell.fg == ShownColour{ShownColour::Kind::Indexed,
                                           static_cast<std::uint32_t>(kXtermIndex[n])} &&
                    cell.bg == ShownColour{ShownColour::Kind::Indexed, kXtermBlack}) {
                    return kDigits[n];
                }
                break;
            case Palette::Ansi16:
                // Bright colours have indexes of their own here, and bold must be off. PC 12 is 12
                // % 8 = 4, which maps to 1, plus 8: index 9.
                if (cell.fg ==
                        ShownColour{ShownColour::Kind::Indexed,
                                    static_cast<std::uint32_t>(kAnsi[n % 8] + (n >= 8 ? 8 : 0))} &&
                    !cell.bold && cell.bg == ShownColour{ShownColour::Kind::Indexed, 0}) {
                    return kDigits[n];
                }
                break;
            case Palette::Ansi8:
                // With eight colours, bold stands for bright: PC 12 is index 1 with bold, and PC 4
                // is index 1 without it.
                if (cell.fg == ShownColour{ShownColour::Kind::Indexed,
                                           static_cast<std::uint32_t>(kAnsi[n % 8])} &&
                    cell.bold == (n >= 8) &&
                    cell.bg == ShownColour{ShownColour::Kind::Indexed, 0}) {
                    return kDigits[n];
                }
                break;
            case Palette::Direct: {
                // Within one step of green of the exact value, on (near) black.
                if (cell.fg.kind != ShownColour::Kind::Rgb ||
                    cell.bg.kind != ShownColour::Kind::Rgb)
                    break;
                const std::uint32_t diff = cell.fg.value ^ kVga[n];
                // The XOR leaves the bits that differ, and the mask forgives only the lowest bit
                // of green. A green of 0x54 passes for 0x55; any difference in red or blue fails.
                if ((diff & ~0x000100U) == 0 && (cell.bg.value & ~0x000100U) == 0)
                    return kDigits[n];
                break;
            }
        }
    }
    return '?';
}

std::string colour_digits(const PtySession& session, int row, int col, int length,
                          Palette palette) {
    // The right half of a wide character is the character's own: the terminal keeps no
    // colours of its own for it (libvterm leaves those of whatever was there before).
    constexpr auto kRightHalf = static_cast<char32_t>(-1);
    std::string digits;
    for (int c = col; c < col + length; ++c) {
        const ShownCell cell = session.cell(row, c);
        // A right half repeats the digit before it, so the string keeps one digit per cell. If the
        // range starts on a right half there is no digit to repeat, and the cell is read like any
        // other.
        const bool right_half = cell.ch == kRightHalf && !digits.empty();
        digits += right_half ? digits.back() : colour_digit(cell, palette);
    }
    return digits;
}

std::string not_the_login_box(const PtySession& session, const std::vector<int>& left_out) {
    constexpr testing::Region kBox = testing::kLoginBoxRegion;
    constexpr int kWidth = kBox.right - kBox.left + 1;
    std::string faults;
    std::string_view glyphs = testing::kLoginBoxGlyphs;
    std::string_view colours = testing::kLoginBoxColours;
    for (int row = kBox.top; row <= kBox.bottom; ++row) {
        const std::string_view glyph_row = glyphs.substr(0, glyphs.find('\n'));
        const std::string_view colour_row = colours.substr(0, colours.find('\n'));
        // Both pictures move on one row before the left-out check, so a skipped row does not put
        // the later ones out of step. The + 1 steps over the newline, which every row must have,
        // the last one too.
        glyphs.remove_prefix(glyph_row.size() + 1);
        colours.remove_prefix(colour_row.size() + 1);
        if (std::find(left_out.begin(), left_out.end(), row) != left_out.end()) continue;
        const std::string shown = session.text_at(row, kBox.left, kWidth);
        const std::string shown_colours = colour_digits(session, row, kBox.left, kWidth);
        if (shown != glyph_row || shown_colours != colour_row) {
            // One fault reads as the row number, the glyphs shown and the colour digits shown.
            faults.append("row ").append(std::to_string(row)).append(": ").append(shown);
            faults.append(" ").append(shown_colours).append("; ");
        }
    }
    return faults;
}

std::string theme_colours_used(std::string_view output) {
    std::string found;
    std::size_t at = 0;
    while ((at = output.find("\x1b[", at)) != std::string_view::npos) {
        at += 2;
        std::size_t end = at;
        while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') ||
                                       output[end] == ';' || output[end] == ':')) {
            ++end;
        }
        // Only sequences that end in 'm' set colours. For others, such as "\x1b[?2004h", where the
        // scan stops at the '?', the search goes on from just after the bracket.
        if (end >= output.size() || output[end] != 'm') continue;
        std::vector<int> params;
        std::size_t p = at;
        // Running up to and including end makes an empty parameter count as 0, the standard's
        // default: "\x1b[m" gives one 0, and "\x1b[;31m" gives 0 and 31.
        while (p <= end) {
            std::size_t q = p;
            while (q < end && output[q] != ';' && output[q] != ':') ++q;
            params.push_back(q > p ? std::stoi(std::string(output.substr(p, q - p))) : 0);
            p = q + 1;
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int n = params[i];
            const bool extended =
                (n == 38 || n == 48) && i + 2 < params.size() && params[i + 1] == 5;
            std::string code;
            // Indexes from 16 up are fixed colours outside the theme, so "38;5;31" yields no code
            // while "38;5;9" does.
            if (extended && params[i + 2] < 16)
                code = std::to_string(n) + ";5;" + std::to_string(params[i + 2]);
            if ((n >= 30 && n <= 37) || (n >= 40 && n <= 47) || (n >= 90 && n <= 97) ||
                (n >= 100 && n <= 107)) {
                code = std::to_string(n);
            }
            // The brackets make the search match whole codes: without them "38;5;1" would be found
            // inside "38;5;12" and left out.
            if (!code.empty() && found.find("[" + code + "]") == std::string::npos)
                found += "[" + code + "]";
            // Steps over the 5 and the index, so that the 31 in "38;5;31" is not taken for the
            // plain foreground code 31.
            if (extended) i += 2;
            if ((n == 38 || n == 48) && i + 1 < params.size() && params[i + 1] == 2) i += 4;
        }
        at = end;
    }
    return found;
}

Brix::Brix(SessionOptions options) : session(brix_program(), std::move(options)) {
    // A wait that fails does not throw; it leaves started false, so a test has to check started
    // before it uses the session.
    started = session.wait_until([&] { return login_box_shown(session); });
}

// Meant for when the program has ended, since modes it still uses while running would be listed as
// faults. The line settings are compared with those saved before the start; the rest comes from
// the terminal's present state and from the order of the switches in the output.
std::string terminal_not_restored(const PtySession& session) {
    std::string faults;
    const termios before = session.modes_before();
    const termios after = session.modes();
    if (before.c_iflag != after.c_iflag) faults += "input modes; ";
    if (before.c_oflag != after.c_oflag) faults += "output modes; ";
    if (before.c_lflag != after.c_lflag) faults += "local modes (echo, canonical, signals); ";
    if (before.c_cflag != after.c_cflag) faults += "control modes; ";
    // The control characters are an array, which != would compare only by address, so their bytes
    // are compared instead.
    if (std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) != 0)
        faults += "control characters; ";
    if (session.alternate_screen()) faults += "still on the alternate screen; ";
    if (!session.cursor_visible()) faults += "cursor hidden; ";
    const std::string& out = session.output();
    if (!switched_off_again(out, "\x1b[?2004h", "\x1b[?2004l")) faults += "bracketed paste on; ";
    // Mouse reporting has two parts to undo: the reporting itself, asked of the terminal, and the
    // 1006 coordinate format, looked up in the output. Either one left on gives the fault.
    if (session.mouse_reporting() || !switched_off_again(out, "\x1b[?1006h", "\x1b[?1006l")) {
        faults += "mouse reporting on; ";
    }
    if (!switched_off_again(out, "\x1b[?1h", "\x1b[?1l"))
        faults += "cursor keys in application mode; ";
    if (!switched_off_again(out, "\x1b=", "\x1b>")) faults += "keypad in application mode; ";
    return faults;
}

}  // namespace brix::e2e
