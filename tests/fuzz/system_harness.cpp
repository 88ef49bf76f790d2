#include "system_harness.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "key_script.h"
#include "navigation/navigation.h"
#include "support/known_password_check.h"
#include "support/scripted_frontend.h"
#include "system/system.h"
#include "violation.h"

namespace brix::fuzz {
namespace {

using namespace std::chrono_literals;

// Virtual time of one run. A key waits 3.15 s at most and the Clock polls every 10 ms,
// so a run of a few thousand keys could otherwise poll for hours of virtual time.
constexpr Micros kRunTimeLimit = 10min;
// After the last key has been read, time for every timed wait (two seconds at most) to run out, so
// that what follows it is seen too; then a screen that polls for ever is left.
constexpr Micros kAfterLastKey = 5s;

// Whether the cells from row, col on hold the text, every one of them in the colour.
bool shows(const Grid& grid, int row, int col, std::string_view text, Colour colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int at = col + static_cast<int>(i);
        if (!grid.contains(row, at)) return false;
        const Cell cell = grid.at(row, at);
        if (cell.glyph != static_cast<std::uint8_t>(text[i]) || cell.colour != colour) {
            return false;
        }
    }
    return true;
}

bool shows_anywhere(const Grid& grid, std::string_view text, Colour colour) {
    for (int row = 1; row <= grid.rows(); ++row) {
        for (int col = 1; col <= grid.cols(); ++col) {
            if (shows(grid, row, col, text, colour)) return true;
        }
    }
    return false;
}

// The members' windows share one frame, whose green title row is row 9, with the title
// in yellow over it. Frame and colours together tell a window from typed text, which
// has one colour.
struct MembersTitle {
    int col;
    std::string_view text;
};
constexpr MembersTitle kMembersTitles[] = {
    {23, "Data Base:"},
    {23, "Pirrel:"},
    {23, "Vald:"},
    {23, "Guest:"},
    {23, "Top Secret"},
    {23, "All User Names"},
    {18, "Kalvorn Inc. member's programs"},
};
constexpr Colour kMembersTitleRowColour = 2;
constexpr Colour kMembersTitleColour = 14;

std::optional<std::string_view> members_window_shown(const Grid& grid) {
    for (const MembersTitle& title : kMembersTitles) {
        if (shows(grid, 9, title.col - 1, "\xDB", kMembersTitleRowColour) &&
            shows(grid, 9, title.col, title.text, kMembersTitleColour)) {
            return title.text;
        }
    }
    return std::nullopt;
}

// The member desktop's two icons, by their labels: a white hotkey before a grey rest.
std::optional<std::string_view> members_icon_shown(const Grid& grid) {
    if (shows(grid, 19, 58, "D", 15) && shows(grid, 19, 59, "ata Base", 7)) return "Data Base";
    if (shows(grid, 13, 3, "T", 15) && shows(grid, 13, 4, "op secret", 7)) return "Top secret";
    return std::nullopt;
}

bool all_blank(const Grid& grid) {
    for (int row = 1; row <= grid.rows(); ++row) {
        for (int col = 1; col <= grid.cols(); ++col) {
            if (grid.at(row, col) != Cell{}) return false;
        }
    }
    return true;
}

std::string where(const Grid& grid) {
    std::string text;
    for (int row = 1; row <= grid.rows(); ++row) {
        for (int col = 1; col <= grid.cols(); ++col) {
            const std::uint8_t glyph = grid.at(row, col).glyph;
            text += glyph >= 32 && glyph < 127 ? static_cast<char>(glyph) : '#';
        }
        text += '\n';
    }
    return text;
}

// Sees every picture and every wait of the system, and the end.
class WatchingFrontend final : public testing::ScriptedFrontend {
public:
    explicit WatchingFrontend(LocalTime start) : ScriptedFrontend(start) {}

    void watch(const Console& console, const Navigator& nav) {
        m_console = &console;
        m_nav = &nav;
    }

