#include "screens/options/config.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "desktop_picture/pieces.h"
#include "screens/menu.h"

namespace brix {
namespace {

constexpr WindowBox kConfigWindow{.top = 7,
                                  .left = 10,
                                  .width = 36,
                                  .body_rows = 2,
                                  .title = colours::kGreen,
                                  .body = colours::kDarkGrey,
                                  .shadow = colours::kDarkGrey};

// The config window with its title, then the window's own texts. Redrawing the title row
// first lets each window replace the title of the one before.
template <std::size_t N>
constexpr std::array<Step, N + 2> in_config_window(std::string_view title, const Step (&body)[N]) {
    std::array<Step, N + 2> steps{step::box(kConfigWindow),
                                  step::line(7, 23, colours::kYellow, title)};
    for (std::size_t i = 0; i < N; ++i) steps[i + 2] = body[i];
    return steps;
}

constexpr std::string_view kConfigTitle = "Config Brix";

constexpr Step kConfigEntries[] = {
    step::hotkey(8, 12, colours::kYellow, "S"),
    step::line(8, 13, colours::kLightGrey, "ound config"),
    step::hotkey(9, 12, colours::kYellow, "V"),
    step::line(9, 13, colours::kLightGrey, "ideo config"),
};
constexpr auto kConfigPicture = in_config_window(kConfigTitle, kConfigEntries);
constexpr Command kConfigCommands[] = {{'s', SoundConfigMenu::run}, {'v', VideoConfigMenu::run}};

constexpr Step kSoundEntries[] = {
    step::line(8, 13, colours::kLightGrey, "C sound"),
    step::hotkey(8, 12, colours::kYellow, "P"),
    step::line(9, 13, colours::kLightGrey, "ound Blaster"),
    step::hotkey(9, 12, colours::kYellow, "S"),
};
constexpr auto kSoundPicture = in_config_window(kConfigTitle, kSoundEntries);
// Both choices lead to the same box; neither is recorded.
constexpr Command kSoundCommands[] = {{'s', SoundOkBox::run}, {'p', SoundOkBox::run}};

constexpr Step kOkSteps[] = {
    step::line(8, 13, colours::kLightGrey, "OK!"),
    step::tone(tones::kPrompt),
    step::pause(2),
};
constexpr auto kOkPicture = in_config_window("OK!", kOkSteps);

constexpr Step kVideoEntries[] = {
    step::line(8, 13, colours::kLightGrey, "SICII graphics"),
    step::hotkey(8, 12, colours::kYellow, "A"),
    step::hotkey(9, 12, colours::kYellow, "V"),
    step::line(9, 13, colours::kLightGrey, "GA graphics"),
};
constexpr auto kVideoPicture = in_config_window(kConfigTitle, kVideoEntries);
// ASCII graphics is the desktop itself, which selects its usual mode.
constexpr Command kVideoCommands[] = {{'a', open_desktop}, {'v', VgaLoadingScreen::run}};

// The title fills the title row up to the window's last column.
constexpr Step kVgaLoadingSteps[] = {
    step::line(8, 11, colours::kLightGrey, "PLEASE WAIT..."),
    step::tone(tones::kPrompt),
    step::pause(2),
};
constexpr auto kVgaLoadingPicture = in_config_window("VGA GRAPHICS LOADING...", kVgaLoadingSteps);

// The guest desktop's picture, laid out for 80x30: in 40x25 the rows wrap and scroll,
// and what lies beyond the grid is left out.
void redraw_desktop_in_vga(Console& console) {
    console.set_mode(Mode::Vga13);
    draw_desktop_picture(console, DesktopIcons::Guest);
}

}  // namespace

Next ConfigMenu::run(Navigator& nav) {
    return run_menu(nav, {kConfigPicture, colours::kLightGrey}, kConfigCommands);
}

Next SoundConfigMenu::run(Navigator& nav) {
    return run_menu(nav, {kSoundPicture, colours::kYellow}, kSoundCommands);
}

Next SoundOkBox::run(Navigator& nav) {
    draw(nav.console(), kOkPicture);
    return run_in_place(open_desktop);
}

Next VideoConfigMenu::run(Navigator& nav) {
    return run_menu(nav, {kVideoPicture, colours::kLightGrey}, kVideoCommands);
}

Next VgaLoadingScreen::run(Navigator& nav) {
    draw(nav.console(), kVgaLoadingPicture);
    redraw_desktop_in_vga(nav.console());
    return kEnd;
}

}  // namespace brix
