#include "screens/apps/clock_window.h"

#include <cstddef>

#include "console/drawing.h"
#include "desktop_picture/pieces.h"

namespace brix {
namespace {

// The message names Alt with 1; Ctrl+A gives the same code.
constexpr Key kEndKey = keys::kCtrlA;

constexpr Colour kFrameBody = colours::kDarkGrey;

// The title is drawn right after the title row: the picture is the same, and the body's
// dark grey is left current, which the prompt shows when the loop ends before its first pass.
constexpr Step kEntry[] = {
    step::tone(tones::kPrompt),
    step::box({.top = 3,
               .left = 18,
               .width = 36,
               .body_rows = 7,
               .title = colours::kGreen,
               .body = kFrameBody,
               .shadow = kFrameBody,
               .title_text = BoxTitle{28, "Clock", colours::kYellow}}),
};

constexpr Step kTimeLabel[] = {step::line(5, 22, colours::kYellow, "Time:")};
constexpr int kTimeRow = 6;
constexpr int kTimeCol = 20;
// "12:59 PM 59": the hours 10 to 12 take one character more than the others.
constexpr int kLongestTimeRow = 11;

constexpr Step kDateLabel[] = {step::line(5, 34, colours::kYellow, "Present Date:")};
// A press on the message does what it says: the key with code 1, then "b" at the prompt.
constexpr std::string_view kMessageText = "Hold ALT press 1 then B to go back";
constexpr KeysNamed kMessageKeys[] = {whole(kMessageText, "\001b")};
constexpr Step kMessage[] = {step::naming(9, 19, colours::kYellow, kMessageText, kMessageKeys)};

constexpr Command kCommands[] = {
    {'b', open_desktop},
};

int number_at(std::string_view text, std::size_t first, std::size_t count) {
    int value = 0;
    for (char c : text.substr(first, count)) value = value * 10 + (c - '0');
    return value;
}

std::string between_blanks(int value) {
    return " " + std::to_string(value) + " ";
}

void draw_time(Console& console) {
    const std::string reading = console.time_text();
    draw(console, kTimeLabel);
    console.locate(kTimeRow, kTimeCol);
    console.set_colour(colours::kLightCyan);
    const int length = print_time_row(console, reading);
    // Where a shorter row ends, the longer row of an earlier pass gives way to the frame's
    // body again, as a freshly drawn frame shows it.
    if (length < kLongestTimeRow) {
        console.locate(kTimeRow, kTimeCol + length);
        console.set_colour(kFrameBody);
        console.print_text(std::string(static_cast<std::size_t>(kLongestTimeRow - length),
                                       static_cast<char>(kFullBlock)));
    }
}

void draw_date(Console& console) {
    const std::string reading = console.date_text();
    draw(console, kDateLabel);
    console.locate(6, 34);
    console.set_colour(colours::kLightCyan);
    console.print_line(clock_date_row(reading));
}

}  // namespace

std::string clock_date_row(std::string_view date_text) {
    static constexpr std::string_view kMonths[] = {"01", "02", "03", "04", "05", "06",
                                                   "07", "08", "09", "10", "11", "12"};
    const int month = number_at(date_text, 0, 2);
    std::string row;
    if (month >= 1 && month <= 12) row = kMonths[month - 1];
    return row + between_blanks(number_at(date_text, 3, 2)) +
           between_blanks(number_at(date_text, 6, 4));
}

Next ClockWindow::run(Navigator& nav) {
    Console& console = nav.console();
    draw(console, kEntry);
    // Every key but the one with code 1 is taken and dropped, so none reaches the prompt.
    const std::string end_key = key_text(kEndKey);
    while (console.poll_key() != end_key) {
        draw_time(console);
        draw_date(console);
        draw(console, kMessage);
    }
    const std::string line = command_prompt(console, kCurrentColour, PromptTone::None);
    return nav.dispatch(line, kCommands);
}

}  // namespace brix
