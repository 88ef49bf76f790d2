#include "line_harness.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "key_script.h"
#include "support/scripted_frontend.h"
#include "violation.h"

namespace brix::fuzz {
namespace {

constexpr std::size_t kLongestLine = 255;
constexpr std::size_t kTabStop = 8;

// Where a line may be read: the prompts the screens use, the edges, and a cell beyond
// mode 13's grid, where nothing of the reading shows.
struct Start {
    Mode mode;
    int row;
    int col;
};
constexpr std::array<Start, 8> kStarts = {{
    {Mode::Vga12, 2, 76},  // every command prompt
    {Mode::Start, 7, 38},  // the login's name
    {Mode::Start, 1, 1},
    {Mode::Vga12, 2, 79},   // "? " fills the row: the echo starts in the pending wrap
    {Mode::Vga12, 28, 70},  // a long line scrolls
    {Mode::Vga12, 30, 1},   // the bottom row, which never scrolls itself
    {Mode::Vga13, 2, 30},
    {Mode::Vga13, 2, 76},  // beyond the grid
}};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The result of a line by the rules: blanks skipped, then a quoted item or the text up to
// a comma without its trailing spaces, and nothing after it but blanks.
std::optional<std::string> expected_result(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at])) ++at;
    std::string item;
    if (at < line.size() && line[at] == '"') {
        for (++at; at < line.size() && line[at] != '"'; ++at) item += line[at];
        if (at < line.size()) ++at;  // the closing quote
    } else {
        for (; at < line.size() && line[at] != ','; ++at) item += line[at];
        while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    for (; at < line.size(); ++at) {
        if (!is_blank(line[at])) return std::nullopt;
    }
    return item;
}

// A line being typed, by the editing rules.
struct TypedLine {
    std::string text;
    std::size_t insertion = 0;
    bool inserting = false;
    std::size_t widest = 0;  // the echo has blanked every cell up to this length

    bool type(char c) {
        if (!inserting && insertion < text.size()) {
            text[insertion++] = c;
            return true;
        }
        if (text.size() == kLongestLine) return false;
        text.insert(text.begin() + static_cast<long>(insertion++), c);
        return true;
    }

    // False when the key is refused.
    bool apply(Key key) {
        bool accepted = true;
        if (key == keys::kBackspace) {
            if (insertion > 0) text.erase(--insertion, 1);
        } else if (key == keys::kDelete) {
            if (insertion < text.size()) text.erase(insertion, 1);
        } else if (key == keys::kEscape) {
            text.clear();
            insertion = 0;
        } else if (key == keys::kTab) {
            do {
                accepted = type(' ');
            } while (accepted && insertion % kTabStop != 0);
        } else if (key == keys::kLeft) {
            insertion -= insertion > 0 ? 1 : 0;
        } else if (key == keys::kRight) {
            insertion += insertion < text.size() ? 1 : 0;
        } else if (key == keys::kHome) {
            insertion = 0;
        } else if (key == keys::kEnd) {
            insertion = text.size();
        } else if (key == keys::kInsert) {
            inserting = !inserting;
        } else if (key.code >= 32) {
            accepted = type(static_cast<char>(key.code));
        }
        widest = std::max(widest, text.size());
        return accepted;
    }
};

// What the rules expect of the whole script.
struct Expected {
    enum class End : std::uint8_t { Accepted, Break, HangUp, Waiting };
    End end = End::Waiting;
    std::string result;
    std::vector<TypedLine> rejected;
    TypedLine last;  // the accepted line, or the one being typed at the end
    int refusals = 0;
    // Keys without a character after the line: a front end refuses those when they are
    // pressed, which may be before the line has been read.
    int refused_after = 0;
    std::size_t keys_after = 0;      // keys scripted after the accepted line
    std::size_t scripted_after = 0;  // the same, the refused ones included
};

// The rules' answer to the whole script, or to its first `keys` keys.
Expected expect(const KeyScript& script, std::size_t keys = SIZE_MAX) {
    Expected expected;
    // What is scripted after the key that ends the reading.
    auto after = [&](std::size_t i) {
        const auto rest = std::span(script.keys).subspan(i + 1);
        expected.scripted_after = rest.size();
        expected.keys_after = static_cast<std::size_t>(
            std::count_if(rest.begin(), rest.end(),
                          [](const ScriptedKey& k) { return k.kind == ScriptedKey::Kind::Key; }));
        expected.refused_after = static_cast<int>(expected.scripted_after - expected.keys_after);
    };
    for (std::size_t i = 0; i < script.keys.size(); ++i) {
        const ScriptedKey& scripted = script.keys[i];
        if (scripted.kind == ScriptedKey::Kind::Refused) {
            ++expected.refusals;
            continue;
        }
        if (keys-- == 0) return expected;
        if (scripted.key == keys::kCtrlC) {
            expected.end = Expected::End::Break;
            after(i);
            return expected;
        } else if (scripted.key == keys::kEnter) {
            if (std::optional<std::string> result = expected_result(expected.last.text)) {
                expected.end = Expected::End::Accepted;
                expected.result = *std::move(result);
                after(i);
                return expected;
            }
            expected.rejected.push_back(std::move(expected.last));
            expected.last = TypedLine{};
        } else if (!expected.last.apply(scripted.key)) {
            ++expected.refusals;
        }
    }
    if (script.hangs_up) expected.end = Expected::End::HangUp;
    return expected;
}

