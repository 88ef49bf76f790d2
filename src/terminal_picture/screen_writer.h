#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.h"
#include "terminal_picture/colours.h"
#include "terminal_picture/glyphs.h"
#include "terminal_picture/picture.h"
#include "terminal_picture/terminfo.h"

namespace brix {

// The terminal picture in the fewest bytes, written with the entry's capabilities alone.
// The writer keeps what the terminal shows (its cells, where its cursor is, the colours it
// draws with) and sends only what differs: every cursor move, colour and character in the
// shortest form the entry offers, the colours only when they change. Nothing is reset
// between two pictures; the terminal's own attributes come back with its modes, at the end.
// Not copyable: what it keeps is one terminal's.
class ScreenWriter {
public:
    // The entry must be able to place the cursor (cup).
    ScreenWriter(const Capabilities& capabilities, ColourDepth depth,
                 Charset charset = Charset::Unicode);
    ScreenWriter(const ScreenWriter&) = delete;
    ScreenWriter& operator=(const ScreenWriter&) = delete;

    // The terminal's size in cells; the next picture is drawn whole.
    void resize(int rows, int cols);
    // After the terminal has been the user's (a stop): nothing of what it shows is known.
    void forget();
    // The bytes that bring the terminal from what it shows to `picture`, anchored at its
    // top-left cell (which the picture must fit), with the cursor shown at `cursor` (a
    // terminal cell, 1-based) or hidden.
    const std::string& draw(const TerminalPicture& picture, std::optional<Position> cursor);
    // The same, for a picture that differs from the one drawn last only in the rows marked
    // in `changed` (one flag a row, the first row first): the other rows are not compared.
    const std::string& draw(const TerminalPicture& picture, std::optional<Position> cursor,
                            const std::vector<bool>& changed);
    // The bytes that show `text` alone from the top-left cell on, in the terminal's own
    // colours, the cursor hidden. The next picture is drawn whole.
    const std::string& notice(std::string_view text);

private:
    // What the terminal draws the next character with.
    struct Pen {
        // Nothing is known until the first reset, nor ever where the entry cannot reset.
        bool known = false;
        bool bold = false;
        std::optional<int> foreground;  // a colour number; none for the terminal's own
        bool background = false;        // ours (black) is set
        std::optional<bool> alternate;  // in the alternate character set; none: unknown
    };
    // What the terminal shows, as far as it is known.
    struct Shown {
        TerminalPicture cells;  // unknown cells are kUnknown
        std::optional<Position> cursor;
        Pen pen;
        bool cursor_visible = true;
        bool alternate_set_enabled = false;  // enacs sent since the terminal was the user's
    };

    void begin();
    void clear_screen(int rows, int cols);
    // The runs that differ, in the rows to look at or in every row.
    void find_changes(const TerminalPicture& picture, bool every_row);
    void send_changes(const TerminalPicture& picture);
    // Marks the rows looked at (or every row) where the terminal still shows otherwise.
    void note_unsent_rows(const TerminalPicture& picture, bool every_row);
    // Blanks from `col` on, to `last` at most; returns the last column it dealt with.
    int erase(const TerminalPicture& picture, int row, int col, int last);
    void put(const TerminalPicture& picture, int row, int col);
    // A character for a narrow terminal, in the alternate set or not.
    void append_narrow(char32_t ch);
    // The alternate character set entered or left, as the next character needs.
    void use_set(bool alternate);
    void show_cursor(bool visible);

    void move_to(Position to);
    std::string move(Position from, Position to) const;
    std::string vertical(int from, int to) const;
    std::string horizontal(int row, int from, int to) const;
    // The cells between as the terminal shows them, written again: empty unless the pen
    // draws each of them as it is.
    std::string rewrite(int row, int from, int to) const;

    void use_pen_for(const TerminalCell& cell);
    bool pen_draws(const TerminalCell& cell) const;
    void reset_pen();
    void add_attribute(std::string_view bytes);
    // A capability with parameters filled in; empty where the entry lacks it.
    std::string filled_in(Capability capability, int first, int second = 0) const;

    // The capabilities, and those with parameters filled in as they are asked for, while
    // finding the shortest move.
    mutable ExpansionCache m_expansions;
    ColourDepth m_depth;
    bool m_colour;
    int m_background;
    bool m_can_erase;      // erasing leaves the cells in our background
    bool m_wraps_at_once;  // writing the last column wraps (am) before the next character
    Charset m_charset;
    AlternateSet m_alternate_set;
    // The capabilities without parameters, expanded once; none where the entry lacks one.
    std::optional<std::string> m_clear, m_el, m_sgr0, m_bold, m_civis, m_cnorm, m_rmam, m_smam;
    std::optional<std::string> m_home, m_cr, m_cuf1, m_cub1, m_cud1, m_cuu1;
    std::optional<std::string> m_smacs, m_rmacs, m_enacs;
    bool m_sgr0_leaves_alternate_set = false;
    // The colours a picture is drawn in, filled in once: our black, and each PC colour's
    // foreground; empty without colours.
    std::string m_set_background;
    std::array<std::string, 16> m_set_foreground;

    int m_rows = 0;
    int m_cols = 0;
    bool m_whole = true;
    Shown m_shown;
    std::vector<ChangedRun> m_runs;
    // One flag a row: the rows the next draw compares, and those a draw could not send
    // (the bottom-right cell of a terminal that would scroll), which every draw compares.
    std::vector<bool> m_look_at;
    std::vector<bool> m_unsent;
    std::string m_out;
    std::size_t m_attribute_end = std::string::npos;  // where the last SGR just added ends
};

}  // namespace brix
