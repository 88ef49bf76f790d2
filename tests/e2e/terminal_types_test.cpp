#include "e2e/terminal_types.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/terminfo_folder.h"
#include "support/login_box_picture.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

// Types that SSH clients bring from newer machines, on a host that knows only xterm's
// entries, and tmux-256color on an older host that knows only xterm: each shown in the
// nearest entry the host has. alacritty, which this host knows (ncurses-term has it),
// keeps its own.
const std::vector<std::string> xterm_entries = {"xterm-256color", "xterm"};
const TerminalType unknown_types[] = {
    {"xterm_kitty", "xterm-kitty", Palette::Xterm256, xterm_entries},
    {"foot", "foot", Palette::Xterm256, xterm_entries},
    {"wezterm", "wezterm", Palette::Xterm256, xterm_entries},
    {"xterm_ghostty", "xterm-ghostty", Palette::Xterm256, xterm_entries},
    {"tmux_256color_on_an_older_host", "tmux-256color", Palette::Ansi8, {"xterm"}},
    {"alacritty", "alacritty", Palette::Xterm256},
};

SessionOptions options_for(const TerminalType& type) {
    SessionOptions options;
    options.term = type.term;
    return options;
}

// Colour digits as this type shows them: without colours, only bright (+) or dim (-).
std::string as_shown(std::string_view digits, const TerminalType& type) {
    std::string shown(digits);
    if (type.palette) return shown;
    for (char& d : shown) {
        if (d != '.') d = d >= '8' ? '+' : '-';
    }
    return shown;
}

std::string shown_colours(const PtySession& s, int row, int col, int length,
                          const TerminalType& type) {
    if (type.palette) return colour_digits(s, row, col, length, *type.palette);
    std::string digits;
    for (int c = col; c < col + length; ++c) {
        const ShownCell cell = s.cell(row, c);
        digits += cell.ch == U' ' ? '.' : cell.bold ? '+' : '-';
    }
    return digits;
}

