#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace brix {

// An icon of the desktop: a small window with its label on the row below the shadow, the
// label's first letter (its command letter) drawn last, in white.
struct DesktopIcon {
    int top;
    int left;
    std::string_view rest;  // the label without its first letter
    int rest_col;
    std::string_view hotkey;
    int hotkey_col;
};

namespace icons {
inline constexpr DesktopIcon kGames{15, 3, "ames", 5, "G", 4};
inline constexpr DesktopIcon kDataBase{15, 58, "ata Base", 59, "D", 58};
inline constexpr DesktopIcon kTopSecret{9, 4, "op secret", 4, "T", 3};
inline constexpr DesktopIcon kMain{15, 25, "ain", 27, "M", 26};
inline constexpr DesktopIcon kApplications{15, 40, "pplications", 38, "A", 37};
}  // namespace icons

// The member desktop shows the Data Base and Top secret icons; the guest desktop does not.
enum class DesktopIcons : std::uint8_t { Member, Guest };

// The desktop's picture as a mode switch leaves the grid: the background, the icons, the
// menu bar and the arrival stamp; green is left current for the prompt.
void draw_desktop_picture(Console& console, DesktopIcons icons);

// The title bar, the menu-bar row and the grey area, rows 1 to 28, written from the
// cursor at row 1, column 1 as a mode switch leaves it.
void draw_desktop_background(Console& console);
void draw_desktop_icon(Console& console, const DesktopIcon& icon);
void draw_menu_bar(Console& console);
// "Time came here:" and the time the desktop was drawn; leaves green current.
void draw_arrival_stamp(Console& console);

// A time row at the cursor in the current colour: the 12-hour form of the reading, a blank,
// and the seconds of a second, later reading of the clock, so at the turn of a minute the
// seconds can belong to the next one. Ends the line; returns the row's length.
int print_time_row(Console& console, std::string_view reading);

// "hh:mm:ss" as the hour without leading zero, the minutes and " AM" or " PM".
std::string format_time_12h(std::string_view time_text);

}  // namespace brix
