// Preloaded into brix-window by a test: an X server that takes SDL's wake-ups late. SDL wakes
// its own wait for events with a message to its window, sent through a connection of its own
// to the server and flushed at once; the server answers the connections in whatever order it
// reads them, so a busy one may take a wake-up after requests sent later on the window's
// connection. Here the wake-ups' connection keeps them in Xlib's buffer instead, until SDL
// closes it at the end, after the window is gone: each of them then finds no window.

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace {

// The one connection that SDL sends its wake-ups through.
std::atomic<Display*> wakeups_display{nullptr};
std::atomic<Atom> wakeup_atom{None};

template <typename Function>
Function* next_definition(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool is_wakeup(Display* display, const XEvent* event) {
    if (event->type != ClientMessage) return false;
    // Looked up once: the round trip would flush the wake-ups held before it.
    if (wakeup_atom.load() == None) wakeup_atom = XInternAtom(display, "_SDL_WAKEUP", False);
    return event->xclient.message_type == wakeup_atom.load();
}

}  // namespace

extern "C" {

Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    static auto* const send = next_definition<decltype(XSendEvent)>("XSendEvent");
    if (is_wakeup(display, event)) wakeups_display = display;
    return send(display, window, propagate, mask, event);
}

int XFlush(Display* display) {
    static auto* const flush = next_definition<decltype(XFlush)>("XFlush");
    if (display == wakeups_display.load()) return 1;
    return flush(display);
}

}  // extern "C"
