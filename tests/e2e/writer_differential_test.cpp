#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.h"
#include "e2e/pty_session.h"
#include "e2e/terminal_types.h"
#include "terminal_picture/colours.h"
#include "terminal_picture/glyphs.h"
#include "terminal_picture/picture.h"
#include "terminal_picture/picture_output.h"
#include "terminal_picture/terminfo.h"

// The screen writer against an emulator: random sequences of pictures through the writer
// of each entry, fed to libvterm in random pieces, each picture read back cell by cell and
// compared with the grid it came from. BRIX_WRITER_SEEDS=n adds n random seeds to the
// fixed ones (make fuzz); a failure names its seed, which BRIX_WRITER_SEED=seed runs again.

namespace brix::e2e {
namespace {

using Random = std::mt19937;

int uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(Random& random, int percent) {
    return uniform(random, 1, 100) <= percent;
}

// libvterm, fed the writer's bytes in pieces of random length as reads would give them.
class Emulator {
public:
    Emulator(int rows, int cols, Charset charset)
        : m_vterm(vterm_new(rows, cols)), m_utf8(charset == Charset::Unicode) {
        vterm_set_utf8(m_vterm, m_utf8 ? 1 : 0);
        m_screen = vterm_obtain_screen(m_vterm);
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c{};
            c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
                if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean;
                return 1;
            };
            return c;
        }();
        vterm_screen_set_callbacks(m_screen, &callbacks, &m_cursor_visible);
        vterm_screen_reset(m_screen, 1);
    }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
    ~Emulator() { vterm_free(m_vterm); }

    void resize(int rows, int cols) { vterm_set_size(m_vterm, rows, cols); }

    void feed(std::string_view bytes, Random& random) {
        while (!bytes.empty()) {
            const auto piece = static_cast<std::size_t>(
                uniform(random, 1, static_cast<int>(std::min<std::size_t>(bytes.size(), 64))));
            m_unread.append(bytes.substr(0, piece));
            bytes.remove_prefix(piece);
            // A character cut by a read waits for its rest, as a terminal's parser keeps it.
            const std::size_t whole =
                m_utf8 ? up_to_the_last_whole_character(m_unread) : m_unread.size();
            vterm_input_write(m_vterm, m_unread.data(), whole);
            m_unread.erase(0, whole);
        }
        vterm_screen_flush_damage(m_screen);
    }

    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(m_screen, VTermPos{row - 1, col - 1}, &cell);
        return cell;
    }
    Position cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &pos);
        return {pos.row + 1, pos.col + 1};
    }
    bool cursor_visible() const { return m_cursor_visible; }

private:
    VTerm* m_vterm;
    VTermScreen* m_screen;
    bool m_utf8;
    bool m_cursor_visible = true;
    std::string m_unread;
};

struct WriterEntry {
    std::string name;
    std::string term;
    Charset charset;
    friend std::ostream& operator<<(std::ostream& os, const WriterEntry& e) { return os << e.name; }
};

// Every type of the end-to-end table, in UTF-8 and narrow, and the hand-made entries.
std::vector<WriterEntry> writer_entries() {
    std::vector<WriterEntry> entries;
    for (const TerminalType& type : kTerminalTypes) {
        entries.push_back({type.name, type.term, Charset::Unicode});
        entries.push_back({std::string(type.name) + "_narrow", type.term, Charset::Narrow});
    }
    for (const char* term :
         {"brix-am", "brix-am-fixed", "brix-xenl", "brix-bce", "brix-no-sgr0", "brix-cup-only"}) {
        entries.push_back({term, term, Charset::Unicode});
    }
    entries.push_back({"brix-acsc", "brix-acsc", Charset::Unicode});
    entries.push_back({"brix-acsc_narrow", "brix-acsc", Charset::Narrow});
    entries.push_back({"brix-ansi_narrow", "brix-ansi", Charset::Narrow});
    return entries;
}

