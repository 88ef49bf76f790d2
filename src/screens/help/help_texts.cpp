/*
 * Shows three windows of text that share one way out: each hands its picture to run_back_window,
 * which reads the command. Two pictures are compile-time constants; the About box builds its own
 * on each call, because one of its lines is a parameter.
 */
#include "screens/help/help_texts.h"

#include "screens/help/back_window.h"
#include "settings/settings.h"

namespace brix {
namespace {

// The label and its key table are built from this one constant, so the text drawn and the text
// tied to "b" cannot drift apart.
constexpr std::string_view kBackWithStop = "B to go back.";
constexpr KeysNamed kGoBackWithStop[] = {whole(kBackWithStop, "b")};

// Body rows are 6 to 13, the last kept for the go-back label. The 41 blocks cover columns 8 to 48,
// and the longest line, 39 characters from column 10, ends exactly on 48: a longer one would run
// onto the shade.
constexpr Step kHelp[] = {
    step::box(text_window(5, 8, 41, 8)),
    step::line(5, 23, colours::kYellow, "Help"),
    step::line(6, 17, colours::kYellow, "Welcome to Help!"),
    step::line(7, 10, colours::kYellow, "To go places press the letter that you"),
    step::line(8, 10, colours::kYellow, "see in yellow. Then press enter. This"),
    step::line(9, 10, colours::kYellow, "is a great way to find your way around!"),
    step::line(10, 10, colours::kYellow, "Pressing an invalid letter will close"),
    step::line(11, 10, colours::kYellow, "The program your in and bring you back"),
    step::line(12, 10, colours::kYellow, "to the desktop."),
    step::naming(13, 30, colours::kYellow, kGoBackText, kGoBack),
};

// The text names "L" as the letter for the help box. That is HelpMenu's command for HelpScreen, so
// the two must change together.
constexpr Step kUsingHelp[] = {
    step::box(text_window(5, 8, 40, 8)),
    step::line(5, 18, colours::kYellow, "Using Help"),
    step::line(7, 10, colours::kYellow, "To use help you just go to help"),
    step::line(8, 10, colours::kYellow, "by pressing P and enter. Then press"),
    step::line(9, 10, colours::kYellow, "L this will open the help box. Read"),
    step::line(10, 10, colours::kYellow, "and you will know how to work your"),
    step::line(11, 10, colours::kYellow, "Kalvorn Inc. Brix like a pro!!!!"),
    step::naming(13, 30, colours::kYellow, kGoBackText, kGoBack),
};

}  // namespace

Next HelpScreen::run(Navigator& nav) {
    return run_back_window(nav, {kHelp, colours::kYellow});
}

Next UsingHelpScreen::run(Navigator& nav) {
    return run_back_window(nav, {kUsingHelp, colours::kYellow, PromptTone::None});
}

Next AboutBox::run(Navigator& nav) {
    return show(nav, about_notice);
}

// The limit comes from the box: its 40 blocks from column 5 end at column 44, and the notice
// starts at 11, which leaves 44 - 11 + 1 = 34 cells. The length is not checked here.
Next AboutBox::show(Navigator& nav, std::string_view notice) {
    const Step picture[] = {
        step::box(text_window(5, 5, 40, 7)),
        step::line(5, 14, colours::kYellow, "About Kalvorn Inc. Brix"),
        step::line(7, 8, colours::kYellow, "Kalvorn Inc. Brix is an operating"),
        step::line(8, 8, colours::kYellow, "system for PC's. It's is easy to use"),
        step::line(9, 8, colours::kYellow, "fun and good for the whole family!"),
        step::line(11, 11, colours::kYellow, notice),
        step::naming(12, 27, colours::kYellow, kBackWithStop, kGoBackWithStop),
    };
    // The window holds only a span over the local picture, which therefore has to be drawn before
    // this call returns.
    return run_back_window(nav, {picture, colours::kYellow});
}

}  // namespace brix
