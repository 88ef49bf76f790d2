#include "screens/help/main_window.h"

#include "screens/help/back_window.h"

namespace brix {
namespace {

// The icons are blocks of 5 by 2 with their labels below; Display's label starts one
// column left of its icon.
constexpr Step kMain[] = {
    step::box(text_window(12, 15, 36, 8, 13)),
    step::line(12, 27, 14, "Main"),
    step::blocks(15, 17, 6, 5),
    step::blocks(16, 17, 6, 5),
    step::line(17, 17, 7, "Fi"),
    step::line(17, 19, 14, "l"),
    step::line(17, 20, 7, "es"),
    step::blocks(15, 25, 1, 5),
    step::blocks(16, 25, 1, 5),
    step::line(17, 26, 7, "etup"),
    step::line(17, 25, 14, "S"),
    step::blocks(15, 34, 6, 5),
    step::blocks(16, 34, 6, 5),
    step::line(17, 34, 7, "isplay"),
    step::line(17, 33, 14, "D"),
};

constexpr Command kMainCommands[] = {
    {'l', FilesWindow::run},
    {'s', SetupWindow::run},
    {'d', DisplayWindow::run},
};

constexpr Step kFiles[] = {
    step::box(text_window(9, 3, 54, 7)),
    step::line(9, 22, 14, "Files"),
    step::line(11, 7, 14, "<NO FILES FOUND>"),
    step::line(16, 43, 14, "B to go back"),
};

// Labels in a column at 7, their values in a column at 30.
constexpr Step kSetup[] = {
    step::box(text_window(10, 5, 54, 6)),   step::line(10, 20, 14, "Kalvorn Inc. Brix setup"),
    step::line(16, 35, 14, "B to go back"), step::line(11, 7, 14, "OS System:"),
    step::line(11, 30, 14, "Kalvorn Inc."), step::line(12, 7, 14, "Video:"),
    step::line(12, 30, 14, "Standard"),     step::line(13, 7, 14, "Sound:"),
    step::line(13, 30, 14, "PC Speaker"),   step::line(14, 7, 14, "Year made:"),
    step::line(14, 30, 14, "1999"),
};

constexpr Step kDisplay[] = {
    step::box(text_window(6, 10, 54, 4, 7)), step::line(6, 26, 14, "Display"),
    step::line(8, 22, 14, "Standard:"),      step::line(8, 33, 14, "ASCII Display"),
    step::line(10, 34, 14, "B to go back"),
};

}  // namespace

Next MainWindow::run(Navigator& nav) {
    return run_menu(nav, {kMain, 15}, kMainCommands);
}

// The Files window sounds its tone before it draws the label.
Next FilesWindow::run(Navigator& nav) {
    return run_back_window(nav, {kFiles, 14, PromptTone::BeforeLabel});
}

Next SetupWindow::run(Navigator& nav) {
    return run_back_window(nav, {kSetup, 14});
}

Next DisplayWindow::run(Navigator& nav) {
    return run_back_window(nav, {kDisplay, 14});
}

}  // namespace brix