Capabilities capabilities_of(const std::string& term) {
    // The hand-made entries first, then the host's.
    setenv("TERMINFO", BRIX_WRITER_TERMINFO, 1);
    Capabilities capabilities;
    const bool found = read_terminfo(
        term, [&](const TerminfoEntry& entry) { capabilities = read_capabilities(entry); });
    if (!found) throw std::runtime_error("no terminfo entry for " + term);
    return capabilities;
}

// A character libvterm shows for a byte sent in the alternate set: its DEC graphics
// table, which has the checkerboard and no block at '0', where it shows the '0' itself.
char32_t as_libvterm_shows_alternate(char byte) {
    return byte == 'a' ? U'\u2592' : static_cast<char32_t>(static_cast<unsigned char>(byte));
}

// What the terminal must show for a cell of the picture.
char32_t expected_character(const TerminalCell& cell, Charset charset, const AlternateSet& set) {
    if (charset == Charset::Unicode) return cell.ch;
    const NarrowGlyph glyph = narrow_glyph(cell.ch, set);
    return glyph.alternate ? as_libvterm_shows_alternate(glyph.byte)
                           : static_cast<char32_t>(static_cast<unsigned char>(glyph.byte));
}

bool shows_colour(const VTermColor& shown, int number, ColourDepth depth) {
    if (depth == ColourDepth::Direct) {
        if (!VTERM_COLOR_IS_RGB(&shown)) return false;
        const auto rgb =
            static_cast<int>(static_cast<unsigned>(shown.rgb.red) << 16 |
                             static_cast<unsigned>(shown.rgb.green) << 8 | shown.rgb.blue);
        return rgb == number;
    }
    return VTERM_COLOR_IS_INDEXED(&shown) && shown.indexed.idx == number;
}

// One entry's writer and the emulator it draws on, through a random sequence of pictures.
class PictureRun {
public:
    PictureRun(const WriterEntry& entry, unsigned seed)
        : m_entry(entry),
          m_caps(capabilities_of(entry.term)),
          m_depth(colour_depth_of(m_caps)),
          m_alternate(entry.charset == Charset::Narrow ? alternate_set_of(m_caps) : AlternateSet{}),
          m_random(seed),
          m_rows(uniform(m_random, 30, 33)),
          m_cols(uniform(m_random, 80, 84)),
          m_output(m_caps, m_depth, entry.charset, m_rows, m_cols),
          m_emulator(m_rows, m_cols, entry.charset),
          m_grid(Mode::Vga12) {}

    // Empty when every picture was shown right, else what the first wrong one showed.
    std::string pictures(int count) {
        for (int step = 1; step <= count; ++step) {
            const std::string change = change_something();
            std::optional<Position> cursor;
            if (chance(m_random, 50)) {
                cursor = Position{uniform(m_random, 1, m_grid.rows()),
                                  uniform(m_random, 1, m_grid.cols())};
            }
            // Told what changed as the console tells it.
            const OutputBytes out = m_output.show(m_grid, m_presented.present(m_grid), cursor);
            m_emulator.feed(out.bytes, m_random);
            const std::string fault = out.picture_shown ? wrong_cells(cursor) : notice_fault();
            if (!fault.empty()) {
                std::string where = "picture " + std::to_string(step);
                where.append(" (").append(change).append("): ").append(fault);
                return where;
            }
        }
        return "";
    }

private:
    Cell random_cell() {
        const int kind = uniform(m_random, 1, 100);
        std::uint8_t glyph = ' ';
        if (kind <= 30) {
            glyph = kFullBlock;
        } else if (kind <= 45) {
            glyph = kMediumShade;
        } else if (kind <= 85) {
            glyph = static_cast<std::uint8_t>(uniform(m_random, '!', '~'));
        } else if (kind <= 95) {
            // é, ☺, ─, ♥: no ASCII, no fullwidth form
            const std::uint8_t others[] = {130, 1, 196, 3};
            glyph = others[uniform(m_random, 0, 3)];
        }
        return {glyph, static_cast<Colour>(uniform(m_random, 0, 15))};
    }

