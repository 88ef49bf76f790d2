#pragma once

#include <optional>
#include <span>
#include <string>

#include "console/drawing.h"
#include "navigation/navigation.h"

namespace brix {

// A window drawn over the screen below it, then one command read at the prompt in the
// window's colour; most windows sound their tone just before the read.
struct MenuWindow {
    std::span<const Step> picture;
    std::optional<Colour> prompt_colour;
    PromptTone tone = PromptTone::BeforeRead;
};

std::string draw_and_read_command(Console& console, const MenuWindow& window);

// Draws the window, reads the command and opens what the table names for it; the menu
// ends when that returns, or at once when nothing matches.
Next run_menu(Navigator& nav, const MenuWindow& window, std::span<const Command> commands);

}  // namespace brix