// The cells of a row from `col` on that differ from the glyphs and colours expected.
std::string row_differs(const PtySession& s, const TerminalType& type, int row, int col,
                        std::string_view glyphs, std::string_view colours) {
    const int length = static_cast<int>(colours.size());
    const std::string text = s.text_at(row, col, length);
    const std::string shown = shown_colours(s, row, col, length, type);
    if (text == glyphs && shown == as_shown(colours, type)) return {};
    return "row " + std::to_string(row) + ": " + text + " " + shown + "; ";
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The login box alone on the screen, exactly.
std::string not_the_login_box(const PtySession& s, const TerminalType& type) {
    const testing::Region box = testing::kLoginBoxRegion;
    const std::vector<std::string_view> glyphs = lines_of(testing::kLoginBoxGlyphs);
    const std::vector<std::string_view> colours = lines_of(testing::kLoginBoxColours);
    std::string faults;
    for (int row = 1; row <= 30; ++row) {
        if (row < box.top || row > box.bottom) {
            if (!s.row_text(row).empty()) faults += "row " + std::to_string(row) + " not blank; ";
            continue;
        }
        const auto line = static_cast<std::size_t>(row - box.top);
        faults += row_differs(s, type, row, box.left, glyphs[line], colours[line]);
        if (s.text_at(row, 1, box.left - 1) != std::string(box.left - 1, ' ') ||
            s.text_at(row, box.right + 1, 80 - box.right) != std::string(80 - box.right, ' ')) {
            faults += "row " + std::to_string(row) + " beside the box; ";
        }
    }
    return faults;
}

// The member desktop with `typed` at its prompt, exactly, but for its arrival stamp.
std::string not_the_desktop(const PtySession& s, const TerminalType& type, std::string_view typed) {
    const testing::DesktopPicture desktop = testing::member_desktop_with(typed);
    std::string faults;
    for (int row = 1; row <= 30; ++row) {
        if (row == testing::kArrivalStampRow) continue;
        const auto r = static_cast<std::size_t>(row - 1);
        faults += row_differs(s, type, row, 1, desktop.glyphs[r], desktop.colours[r]);
    }
    return faults;
}

// The terminal as before the program: what terminal_not_restored checks, and the
// attributes the next character would be drawn with.
std::string not_as_before(const PtySession& s) {
    std::string faults = terminal_not_restored(s);
    const ShownCell pen = s.pen();
    if (!(pen.fg == ShownColour{}) || !(pen.bg == ShownColour{}) || pen.bold) {
        faults += "attributes left set; ";
    }
    return faults;
}

class TerminalTypes : public ::testing::TestWithParam<TerminalType> {};

TEST_P(TerminalTypes, ShowTheLoginBoxAndTheDesktopExactly) {
    std::optional<TerminfoFolder> host;
    SessionOptions options = options_for(GetParam());
    if (!GetParam().host_only.empty()) {
        options.terminfo = host.emplace(GetParam().host_only).path();
    }
    Brix brix(options);
    ASSERT_TRUE(brix.started) << brix.session.row_text(3);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(not_the_login_box(s, GetParam()), "");
    ASSERT_TRUE(log_in_as_leader(s));
    s.send("x");
    ASSERT_TRUE(s.wait_for_text(testing::kDesktopInputRow, testing::kDesktopInputCol, "x"));
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(not_the_desktop(s, GetParam(), "x"), "");
    EXPECT_EQ(s.cursor_row(), testing::kDesktopInputRow);
    EXPECT_EQ(s.cursor_col(), testing::kDesktopInputCol + 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, TerminalTypes, ::testing::ValuesIn(kTerminalTypes),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Unknown, TerminalTypes, ::testing::ValuesIn(unknown_types),
                         [](const auto& info) { return std::string(info.param.name); });

struct Ending {
    const char* name;
    // Ends the program (or stops it) once the login box is out.
    std::function<void(PtySession&)> end;
    friend std::ostream& operator<<(std::ostream& os, const Ending& e) { return os << e.name; }
};

const Ending endings[] = {
    {"break", [](PtySession& s) { s.send("ab\x03"); }},
    {"sigterm", [](PtySession& s) { kill(s.pid(), SIGTERM); }},
    {"sighup", [](PtySession& s) { kill(s.pid(), SIGHUP); }},
    {"crash", [](PtySession& s) { kill(s.pid(), SIGSEGV); }},
    {"ctrl_z", [](PtySession& s) { s.send("\x1a"); }},
};

class TerminalTypeEnding : public ::testing::TestWithParam<std::tuple<TerminalType, Ending>> {};

// Whatever the end, and around a stop: the modes, the screen, the cursor and the
// attributes as the terminal had them, and the last picture readable.
TEST_P(TerminalTypeEnding, LeavesTheTerminalAsItWas) {
    const TerminalType& type = std::get<0>(GetParam());
    const Ending& ending = std::get<1>(GetParam());
    SessionOptions options = options_for(type);
    options.as_job = true;
    Brix brix(options);
    ASSERT_TRUE(brix.started) << brix.session.row_text(3);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    ending.end(s);
    if (std::string_view(ending.name) == "ctrl_z") {
        ASSERT_TRUE(s.wait_until([&] { return s.process_state() == 'T'; }));
        // What it wrote before it stopped reaches the reader in time, not at once.
        EXPECT_TRUE(s.wait_until([&] { return not_as_before(s).empty(); }))
            << "stopped: " << not_as_before(s);
        kill(s.pid(), SIGCONT);
        ASSERT_TRUE(s.wait_until([&] { return not_the_login_box(s, type).empty(); }))
            << not_the_login_box(s, type);
        s.send("\x03");
    }
    ASSERT_TRUE(s.wait_exit(kPatience));
    EXPECT_EQ(not_as_before(s), "");
    if (std::string_view(ending.name) != "crash") {
        EXPECT_TRUE(s.screen_contains("Kalvorn Inc. Brix")) << s.row_text(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, TerminalTypeEnding,
                         ::testing::Combine(::testing::ValuesIn(kTerminalTypes),
                                            ::testing::ValuesIn(endings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace brix::e2e