    std::string change_something() {
        const int what = uniform(m_random, 1, 100);
        if (what <= 45) {
            const int count = uniform(m_random, 1, 20);
            for (int i = 0; i < count; ++i) {
                m_grid.set(uniform(m_random, 1, m_grid.rows()), uniform(m_random, 1, m_grid.cols()),
                           random_cell());
            }
            return std::to_string(count) + " cells";
        }
        if (what <= 60) {
            // A window: rows of one cell, as the screens draw them.
            const int top = uniform(m_random, 1, m_grid.rows());
            const int left = uniform(m_random, 1, m_grid.cols());
            const int bottom = uniform(m_random, top, m_grid.rows());
            const int right = uniform(m_random, left, m_grid.cols());
            const Cell cell = random_cell();
            for (int row = top; row <= bottom; ++row) {
                for (int col = left; col <= right; ++col) m_grid.set(row, col, cell);
            }
            return "a window";
        }
        if (what <= 70) {
            for (int row = 1; row <= m_grid.rows(); ++row) {
                for (int col = 1; col <= m_grid.cols(); ++col) m_grid.set(row, col, random_cell());
            }
            return "a whole screen";
        }
        if (what <= 77) {
            m_grid.fill_blank();
            return "cleared";
        }
        if (what <= 87) {
            const Mode modes[] = {Mode::Start, Mode::Vga12, Mode::Vga13};
            m_grid.reset(modes[uniform(m_random, 0, 2)]);
            return "a mode";
        }
        // Now and then too small for the picture: the notice stands in for it.
        m_rows = chance(m_random, 15) ? uniform(m_random, 10, 29) : uniform(m_random, 30, 34);
        m_cols = chance(m_random, 15) ? uniform(m_random, 40, 79) : uniform(m_random, 80, 86);
        m_emulator.resize(m_rows, m_cols);
        const OutputBytes out = m_output.redraw(m_rows, m_cols);
        m_emulator.feed(out.bytes, m_random);
        return "a resize to " + std::to_string(m_rows) + "x" + std::to_string(m_cols);
    }

    // A terminal that wraps at once and cannot turn its margins off would scroll with its
    // bottom-right cell written: the writer leaves that cell as it is, and a wide character
    // whose second half is that cell.
    bool never_written(const TerminalPicture& wanted, int row, int col) const {
        const bool reaches_the_corner =
            col == m_cols ||
            (col + 1 == m_cols && col + 1 <= wanted.cols() && wanted.at(row, col + 1).continuation);
        return row == m_rows && reaches_the_corner && m_caps.has(Capability::am) &&
               !m_caps.has(Capability::xenl) &&
               (!m_caps.has(Capability::rmam) || !m_caps.has(Capability::smam));
    }

    std::string wrong_cells(std::optional<Position> cursor) const {
        TerminalPicture wanted;
        render(m_grid, wanted, m_entry.charset);
        const TerminalColour black = background_of(m_depth);
        const bool colour = m_depth != ColourDepth::Monochrome;
        // Bold where the entry can switch it off again.
        const bool has_bold = m_caps.has(Capability::bold) && m_caps.has(Capability::sgr0);
        for (int row = 1; row <= m_rows; ++row) {
            for (int col = 1; col <= m_cols; ++col) {
                const VTermScreenCell shown = m_emulator.cell(row, col);
                const char32_t shown_ch = shown.chars[0] == 0 ? U' ' : shown.chars[0];
                const std::string at = "(" + std::to_string(row) + "," + std::to_string(col) + ")";
                const bool inside = row <= wanted.rows() && col <= wanted.cols();
                if (!inside) {
                    // Without a clear, what the terminal showed before stays there.
                    if (m_caps.has(Capability::clear) && shown_ch != U' ') {
                        return at + " outside the picture shows U+" + hex(shown_ch);
                    }
                    continue;
                }
                const TerminalCell& cell = wanted.at(row, col);
                if (cell.continuation || never_written(wanted, row, col)) continue;
                const char32_t ch = expected_character(cell, m_entry.charset, m_alternate);
                if (shown_ch != ch) {
                    return at + " shows U+" + hex(shown_ch) + " for U+" + hex(ch);
                }
                if (colour && !shows_colour(shown.bg, black.number, m_depth)) {
                    return at + " has another background than black";
                }
                if (cell == TerminalCell{}) continue;
                const TerminalColour fg = foreground_of(cell.colour, m_depth);
                if (colour && !shows_colour(shown.fg, fg.number, m_depth)) {
                    return at + " is not in colour " + std::to_string(cell.colour);
                }
                if ((shown.attrs.bold != 0) != (fg.bold && has_bold)) {
                    return at + (shown.attrs.bold != 0 ? " is bold" : " is not bold");
                }
            }
        }
        return cursor_fault(cursor, wanted);
    }

