/*
 * Paints the desktop as text on the console and stamps it with the clock. The background comes
 * first, since it prints row after row from the cursor and would cover anything already there; the
 * icons, the menu bar and the stamp are then placed over it by row and column. The pieces share
 * the console's current colour, and the stamp comes last because the prompt inherits the green it
 * leaves.
 */
#include "desktop_picture/pieces.h"

#include "console/drawing.h"

namespace brix {
namespace {

constexpr int kGridWidth = 80;
// With the title bar and the menu-bar row above them, these rows end at row 28, so the arrival
// stamp on rows 26 and 27 still falls on grey.
constexpr int kGreyRows = 26;

// Words are split around the command letter so that it alone is white: "Opt" fills columns 9 to
// 11, "i" stands at 12 and "ons" starts at 13.
constexpr Step kMenuBar[] = {
    step::line(2, 3, colours::kLightGrey, "ile"),  step::hotkey(2, 2, colours::kWhite, "F"),
    step::line(2, 9, colours::kLightGrey, "Opt"),  step::hotkey(2, 12, colours::kWhite, "i"),
    step::line(2, 13, colours::kLightGrey, "ons"), step::line(2, 19, colours::kLightGrey, "Hel"),
    step::hotkey(2, 22, colours::kWhite, "p"),
};

}  // namespace

void draw_desktop_picture(Console& console, DesktopIcons icons) {
    draw_desktop_background(console);
    draw_desktop_icon(console, icons::kGames);
    if (icons == DesktopIcons::Member) {
        draw_desktop_icon(console, icons::kDataBase);
        draw_desktop_icon(console, icons::kTopSecret);
    }
    draw_menu_bar(console);
    draw_desktop_icon(console, icons::kMain);
    draw_desktop_icon(console, icons::kApplications);
    draw_arrival_stamp(console);
}

void draw_desktop_background(Console& console) {
    // Each full-width line fills exactly one row, so no locate is needed between them.
    const std::string row(kGridWidth, static_cast<char>(kFullBlock));
    console.set_colour(colours::kCyan);
    console.print_line(row);
    console.set_colour(colours::kWhite);
    console.print_line(row);
    console.set_colour(colours::kLightGrey);
    for (int i = 0; i < kGreyRows; ++i) console.print_line(row);
    console.locate(1, 30);
    console.set_colour(colours::kYellow);
    console.print_line("Kalvorn Inc. Brix");
}

void draw_desktop_icon(Console& console, const DesktopIcon& icon) {
    draw_window_box(console, {.top = icon.top,
                              .left = icon.left,
                              .width = 7,
                              .body_rows = 2,
                              .title = colours::kLightCyan,
                              .body = colours::kWhite,
                              .shadow = colours::kWhite});
    // Title row, two body rows and shadow come first: an icon with its top at 15 has its label on
    // row 19.
    const int label_row = icon.top + 4;
    const Step label[] = {
        step::line(label_row, icon.rest_col, colours::kLightGrey, icon.rest),
        step::hotkey(label_row, icon.hotkey_col, colours::kWhite, icon.hotkey),
    };
    draw(console, label);
}

void draw_menu_bar(Console& console) {
    draw(console, kMenuBar);
}

void draw_arrival_stamp(Console& console) {
    console.locate(26, 64);
    // The caption takes whatever colour the piece before it left current; only the time is set to
    // green.
    console.print_line("Time came here:");
    console.set_colour(colours::kGreen);
    console.locate(27, 66);
    // Drawn once per desktop on the grey area: nothing of an earlier row can be under it.
    print_time_row(console, console.time_text());
}

int print_time_row(Console& console, std::string_view reading) {
    const std::string hours_and_minutes = format_time_12h(reading);
    console.print_text(hours_and_minutes);
    console.print_text(" ");
    const std::string seconds = console.time_text().substr(6, 2);
    console.print_line(seconds);
    // A reading of "13:05:09" gives "1:05 PM", a blank and two digits: 7 + 1 + 2 = 10.
    return static_cast<int>(hours_and_minutes.size() + 1 + seconds.size());
}

std::string format_time_12h(std::string_view time_text) {
    int hour = (time_text[0] - '0') * 10 + (time_text[1] - '0');
    // Chosen before the hour is folded, while 13 can still be told from 1: "00:15:00" gives "12:15
    // AM" and "13:05:09" gives "1:05 PM".
    const char* suffix = hour < 12 ? " AM" : " PM";
    if (hour > 12) hour -= 12;
    if (hour == 0) hour = 12;
    return std::to_string(hour) + ":" + std::string(time_text.substr(3, 2)) + suffix;
}

}  // namespace brix