// Cells as the display's writing fills them: row by row, a character after the last
// column going to the next row first.
class Cells {
public:
    explicit Cells(int cols) : m_cols(cols) {}

    // Where writing n characters from `from` leaves the cursor; its column is one past
    // the last in the pending wrap.
    Position after(Position from, std::size_t n) const {
        if (n == 0) return from;
        const long last = index(from) + static_cast<long>(n) - 1;
        return {static_cast<int>(last / m_cols) + 1, static_cast<int>(last % m_cols) + 2};
    }
    Position nth(Position from, std::size_t n) const {
        const long at = index(from) + static_cast<long>(n);
        return {static_cast<int>(at / m_cols) + 1, static_cast<int>(at % m_cols) + 1};
    }

private:
    long index(Position p) const {
        return p.col > m_cols ? static_cast<long>(p.row) * m_cols
                              : static_cast<long>(p.row - 1) * m_cols + (p.col - 1);
    }
    int m_cols;
};

// Each picture with a cursor while a line is read, and how many keys had arrived: the
// console waits only once it has taken every key that came before.
struct ShownCursor {
    std::size_t keys;
    std::optional<Position> cursor;
    bool scrolled;
};

class LineFrontend final : public testing::ScriptedFrontend {
public:
    void watch(const Console& console) { m_console = &console; }

    bool hung_up() const { return m_hung_up; }
    const std::vector<ShownCursor>& shown() const { return m_shown; }

protected:
    Input read_key(Micros deadline) override {
        const Input input = ScriptedFrontend::read_key(deadline);
        if (input.kind == Input::Kind::Closed) m_hung_up = true;
        if (input.kind == Input::Kind::Key) ++m_keys;
        return input;
    }

    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        ScriptedFrontend::show(grid, changes, cursor);
        if (cursor && !grid.contains(cursor->row, cursor->col)) {
            violated("the cursor shown at row " + std::to_string(cursor->row) + ", column " +
                     std::to_string(cursor->col) + ", outside the grid");
        }
        m_shown.push_back({m_keys, cursor, m_console->display().scroll_count() > 0});
    }

private:
    const Console* m_console = nullptr;
    std::size_t m_keys = 0;
    bool m_hung_up = false;
    std::vector<ShownCursor> m_shown;
};

bool shows_break(const Grid& grid, int row) {
    constexpr std::string_view kBreak = "*Break*";
    for (std::size_t i = 0; i < kBreak.size(); ++i) {
        const int col = 1 + static_cast<int>(i);
        if (grid.at(row, col) != Cell{static_cast<std::uint8_t>(kBreak[i]), 7}) return false;
    }
    return true;
}

void expect_cells(const Grid& grid, const Cells& cells, Position from, std::string_view text,
                  Colour colour, const char* what) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Position at = cells.nth(from, i);
        const std::uint8_t glyph = colour == 0 ? kBlank : static_cast<std::uint8_t>(text[i]);
        if (!grid.contains(at.row, at.col) || grid.at(at.row, at.col) != Cell{glyph, colour}) {
            violated(std::string(what) + ": character " + std::to_string(i) + " at row " +
                     std::to_string(at.row) + ", column " + std::to_string(at.col) +
                     " is not as typed");
        }
    }
}

// Where the last line's prompt stands: each rejected line, a row skipped, "Redo from
// start", and the prompt again in column 1 of the next row. Only where nothing has
// scrolled do the rows stand where they were written.
Position last_prompt(const Cells& cells, Position start, std::string_view asked,
                     const Expected& expected) {
    Position line = start;
    for (const TypedLine& rejected : expected.rejected) {
        const Position end = cells.after(cells.after(line, asked.size()), rejected.text.size());
        line = {end.row + 3, 1};
    }
    return line;
}

void check_echo(const Grid& grid, Position start, std::string_view prompt, Colour colour,
                const Expected& expected) {
    const Cells cells(grid.cols());
    const std::string asked = std::string(prompt) + "? ";
    Position line = start;
    for (const TypedLine& rejected : expected.rejected) {
        const Position end = cells.after(cells.after(line, asked.size()), rejected.text.size());
        expect_cells(grid, cells, {end.row + 2, 1}, "Redo from start", colour, "Redo from start");
        line = {end.row + 3, 1};
    }
    expect_cells(grid, cells, line, asked, colour, "the prompt");
    const Position echo = cells.after(line, asked.size());
    expect_cells(grid, cells, echo, expected.last.text, colour, "the echo");
    for (std::size_t i = expected.last.text.size(); i < expected.last.widest; ++i) {
        const Position at = cells.nth(echo, i);
        if (grid.at(at.row, at.col).glyph != kBlank) {
            violated("the echo left a character of a longer text at row " + std::to_string(at.row) +
                     ", column " + std::to_string(at.col));
        }
    }
}

