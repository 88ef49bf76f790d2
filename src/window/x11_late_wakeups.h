#pragma once

#include <SDL.h>

namespace brix {

// SDL's wait for events, on X11, wakes itself with a message to its window sent through a
// second connection of its own to the X server. The server keeps a connection's requests in
// order, but not one connection's against another's: a wake-up sent just before the window's
// end may be taken after the window's connection has destroyed it. The server answers it with
// an error, and Xlib's default handler ends the program with status 1 when SDL closes that
// connection, however cleanly the program ended. SDL gives no way to wait for its second
// connection, and a wake-up for a window that is gone has nobody left to wake, so that error,
// and that error alone, is let pass.

// Installs the X error handler that lets it pass; every other error goes on to the handler
// that was there before, Xlib's own unless another was set. Called before SDL's video
// starts: SDL chains its handler to the one it finds, and gives that one back before it
// closes its connections, where the late wake-up's error is read.
void let_late_wakeups_pass();
// From now on a wake-up that finds this X window gone is let pass.
void let_late_wakeups_pass_for(unsigned long x11_window);
// The same for SDL's window, before it is destroyed; nothing on a video driver other than
// X11.
void let_late_wakeups_pass_for(SDL_Window* window);

}  // namespace brix
