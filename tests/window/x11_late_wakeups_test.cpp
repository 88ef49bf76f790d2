#include "window/x11_late_wakeups.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None among them) would change.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "window/x_server.h"

// The window's X error handler on a real server, with two connections as SDL has: one that
// makes and destroys the windows, and one that sends the wake-ups.

namespace brix {
namespace {

struct SeenError {
    unsigned char error_code;
    unsigned char request_code;
    XID resource;
};
// What reached the handler that was there before the window's; Xlib's own would end the test.
std::vector<SeenError> passed_on;

int record(Display*, XErrorEvent* error) {
    passed_on.push_back({error->error_code, error->request_code, error->resourceid});
    return 0;
}

void send_wakeup(Display* display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_SDL_WAKEUP", False);
    message.xclient.format = 8;
    XSendEvent(display, window, False, NoEventMask, &message);
}

// Of the errors that requests about windows gone bring, only a message to the window that the
// program has let go passes; every other reaches the handler that was there before, and the
// same requests about a window that is still there bring none.
TEST(LateWakeups, OnlyAMessageToTheWindowLetGoPasses) {
    const std::optional<std::filesystem::path> xvfb = testing::find_program("Xvfb");
    ASSERT_TRUE(xvfb) << "Xvfb is not installed (Debian's xvfb)";
    const testing::XServer server(*xvfb, 640, 480);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    Display* const windows = XOpenDisplay(server.display().c_str());
    Display* const wakeups = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(windows != nullptr && wakeups != nullptr);

    XSetErrorHandler(&record);
    let_late_wakeups_pass();
    const Window root = DefaultRootWindow(windows);
    const Window let_go = XCreateSimpleWindow(windows, root, 0, 0, 10, 10, 0, 0, 0);
    const Window other = XCreateSimpleWindow(windows, root, 0, 0, 10, 10, 0, 0, 0);
    const Window standing = XCreateSimpleWindow(windows, root, 0, 0, 10, 10, 0, 0, 0);
    let_late_wakeups_pass_for(let_go);
    XDestroyWindow(windows, let_go);
    XDestroyWindow(windows, other);
    XSync(windows, False);

    const struct Case {
        const char* what;
        std::function<void()> request;
        std::optional<SeenError> reaching_the_handler_before;
    } cases[] = {
        {"a wake-up to the window let go", [&] { send_wakeup(wakeups, let_go); }, std::nullopt},
        {"a wake-up to another window gone", [&] { send_wakeup(wakeups, other); },
         SeenError{BadWindow, X_SendEvent, other}},
        {"a wake-up to a window still there", [&] { send_wakeup(wakeups, standing); },
         std::nullopt},
        {"another request about the window let go", [&] { XMapWindow(wakeups, let_go); },
         SeenError{BadWindow, X_MapWindow, let_go}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passed_on.clear();
        c.request();
        XSync(wakeups, False);
        ASSERT_EQ(passed_on.size(), c.reaching_the_handler_before ? 1U : 0U);
        if (c.reaching_the_handler_before) {
            EXPECT_EQ(passed_on[0].error_code, c.reaching_the_handler_before->error_code);
            EXPECT_EQ(passed_on[0].request_code, c.reaching_the_handler_before->request_code);
            EXPECT_EQ(passed_on[0].resource, c.reaching_the_handler_before->resource);
        }
    }
    XCloseDisplay(wakeups);
    XCloseDisplay(windows);
}

}  // namespace
}  // namespace brix
