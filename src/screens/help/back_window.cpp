/*
 * Runs a window of fixed text as a menu with a single command.
 */
#include "screens/help/back_window.h"

namespace brix {
namespace {

constexpr Command kBack[] = {{'b', open_desktop}};

}  // namespace

Next run_back_window(Navigator& nav, const MenuWindow& window) {
    return run_menu(nav, window, kBack);
}

}  // namespace brix