    // Whether the last picture showed one of the system's ways to end when it ended.
    bool ended_in_its_own_way() const { return m_ended_in_its_own_way; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        ScriptedFrontend::show(grid, changes, cursor);
        check_depth();

        const GridSize size = size_of(grid.mode());
        if (grid.rows() != size.rows || grid.cols() != size.cols) {
            violated("a grid of another size than its mode's");
        }
        if (cursor && !grid.contains(cursor->row, cursor->col)) {
            violated("the cursor shown at row " + std::to_string(cursor->row) + ", column " +
                     std::to_string(cursor->col) + ", outside the grid");
        }
        const Display& display = m_console->display();
        const Position at = display.cursor();
        if (!display.off_grid() &&
            (at.row < 1 || at.row > grid.rows() || at.col < 1 || at.col > grid.cols() + 1)) {
            violated("the writing position left the grid");
        }
        check_session(grid);
    }

    // Keys typed ahead are taken without a picture in between, so the grid is looked at
    // here as well: a members' window drawn for a guest breaks the rule even unseen.
    Input read_key(Micros deadline) override {
        check_depth();
        check_session(m_console->display().grid());
        // Keys typed ahead wait in the console's queue once it has looked.
        if (keys_left() == 0 && m_console->keys_waiting() == 0 && !m_script_end) {
            m_script_end = now();
        }
        if (now() > kRunTimeLimit) throw testing::ScriptExhausted{};
        if (m_script_end && deadline != kNoDeadline && now() > *m_script_end + kAfterLastKey) {
            throw testing::ScriptExhausted{};
        }
        const Input input = ScriptedFrontend::read_key(deadline);
        if (input.kind == Input::Kind::Closed) m_hung_up = true;
        if (input.kind == Input::Kind::Key && input.key == keys::kCtrlC) m_interrupted = true;
        return input;
    }

    // Looked at as the system ends, before the unwinding takes the navigation's stack down;
    // told afterwards, since a broken rule may throw and the end may not.
    void close() noexcept override { m_ended_in_its_own_way = ends_in_its_own_way(); }

private:
    void check_session(const Grid& grid) const {
        if (m_nav->session() != SessionKind::Guest) return;
        if (const auto title = members_window_shown(grid)) {
            violated("a guest was shown the members' window " + std::string(*title) + ":\n" +
                     where(grid));
        }
        if (const auto icon = members_icon_shown(grid)) {
            violated("a guest was shown the icon " + std::string(*icon) + ":\n" + where(grid));
        }
    }

    void check_depth() const {
        if (m_nav->depth() < 1 || m_nav->depth() > Navigator::kMaxDepth) {
            violated("the stack is " + std::to_string(m_nav->depth()) + " activations deep");
        }
    }

    // The last picture shows how the system ended: "Wrong User Info!" at the login, the
    // screen that the Exit clears with the cursor home in grey, or "*Break*" on the row
    // above the cursor after a Ctrl+C; or the input was closed. "*Break*" shows only where
    // the cursor is on the grid: in mode 13 a prompt may stand beyond it.
    bool ends_in_its_own_way() const {
        const Display& display = m_console->display();
        const Grid& grid = display.grid();
        if (m_hung_up) return true;
        // After the VGA graphics the next login is drawn in mode 13, where the writing
        // rules move the answer to another row.
        if (m_nav->depth() == 2 && shows_anywhere(grid, "Wrong User Info!", 12)) return true;
        if (all_blank(grid) && display.cursor() == Position{1, 1} && display.colour() == 7) {
            return true;
        }
        if (!m_interrupted) return false;
        if (display.off_grid()) return true;
        return shows(grid, display.cursor().row - 1, 1, "*Break*", 7);
    }

    const Console* m_console = nullptr;
    const Navigator* m_nav = nullptr;
    std::optional<Micros> m_script_end;
    bool m_hung_up = false;
    bool m_interrupted = false;
    bool m_ended_in_its_own_way = false;
};

}  // namespace

void run_system_on(std::span<const std::uint8_t> bytes) {
    const PasswordCheck& check = testing::known_password_check();
    const KeyScript script = decode_keys(bytes);
    WatchingFrontend frontend(script.start);
    script_keys(script, frontend);
    Console console(frontend);
    Navigator nav(console, brix_desktop());
    nav.set_password_check(check);
    frontend.watch(console, nav);
    try {
        run_top_level(nav);
    } catch (const testing::ScriptExhausted&) {
        return;
    }
    if (!frontend.ended()) violated("the top level returned, but the system has not ended");
    // Nothing is drawn after the end: the grid is still the last picture.
    if (!frontend.ended_in_its_own_way()) {
        violated("the system ended in none of its ways:\n" + where(console.display().grid()));
    }
}

}  // namespace brix::fuzz