    std::string cursor_fault(std::optional<Position> cursor, const TerminalPicture& wanted) const {
        const bool can_hide = m_caps.has(Capability::civis) && m_caps.has(Capability::cnorm);
        if (!cursor) {
            return can_hide && m_emulator.cursor_visible() ? "the cursor is not hidden" : "";
        }
        const int per_cell = wanted.cols() / m_grid.cols();
        const Position at{cursor->row, (cursor->col - 1) * per_cell + 1};
        if (m_emulator.cursor() != at) {
            return "the cursor is at (" + std::to_string(m_emulator.cursor().row) + "," +
                   std::to_string(m_emulator.cursor().col) + "), not (" + std::to_string(at.row) +
                   "," + std::to_string(at.col) + ")";
        }
        return can_hide && !m_emulator.cursor_visible() ? "the cursor is hidden" : "";
    }

    // The terminal is at least 40 columns wide, the notice's start on its first row.
    std::string notice_fault() const {
        constexpr std::string_view kStart = "Please make";
        std::string shown;
        for (int col = 1; col <= static_cast<int>(kStart.size()); ++col) {
            shown += static_cast<char>(m_emulator.cell(1, col).chars[0]);
        }
        return shown == kStart ? "" : "the notice shows " + shown;
    }

    static std::string hex(char32_t ch) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(ch));
        return text;
    }

    const WriterEntry& m_entry;
    Capabilities m_caps;
    ColourDepth m_depth;
    AlternateSet m_alternate;
    Random m_random;
    int m_rows;
    int m_cols;
    PictureOutput m_output;
    Emulator m_emulator;
    Grid m_grid;
    PresentedPicture m_presented;
};

constexpr int kPicturesPerSeed = 60;
constexpr unsigned kFixedSeeds[] = {1, 2, 3, 4};

// The fixed seeds, the one BRIX_WRITER_SEED names, and as many random ones as
// BRIX_WRITER_SEEDS asks for.
std::vector<unsigned> seeds() {
    std::vector<unsigned> all(std::begin(kFixedSeeds), std::end(kFixedSeeds));
    if (const char* again = std::getenv("BRIX_WRITER_SEED")) {
        all.push_back(static_cast<unsigned>(std::strtoul(again, nullptr, 10)));
    }
    const char* extra = std::getenv("BRIX_WRITER_SEEDS");
    const int count = extra != nullptr ? std::atoi(extra) : 0;
    std::random_device device;
    for (int i = 0; i < count; ++i) all.push_back(device());
    return all;
}

class WriterDifferential : public ::testing::TestWithParam<WriterEntry> {};

TEST_P(WriterDifferential, EveryPictureIsShownAsTheGridHasIt) {
    for (const unsigned seed : seeds()) {
        PictureRun run(GetParam(), seed);
        const std::string fault = run.pictures(kPicturesPerSeed);
        ASSERT_EQ(fault, "") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, WriterDifferential, ::testing::ValuesIn(writer_entries()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace brix::e2e
