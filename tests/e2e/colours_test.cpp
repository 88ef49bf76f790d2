#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

constexpr const char* kTitleRowColours = "33333333eeeeeee.eeee.eeee333333333333";
constexpr const char* kLabelRowColours = "333333333332222.222222333333333333333";

struct TerminalCase {
    const char* name;
    const char* term;
    Palette palette;
};

class TerminalType : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalType, ShowsThePcColoursOnBlack) {
    SessionOptions options;
    options.term = GetParam().term;
    Brix brix(options);
    ASSERT_TRUE(brix.started) << brix.session.row_text(3);
    EXPECT_EQ(colour_digits(brix.session, 3, 25, 37, GetParam().palette), kTitleRowColours);
    EXPECT_EQ(colour_digits(brix.session, 5, 25, 37, GetParam().palette), kLabelRowColours);
    EXPECT_EQ(brix.session.text_at(2, 25, 1), "█");
    EXPECT_EQ(brix.session.text_at(3, 61, 1), "▒");
    if (GetParam().palette == Palette::Ansi8 || GetParam().palette == Palette::Ansi16) {
        EXPECT_NE(theme_colours_used(brix.session.output()), "");  // ANSI colours are the theme's
    } else {
        EXPECT_EQ(theme_colours_used(brix.session.output()), "");
    }
}

// xterm-256color: the nearest cube and grey colours; xterm-16color the ANSI colours with
// the bright ones above 8; xterm and the Linux console have eight colours and bold; the
// direct-colour entries take 24-bit values. (libvterm reads 24-bit colours with semicolons, or with
// colons but no colour space; xterm-direct's own form is checked in the bytes below.)
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalType,
    ::testing::Values(TerminalCase{"xterm_256color", "xterm-256color", Palette::Xterm256},
                      TerminalCase{"tmux_256color", "tmux-256color", Palette::Xterm256},
                      TerminalCase{"xterm_16color", "xterm-16color", Palette::Ansi16},
                      TerminalCase{"linux", "linux", Palette::Ansi8},
                      TerminalCase{"xterm", "xterm", Palette::Ansi8},
                      TerminalCase{"vte_direct", "vte-direct", Palette::Direct},
                      TerminalCase{"xterm_direct2", "xterm-direct2", Palette::Direct}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Colours, XtermDirectGetsExactValuesNeverPaletteIndices) {
    SessionOptions options;
    options.term = "xterm-direct";
    Brix brix(options);
    ASSERT_TRUE(brix.started) << brix.session.row_text(3);
    const std::string& out = brix.session.output();
    // The parameters of SGR sequences, which may set more than one colour at a time.
    EXPECT_NE(out.find("38:2::0:170:170"), std::string::npos);   // cyan
    EXPECT_NE(out.find("38:2::255:255:85"), std::string::npos);  // yellow
    EXPECT_NE(out.find("48:2::0:1:0"), std::string::npos);       // black
    // The entry sends values below 8 as palette colours: black must not be one of them.
    EXPECT_EQ(theme_colours_used(out), "");
}

TEST(Colours, BrightColoursAreBoldWithEightColours) {
    SessionOptions options;
    options.term = "linux";
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    const ShownCell yellow = brix.session.cell(3, 33);  // "K", colour 14
    EXPECT_TRUE(yellow.bold);
    EXPECT_EQ(yellow.fg, (ShownColour{ShownColour::Kind::Indexed, 3}));
    const ShownCell cyan = brix.session.cell(2, 25);
    EXPECT_FALSE(cyan.bold);
    EXPECT_EQ(cyan.fg, (ShownColour{ShownColour::Kind::Indexed, 6}));
}

class Locale : public ::testing::TestWithParam<const char*> {};

TEST_P(Locale, GlyphsAreRightWhateverTheLocale) {
    SessionOptions options;
    options.lang = GetParam();
    Brix brix(options);
    ASSERT_TRUE(brix.started) << brix.session.row_text(3);
    const ShownCell block = brix.session.cell(2, 25);
    const ShownCell shade = brix.session.cell(3, 61);
    EXPECT_EQ(static_cast<std::uint32_t>(block.ch), 0x2588U);
    EXPECT_EQ(static_cast<std::uint32_t>(shade.ch), 0x2592U);
    EXPECT_EQ(brix.session.text_at(14, 26, 2), "▒▒");
}

INSTANTIATE_TEST_SUITE_P(Locales, Locale, ::testing::Values("C", "", "POSIX", "C.UTF-8"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             if (name.empty()) return std::string("unset");
                             return name == "C.UTF-8" ? std::string("C_UTF_8") : name;
                         });

}  // namespace
}  // namespace brix::e2e
