/*
 * Draws a menu's picture before reading its command line, then lets the navigator match that line
 * against the menu's own table.
 */
#include "screens/menu.h"

namespace brix {

std::string draw_and_read_command(Console& console, const MenuWindow& window) {
    draw(console, window.picture);
    return command_prompt(console, window.prompt_colour, window.tone);
}

Next run_menu(Navigator& nav, const MenuWindow& window, std::span<const Command> commands) {
    const std::string line = draw_and_read_command(nav.console(), window);
    return nav.dispatch(line, commands);
}

}  // namespace brix
