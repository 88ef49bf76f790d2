/*
 * Draws a window of three icons and opens the information window whose letter is typed. Those
 * three windows share the back-window frame and command, and their "b" leads to the desktop, not
 * to the icons they were opened from.
 */
#include "screens/help/main_window.h"

#include "screens/help/back_window.h"

namespace brix {
namespace {

// The icons are blocks of 5 by 2 with their labels below; Display's label starts one
// column left of its icon.
constexpr Step kMain[] = {
    step::box(text_window(12, 15, 36, 8, 13)),
    step::line(12, 27, colours::kYellow, "Main"),
    step::blocks(15, 17, colours::kBrown, 5),
    step::blocks(16, 17, colours::kBrown, 5),
    step::line(17, 17, colours::kLightGrey, "Fi"),
    step::hotkey(17, 19, colours::kYellow, "l"),
    step::line(17, 20, colours::kLightGrey, "es"),
    step::blocks(15, 25, colours::kBlue, 5),
    step::blocks(16, 25, colours::kBlue, 5),
    step::line(17, 26, colours::kLightGrey, "etup"),
    step::hotkey(17, 25, colours::kYellow, "S"),
    step::blocks(15, 34, colours::kBrown, 5),
    step::blocks(16, 34, colours::kBrown, 5),
    step::line(17, 34, colours::kLightGrey, "isplay"),
    step::hotkey(17, 33, colours::kYellow, "D"),
};

// Files answers to "l", so "f" matches nothing and ends the window.
constexpr Command kMainCommands[] = {
    {'l', FilesWindow::run},
    {'s', SetupWindow::run},
    {'d', DisplayWindow::run},
};

// The body rows are 10 to 16, so the go-back label stands on the last of them.
constexpr Step kFiles[] = {
    step::box(text_window(9, 3, 54, 7)),
    step::line(9, 22, colours::kYellow, "Files"),
    step::line(11, 7, colours::kYellow, "<NO FILES FOUND>"),
    step::naming(16, 43, colours::kYellow, kGoBackText, kGoBack),
};

// Labels in a column at 7, their values in a column at 30.
constexpr Step kSetup[] = {
    step::box(text_window(10, 5, 54, 6)),
    step::line(10, 20, colours::kYellow, "Kalvorn Inc. Brix setup"),
    step::naming(16, 35, colours::kYellow, kGoBackText, kGoBack),
    step::line(11, 7, colours::kYellow, "OS System:"),
    step::line(11, 30, colours::kYellow, "Kalvorn Inc."),
    step::line(12, 7, colours::kYellow, "Video:"),
    step::line(12, 30, colours::kYellow, "Standard"),
    step::line(13, 7, colours::kYellow, "Sound:"),
    step::line(13, 30, colours::kYellow, "PC Speaker"),
    step::line(14, 7, colours::kYellow, "Year made:"),
    step::line(14, 30, colours::kYellow, "1999"),
};

// The last argument leaves out the shade of row 7, the first body row under the title on row 6.
// With four body rows the window's body ends at row 10, where the label stands.
constexpr Step kDisplay[] = {
    step::box(text_window(6, 10, 54, 4, 7)),
    step::line(6, 26, colours::kYellow, "Display"),
    step::line(8, 22, colours::kYellow, "Standard:"),
    step::line(8, 33, colours::kYellow, "ASCII Display"),
    step::naming(10, 34, colours::kYellow, kGoBackText, kGoBack),
};

}  // namespace

// Unlike the windows it opens, this one has no go-back command: "b" is just another letter that
// matches nothing.
Next MainWindow::run(Navigator& nav) {
    return run_menu(nav, {kMain, colours::kWhite}, kMainCommands);
}

// The Files window sounds its tone before it draws the label.
Next FilesWindow::run(Navigator& nav) {
    return run_back_window(nav, {kFiles, colours::kYellow, PromptTone::BeforeLabel});
}

// The picture draws its go-back label before the values. They share no cells, row 16 against rows
// 11 to 14, and the prompt's colour is given here instead of being left to the last step, so that
// order does not matter.
Next SetupWindow::run(Navigator& nav) {
    return run_back_window(nav, {kSetup, colours::kYellow});
}

Next DisplayWindow::run(Navigator& nav) {
    return run_back_window(nav, {kDisplay, colours::kYellow});
}

}  // namespace brix