// The cursor stands on the character at the insertion point, or after the text, at the
// edge of the grid in the pending wrap; beyond the grid it is not shown.
void check_cursors(const LineFrontend& frontend, const KeyScript& script, int cols, Position start,
                   std::string_view prompt, bool beyond_grid) {
    const Cells cells(cols);
    const std::string asked = std::string(prompt) + "? ";
    for (const ShownCursor& shown : frontend.shown()) {
        if (beyond_grid) {
            if (shown.cursor) violated("a cursor shown for a line read beyond the grid");
            continue;
        }
        if (!shown.cursor || shown.scrolled) continue;
        const Expected typed = expect(script, shown.keys);
        const Position echo = cells.after(last_prompt(cells, start, asked, typed), asked.size());
        const TypedLine& line = typed.last;
        Position caret = line.insertion < line.text.size() ? cells.nth(echo, line.insertion)
                                                           : cells.after(echo, line.text.size());
        caret.col = std::min(caret.col, cols);
        if (*shown.cursor != caret) {
            violated("after " + std::to_string(shown.keys) + " keys the cursor is at row " +
                     std::to_string(shown.cursor->row) + ", column " +
                     std::to_string(shown.cursor->col) + ", the insertion point at row " +
                     std::to_string(caret.row) + ", column " + std::to_string(caret.col));
        }
    }
}

}  // namespace

void run_line_reading_on(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const Start start = kStarts[bytes[0] % kStarts.size()];
    const Colour colour = (bytes[0] & 0x08) != 0 ? 0 : 7;
    const std::string_view prompt = (bytes[0] & 0x10) != 0 ? "Name" : "";
    const KeyScript script = decode_keys(bytes.subspan(1));
    const Expected expected = expect(script);

    LineFrontend frontend;
    script_keys(script, frontend);
    Console console(frontend);
    frontend.watch(console);
    console.set_mode(start.mode);
    console.set_colour(colour);
    console.locate(start.row, start.col);
    const bool beyond_grid = console.display().off_grid();

    Expected::End end = Expected::End::Accepted;
    std::string result;
    try {
        result = console.read_line(prompt);
    } catch (const SystemEnded&) {
        end = frontend.hung_up() ? Expected::End::HangUp : Expected::End::Break;
        if (!frontend.ended()) violated("the system ended without its end");
    } catch (const testing::ScriptExhausted&) {
        end = Expected::End::Waiting;
    }
    // The console ends at a hang-up as soon as it sees it, however many lines were typed
    // ahead of it: the terminal has gone.
    const bool cut_off = end == Expected::End::HangUp && script.hangs_up;
    if (end != expected.end && !cut_off) {
        static constexpr const char* kEnds[] = {"a line", "*Break*", "a hang-up", "a wait"};
        violated(std::string("the reading ended in ") + kEnds[static_cast<int>(end)] +
                 ", the rules give " + kEnds[static_cast<int>(expected.end)]);
    }

    const Display& display = console.display();
    if (end == Expected::End::Accepted) {
        if (result != expected.result) {
            violated("read [" + result + "], the rules give [" + expected.result + "]");
        }
        const std::size_t left = console.keys_waiting() + frontend.keys_left();
        if (left < expected.keys_after || left > expected.scripted_after) {
            violated("keys after the line were lost or made up");
        }
    }
    if (end == Expected::End::Break && !display.off_grid() &&
        !(display.cursor().row > 1 && shows_break(display.grid(), display.cursor().row - 1))) {
        violated("Ctrl+C ended the reading without \"*Break*\"");
    }
    const int beeps = static_cast<int>(frontend.tones().size());
    if (beeps > expected.refusals + expected.refused_after ||
        (expected.refusals > 0 && beeps == 0 && !cut_off)) {
        violated(std::to_string(beeps) + " beeps for " + std::to_string(expected.refusals) +
                 " refused keys");
    }
    // A hang-up ends the reading as soon as the console sees it, before the keys typed
    // ahead of it are echoed: nobody is there to see them.
    const bool echoed = end == Expected::End::Accepted || end == Expected::End::Waiting;
    if (echoed && !beyond_grid && display.scroll_count() == 0) {
        check_echo(display.grid(), {start.row, start.col}, prompt, colour, expected);
    }
    if (!cut_off) {
        check_cursors(frontend, script, display.grid().cols(), {start.row, start.col}, prompt,
                      beyond_grid);
    }
}

}  // namespace brix::fuzz
