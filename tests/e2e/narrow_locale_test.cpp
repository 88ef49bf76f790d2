#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>

#include "e2e/brix_session.h"
#include "support/login_box_picture.h"

namespace brix::e2e {
namespace {

// The login box's glyph rows with the block and the shade as `block` and `shade` show.
std::string login_box_glyphs(std::string_view block, std::string_view shade) {
    std::string glyphs(testing::kLoginBoxGlyphs);
    for (const auto& [from, to] : {std::pair{std::string_view("█"), block}, {"▒", shade}}) {
        for (std::size_t at = 0; (at = glyphs.find(from, at)) != std::string::npos;) {
            glyphs.replace(at, from.size(), to);
            at += to.size();
        }
    }
    return glyphs;
}

std::string shown_login_box(const PtySession& session) {
    constexpr testing::Region kBox = testing::kLoginBoxRegion;
    std::string shown;
    for (int row = kBox.top; row <= kBox.bottom; ++row) {
        shown += session.text_at(row, kBox.left, kBox.right - kBox.left + 1) + '\n';
    }
    return shown;
}

// A terminal of the type set to Latin-1, as its locale says.
SessionOptions narrow_options(const char* term) {
    SessionOptions options;
    options.term = term;
    options.lang = "en_US.ISO-8859-1";
    options.environment = {std::string("LOCPATH=") + BRIX_TEST_LOCALES};
    options.utf8 = false;
    return options;
}

struct NarrowTerminal {
    const char* name;
    const char* term;
};

class NarrowLocale : public ::testing::TestWithParam<NarrowTerminal> {};

// A locale that names Latin-1, with a terminal that takes no UTF-8 either: ASCII and the
// entry's alternate character set alone. Neither entry's set has a block, so the block is
// ASCII's stand-in, and the shade the set's checkerboard: xterm's set is chosen into G0,
// VT100's made G1 once and shifted in and out.
TEST_P(NarrowLocale, TheLoginBoxIsDrawnInAsciiAndTheAlternateSet) {
    PtySession session(brix_program(), narrow_options(GetParam().term));
    const std::string expected = login_box_glyphs("#", "▒");
    EXPECT_TRUE(session.wait_until([&] { return shown_login_box(session) == expected; }))
        << shown_login_box(session);
    const std::string& output = session.output();
    EXPECT_TRUE(std::none_of(output.begin(), output.end(), [](char c) { return c & 0x80; }));
}

INSTANTIATE_TEST_SUITE_P(Entries, NarrowLocale,
                         ::testing::Values(NarrowTerminal{"xterm_256color", "xterm-256color"},
                                           NarrowTerminal{"vt100", "vt100"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry whose sgr0 leaves the alternate set as it is (a hand-made one, as the writer's
// tests have it): the end leaves the set, so the last picture printed on the normal screen,
// and the shell's prompt after it, come in letters and not in its graphics.
TEST(NarrowLocale, TheEndLeavesTheAlternateSet) {
    SessionOptions options = narrow_options("brix-acsc");
    options.environment.push_back(std::string("TERMINFO=") + BRIX_WRITER_TERMINFO);
    PtySession session(brix_program(), options);
    ASSERT_TRUE(session.wait_until([&] { return session.screen_contains("User Name:"); }));
    ASSERT_TRUE(session.wait_until_idle());
    // The login box's last row is its shadow: the picture ends in the set. A signal ends it
    // there, with no text written after.
    kill(session.pid(), SIGTERM);
    ASSERT_TRUE(session.wait_exit(kPatience));
    EXPECT_TRUE(session.screen_contains("Kalvorn Inc. Brix")) << session.output();
}

// Over SSH the locale is often not sent while the terminal is UTF-8: no locale is UTF-8.
TEST(UnsetLocale, ThePictureIsUtf8) {
    SessionOptions options;
    options.lang = "";
    PtySession session(brix_program(), options);
    const std::string expected = login_box_glyphs("█", "▒");
    EXPECT_TRUE(session.wait_until([&] { return shown_login_box(session) == expected; }))
        << shown_login_box(session);
}

}  // namespace
}  // namespace brix::e2e
