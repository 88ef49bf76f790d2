#include "window/x11_late_wakeups.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace brix {
namespace {

std::atomic<XErrorHandler> handler_before{nullptr};
std::atomic<unsigned long> gone_window{None};

// Xlib calls it on whichever thread reads the error, with the connection locked.
int handle_x_error(Display* display, XErrorEvent* error) {
    const unsigned long gone = gone_window.load();
    if (gone != None && error->error_code == BadWindow && error->request_code == X_SendEvent &&
        error->resourceid == gone) {
        return 0;
    }
    return handler_before.load()(display, error);
}

}  // namespace

void let_late_wakeups_pass() {
    const XErrorHandler before = XSetErrorHandler(&handle_x_error);
    // Installed again, it keeps the handler that came before it the first time.
    if (before != &handle_x_error) handler_before = before;
}

void let_late_wakeups_pass_for(unsigned long x11_window) {
    gone_window = x11_window;
}

void let_late_wakeups_pass_for(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        let_late_wakeups_pass_for(info.info.x11.window);
    }
}

}  // namespace brix
