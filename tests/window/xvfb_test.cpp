#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pixels/console_font.h"
#include "support/child_process.h"
#include "support/process_memory.h"
#include "support/system_run.h"
#include "window/png_file.h"
#include "window/window_picture.h"
#include "window/x_server.h"
#include "window/xwd_image.h"

// build/brix-window on an X server of its own (Xvfb), typed at with xdotool's synthesized
// keys and looked at through xwd's window dumps.

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::find_program;
using testing::Placement;
using testing::shows_picture;
using testing::shows_with_cursor;

constexpr auto kPatience = 10s;

// On the server's 2000x1500 screen the window opens at twice the desktop's size.
constexpr int kFirstWidth = 1280;
constexpr int kFirstHeight = 960;
constexpr Placement kDesktopAtFirstSize{2, 0, 0};
constexpr Placement kLoginAtFirstSize{2, 0, 80};
// In full screen the desktop is three times its size on the screen, in its middle.
constexpr int kScreenWidth = 2000;
constexpr int kScreenHeight = 1500;
constexpr Placement kDesktopOnTheScreen{3, 40, 30};

// The cursor at the login's name field after two letters, and at the desktop's prompt.
constexpr PixelRect kCursorAfterTwoLetters{328, 110, 8, 2};
constexpr PixelRect kCursorAtPrompt{616, 30, 8, 2};
constexpr PixelRect kCursorAfterALetterAtPrompt{624, 30, 8, 2};

using Check = std::function<::testing::AssertionResult(const WindowPixels&)>;

using testing::Finished;

// A program on the X server: the test's environment with these settings.
testing::Command command_of(std::vector<std::string> arguments,
                            std::vector<std::string> environment) {
    testing::Command command;
    command.arguments = std::move(arguments);
    command.environment = std::move(environment);
    return command;
}

void stop(pid_t pid) {
    testing::stop(pid, 2000ms);
}

// The sanitizers' options of this test, and the preloaded clock coming before their runtime.
std::string asan_options() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(inherited != nullptr ? inherited : "") +
           ":verify_asan_link_order=0";
}

class WindowOnX : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::filesystem::path> xvfb = find_program("Xvfb");
        ASSERT_TRUE(xvfb) << "Xvfb is not installed (Debian's xvfb)";
        const std::optional<std::filesystem::path> xdotool = find_program("xdotool");
        const std::optional<std::filesystem::path> xwd = find_program("xwd");
        ASSERT_TRUE(xdotool) << "xdotool is not installed (Debian's xdotool)";
        ASSERT_TRUE(xwd) << "xwd is not installed (Debian's x11-apps)";
        m_xdotool = xdotool->string();
        m_xwd = xwd->string();
        m_server.emplace(*xvfb, kScreenWidth, kScreenHeight);
        ASSERT_FALSE(m_server->display().empty()) << "Xvfb did not start";
        m_display = "DISPLAY=" + m_server->display();
    }
    void TearDown() override {
        stop(m_window_program);
        stop(m_other_program);
        m_server.reset();
    }

    // Another program on the server: another window, or the window manager.
    void start_other(const std::vector<std::string>& command) {
        m_other_program = testing::start(command_of(command, {m_display}));
    }

    // A window manager, as every desktop has: SDL's full screen asks it for the screen, and
    // without one nothing on the screen changes. Its font for the window names it shows is
    // the X server's own, which every server has.
    ::testing::AssertionResult start_window_manager() {
        const std::optional<std::filesystem::path> evilwm = find_program("evilwm");
        if (!evilwm) return ::testing::AssertionFailure() << "evilwm is not installed (Debian's)";
        const std::vector<std::string> command{evilwm->string(), "--fn", "fixed"};
        start_other(command);
        // It is ready once the root window tells its desktops. On a loaded machine it has
        // been seen to end at once, unable to open the display that the server had just
        // told; the next start reaches it.
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            if (xdotool({"get_num_desktops"}).status == 0) return ::testing::AssertionSuccess();
            if (testing::wait_for(m_other_program, 0ms)) start_other(command);
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << "evilwm did not start";
    }

    // brix-window on the server, its wall clock standing at 09:05:30 on 5 March 2024; with
    // another library preloaded where one is named.
    void start_window(const std::string& also_preloaded = {}) {
        const std::string preloaded =
            FAKETIME_LIBRARY + (also_preloaded.empty() ? "" : ":" + also_preloaded);
        m_window_program = testing::start(command_of(
            {BRIX_WINDOW_PROGRAM},
            {m_display, "SDL_AUDIODRIVER=dummy", "TZ=UTC", "LD_PRELOAD=" + preloaded,
             "FAKETIME=2024-03-05 09:05:30", "FAKETIME_DONT_FAKE_MONOTONIC=1", asan_options()}));
    }

    Finished xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), m_xdotool);
        return testing::run(command_of(std::move(arguments), {m_display}), kPatience);
    }

    // The id of a window of that name, once it is shown: while SDL chooses its renderer it
    // opens and destroys unmapped windows of the same name.
    std::string window_id(const std::string& name = "^Kalvorn Inc. Brix$") {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            const Finished found = xdotool({"search", "--onlyvisible", "--name", name});
            if (found.status == 0 && !found.out.empty())
                return found.out.substr(0, found.out.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    // `which` is xwd's choice of what to dump: a window's id, or the whole screen.
    std::optional<WindowPixels> dump(const std::vector<std::string>& which) {
        std::vector<std::string> command{m_xwd, "-silent"};
        command.insert(command.end(), which.begin(), which.end());
        const Finished dumped = testing::run(command_of(command, {m_display}), kPatience);
        if (dumped.status != 0) return std::nullopt;
        return testing::parse_xwd(
            std::span(reinterpret_cast<const std::uint8_t*>(dumped.out.data()), dumped.out.size()));
    }
    std::optional<WindowPixels> dump(const std::string& window) { return dump({"-id", window}); }

    // Dumps until a dump passes the check, or until patience runs out; the last.
    std::optional<WindowPixels> dump_until(const std::vector<std::string>& which,
                                           const Check& check,
                                           std::chrono::milliseconds limit = kPatience) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::optional<WindowPixels> shown;
        do {
            shown = dump(which);
            if (shown && check(*shown)) break;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < until);
        return shown;
    }
    std::optional<WindowPixels> dump_until(const std::string& window, const Check& check,
                                           std::chrono::milliseconds limit = kPatience) {
        return dump_until({"-id", window}, check, limit);
    }

    // Presses Escape until the window passes the check: Escape ends the wait at
    // "APPROVED!" once it has begun, and then empties the desktop's command line.
    std::optional<WindowPixels> escape_until(const std::string& window, const Check& check) {
        std::optional<WindowPixels> shown;
        for (int press = 0; press < 10; ++press) {
            if (xdotool({"key", "Escape"}).status != 0) break;
            shown = dump_until(window, check, 1000ms);
            if (shown && check(*shown)) break;
        }
        return shown;
    }

    // Types the texts, each ended with Return.
    ::testing::AssertionResult type_lines(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            if (xdotool({"type", "--delay", "20", line}).status != 0 ||
                xdotool({"key", "Return"}).status != 0) {
                return ::testing::AssertionFailure() << "xdotool could not type " << line;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // brix-window shown, focused and logged in as the leader with typed keys, at the
    // member desktop's prompt; the last dump of it.
    std::optional<WindowPixels> log_in_as_leader(const std::string& window) {
        if (xdotool({"windowfocus", "--sync", window}).status != 0 ||
            !type_lines({"Vald", "Leader", "vortex"})) {
            return std::nullopt;
        }
        return escape_until(window, [&](const WindowPixels& shown) {
            return shows_with_cursor(shown, m_desktop, kDesktopAtFirstSize, kCursorAtPrompt);
        });
    }

    pid_t m_window_program = -1;
    pid_t m_other_program = -1;
    // The member desktop as the system draws it after the same keys. Its key at
    // "APPROVED!" comes a second into the wait, while the window's clock stands still.
    PixelPicture m_desktop =
        picture_after([](testing::SystemRun& run) { testing::at_member_desktop(run, "\x1b"); },
                      {2024, 3, 5, 9, 5, 29});

    // The picture of the system on a clock standing at that time of 5 March 2024, once it
    // waits for a key after the keys that `script` gives it.
    static PixelPicture picture_after(const std::function<void(testing::SystemRun&)>& script,
                                      const LocalTime& at) {
        testing::SystemRun run(at);
        script(run);
        EXPECT_EQ(run.run(), testing::SystemRun::Outcome::Waiting);
        PixelPicture picture(find_console_font(16).font, find_console_font(8).font);
        picture.update(run.grid());
        return picture;
    }

private:
    std::optional<testing::XServer> m_server;
    std::string m_display;
    std::string m_xdotool;
    std::string m_xwd;
};

TEST_F(WindowOnX, TheLeaderLogsInWithTypedKeysAndSeesTheDesktopAtEveryScale) {
    start_window();
    const std::string window = window_id();
    ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
    std::optional<WindowPixels> shown = log_in_as_leader(window);
    ASSERT_TRUE(shown) << "xwd could not dump the window";
    EXPECT_EQ(shown->width, kFirstWidth);
    EXPECT_EQ(shown->height, kFirstHeight);
    EXPECT_TRUE(shows_with_cursor(*shown, m_desktop, kDesktopAtFirstSize, kCursorAtPrompt));
    EXPECT_TRUE(testing::write_png("window-desktop.png", *shown));

    // Larger: the largest whole scale, with black bars; smaller than the picture: its
    // middle, the extra pixel of an odd leftover on the right and below. From the screen's
    // corner, so that the whole window is on it and in its dumps.
    ASSERT_EQ(xdotool({"windowmove", "--sync", window, "0", "0"}).status, 0);
    struct Size {
        int width;
        int height;
        Placement placement;
    };
    for (const Size& size : {Size{1400, 1000, {2, 60, 20}}, Size{1000, 700, {1, 180, 110}},
                             Size{1923, 1441, {3, 1, 0}}, Size{500, 301, {1, -70, -89}}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        ASSERT_EQ(xdotool({"windowsize", "--sync", window, std::to_string(size.width),
                           std::to_string(size.height)})
                      .status,
                  0);
        const Check placed = [&](const WindowPixels& dumped) {
            return shows_with_cursor(dumped, m_desktop, size.placement, kCursorAtPrompt);
        };
        shown = dump_until(window, placed);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, size.width);
        EXPECT_EQ(shown->height, size.height);
        EXPECT_TRUE(placed(*shown));
    }

    // SIGTERM, which SDL turns into the quit event of a window manager's close, ends the
    // program as the system's end does.
    kill(m_window_program, SIGTERM);
    const std::optional<int> status = testing::wait_for(m_window_program, kPatience);
    ASSERT_TRUE(status) << "brix-window goes on after SIGTERM";
    m_window_program = -1;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Each key read while the program waits has SDL send a wake-up to the window through its
// second connection to the server; here the server takes them all only after the window is
// gone, as a busy one may take the last of them. The end is an end all the same.
TEST_F(WindowOnX, TheProgramEndsCleanlyWhenItsWakeupsReachTheServerAfterTheWindow) {
    const PixelPicture two_letters = picture_after(
        [](testing::SystemRun& run) { run.keys().type("Va"); }, {2024, 3, 5, 9, 5, 30});
    start_window(LATE_WAKEUPS_LIBRARY);
    const std::string window = window_id();
    ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).status, 0);
    ASSERT_EQ(xdotool({"type", "--delay", "20", "Va"}).status, 0);
    // The letters read, with the cursor after them lit or not.
    const Check typed = [&](const WindowPixels& dumped) {
        const ::testing::AssertionResult dark =
            shows_picture(dumped, two_letters, kLoginAtFirstSize);
        if (dark) return dark;
        return shows_picture(dumped, two_letters, kLoginAtFirstSize, kCursorAfterTwoLetters);
    };
    const std::optional<WindowPixels> shown = dump_until(window, typed);
    ASSERT_TRUE(shown && typed(*shown));

    kill(m_window_program, SIGTERM);
    const std::optional<int> status = testing::wait_for(m_window_program, kPatience);
    ASSERT_TRUE(status) << "brix-window goes on after SIGTERM";
    m_window_program = -1;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Halfway through the name the focus goes to another window and comes back: what is typed
// there is that window's, the line keeps its letters, the cursor blinks on after them while
// the program waits, and the rest of the line finishes the name.
TEST_F(WindowOnX, ALineKeepsItsLettersAndItsCursorAcrossALossOfFocus) {
    const std::optional<std::filesystem::path> xlogo = find_program("xlogo");
    ASSERT_TRUE(xlogo) << "xlogo is not installed (Debian's x11-apps)";
    const PixelPicture two_letters = picture_after(
        [](testing::SystemRun& run) { run.keys().type("Va"); }, {2024, 3, 5, 9, 5, 30});

    start_window();
    const std::string window = window_id();
    ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).status, 0);
    ASSERT_EQ(xdotool({"type", "--delay", "20", "Va"}).status, 0);
    start_other({xlogo->string()});
    const std::string other = window_id("^xlogo$");
    ASSERT_FALSE(other.empty()) << "xlogo shows no window";
    ASSERT_EQ(xdotool({"windowfocus", "--sync", other}).status, 0);
    ASSERT_EQ(xdotool({"type", "--delay", "20", "XY"}).status, 0);
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).status, 0);

    bool lit = false;
    bool dark = false;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!(lit && dark) && std::chrono::steady_clock::now() < until) {
        const std::optional<WindowPixels> shown = dump(window);
        ASSERT_TRUE(shown) << "xwd could not dump the window";
        lit = lit || shows_picture(*shown, two_letters, kLoginAtFirstSize, kCursorAfterTwoLetters);
        dark = dark || shows_picture(*shown, two_letters, kLoginAtFirstSize);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(lit) << "the cursor after the two letters never showed";
    EXPECT_TRUE(dark) << "the cursor never blinked";

    ASSERT_EQ(xdotool({"type", "--delay", "20", "ld"}).status, 0);
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    ASSERT_TRUE(type_lines({"Leader", "vortex"}));
    const std::optional<WindowPixels> shown = escape_until(window, [&](const WindowPixels& dumped) {
        return shows_with_cursor(dumped, m_desktop, kDesktopAtFirstSize, kCursorAtPrompt);
    });
    ASSERT_TRUE(shown) << "xwd could not dump the window";
    EXPECT_TRUE(shows_with_cursor(*shown, m_desktop, kDesktopAtFirstSize, kCursorAtPrompt));
}

// Each of the window's keys switches it to the whole screen, the desktop fitted there by the
// rule of any size, and back to the size it had. A letter stands on the command line
// meanwhile: an Alt+Enter that reached Brix as Enter would run it, and the unmatched line
// would end at the login.
TEST_F(WindowOnX, F11AndAltEnterSwitchTheWindowToTheWholeScreenAndBack) {
    ASSERT_TRUE(start_window_manager());
    const PixelPicture letter_at_prompt =
        picture_after([](testing::SystemRun& run) { testing::at_member_desktop(run, "\x1bq"); },
                      {2024, 3, 5, 9, 5, 29});
    start_window();
    const std::string window = window_id();
    ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
    ASSERT_TRUE(log_in_as_leader(window)) << "xwd could not dump the window";
    ASSERT_EQ(xdotool({"type", "q"}).status, 0);
    const Check at_its_size = [&](const WindowPixels& dumped) {
        return shows_with_cursor(dumped, letter_at_prompt, kDesktopAtFirstSize,
                                 kCursorAfterALetterAtPrompt);
    };
    std::optional<WindowPixels> shown = dump_until(window, at_its_size);
    ASSERT_TRUE(shown && at_its_size(*shown));

    const Check on_the_screen = [&](const WindowPixels& dumped) {
        return shows_with_cursor(dumped, letter_at_prompt, kDesktopOnTheScreen,
                                 kCursorAfterALetterAtPrompt);
    };
    // The screen as a whole, whatever covers it, is to show nothing but the desktop.
    const std::vector<std::string> whole_screen{"-root"};
    for (const char* key : {"F11", "alt+Return"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(xdotool({"key", key}).status, 0);
        shown = dump_until(whole_screen, on_the_screen);
        ASSERT_TRUE(shown) << "xwd could not dump the screen";
        EXPECT_TRUE(on_the_screen(*shown));

        ASSERT_EQ(xdotool({"key", key}).status, 0);
        shown = dump_until(window, at_its_size);
        ASSERT_TRUE(shown) << "xwd could not dump the window";
        EXPECT_EQ(shown->width, kFirstWidth);
        EXPECT_EQ(shown->height, kFirstHeight);
        EXPECT_TRUE(at_its_size(*shown));
    }

    // Held down past the server's delay, so that it repeats, F11 switches once: the screen
    // stays covered while the key is held.
    ASSERT_EQ(xdotool({"keydown", "F11"}).status, 0);
    shown = dump_until(whole_screen, on_the_screen);
    ASSERT_TRUE(shown && on_the_screen(*shown));
    const auto released_at = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < released_at) {
        shown = dump(whole_screen);
        ASSERT_TRUE(shown && on_the_screen(*shown)) << "the held key switched again";
    }
    ASSERT_EQ(xdotool({"keyup", "F11"}).status, 0);
}

// After the check, with the desktop waiting for a key: the typed password is nowhere in
// the program's memory (SDL's text events, the keys queued, the line read, the hashing's
// buffers). Its first letter is left out of the search: a moved-from short string keeps
// every character but its first.
TEST_F(WindowOnX, AfterTheCheckTheTypedPasswordIsNotInTheProgramsMemory) {
    start_window();
    const std::string window = window_id();
    ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
    const std::optional<WindowPixels> shown = log_in_as_leader(window);
    ASSERT_TRUE(shown) << "xwd could not dump the window";
    ASSERT_TRUE(shows_with_cursor(*shown, m_desktop, kDesktopAtFirstSize, kCursorAtPrompt));

    bool readable = true;
    const std::string where = testing::where_in_memory(m_window_program, "ortex", readable);
    if (!readable) GTEST_SKIP() << "this test may not read another process's memory";
    EXPECT_EQ(where, "") << "the password is still in memory";
    // The search finds what is there: the clock's setting, in the environment.
    EXPECT_NE(testing::where_in_memory(m_window_program, "2024-03-05 09:05:30", readable), "");
}

// A cell's middle in a window, the picture placed there as written down: the login's 80x25
// cells or the desktop's 80x30, each 8x16 pixels.
struct CellPoint {
    int x;
    int y;
};
CellPoint middle_of(Placement placement, int row, int col) {
    return {placement.x + ((col - 1) * 8 + 4) * placement.scale,
            placement.y + ((row - 1) * 16 + 8) * placement.scale};
}

// The guest's name typed, the rest by clicks on the labels alone at three sizes of the
// window, each letterboxed: through the greeting and the notice to the desktop, the
// Applications icon's label, the Clock's, its message back to the desktop, File, Exit and
// the Y of "(Y or N)", which ends the program.
TEST_F(WindowOnX, AGuestGoesToTheClockAndBackAndExitsByClicksAlone) {
    struct Size {
        int width;
        int height;
        Placement login;
        Placement desktop;
    };
    // Whole-scale colours of the blocks that tell the screens apart, as shown.
    constexpr std::uint32_t kCyan = 0x00AAAA;
    constexpr std::uint32_t kGreen = 0x00AA00;
    constexpr std::uint32_t kDarkGrey = 0x555555;
    constexpr std::uint32_t kLightGrey = 0xAAAAAA;
    for (const Size& size :
         {Size{1280, 960, {2, 0, 80}, {2, 0, 0}}, Size{1000, 700, {1, 180, 150}, {1, 180, 110}},
          Size{1923, 1441, {3, 1, 120}, {3, 1, 0}}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        start_window();
        const std::string window = window_id();
        ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
        ASSERT_EQ(xdotool({"windowmove", "--sync", window, "0", "0"}).status, 0);
        ASSERT_EQ(xdotool({"windowsize", "--sync", window, std::to_string(size.width),
                           std::to_string(size.height)})
                      .status,
                  0);
        ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).status, 0);
        ASSERT_TRUE(type_lines({"guest"}));

        const auto shows = [&](int row, int col, std::uint32_t rgb) {
            return Check([=](const WindowPixels& dumped) {
                const CellPoint at = middle_of(size.desktop, row, col);
                const bool inside = at.x < dumped.width && at.y < dumped.height;
                if (inside && (dumped.at(at.x, at.y) & 0xFFFFFF) == rgb) {
                    return ::testing::AssertionSuccess();
                }
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << col << " is not " << std::hex << rgb;
            });
        };
        const auto click = [&](Placement placement, int row, int col) {
            const CellPoint at = middle_of(placement, row, col);
            return xdotool({"mousemove", "--window", window, std::to_string(at.x),
                            std::to_string(at.y), "click", "1"})
                       .status == 0;
        };
        // The greeting and the notice each wait for a press, anywhere on the picture.
        const Check cyan_title = shows(1, 1, kCyan);
        const Check grey_area = shows(28, 1, kLightGrey);
        const Check at_desktop = [&](const WindowPixels& dumped) {
            if (!cyan_title(dumped)) return cyan_title(dumped);
            return grey_area(dumped);
        };
        std::optional<WindowPixels> shown;
        for (int tries = 0; tries < 10 && !(shown && at_desktop(*shown)); ++tries) {
            ASSERT_TRUE(click(size.login, 13, 41));
            shown = dump_until(window, at_desktop, 1000ms);
        }
        ASSERT_TRUE(shown && at_desktop(*shown)) << "no desktop after the clicks";

        const struct Step {
            int row;
            int col;
            Check brings_up;
        } steps[] = {
            {19, 48, shows(9, 16, kGreen)},     // Applications: its window's title bar
            {16, 34, shows(3, 19, kGreen)},     // Clock: the Clock's title bar
            {9, 52, shows(9, 16, kLightGrey)},  // its message: a fresh desktop
            {2, 2, shows(4, 4, kDarkGrey)},     // File: the menu
            {7, 8, shows(14, 16, kDarkGrey)},   // Exit: the box
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << "row " << step.row << ", column " << step.col);
            ASSERT_TRUE(click(size.desktop, step.row, step.col));
            shown = dump_until(window, step.brings_up);
            ASSERT_TRUE(shown && step.brings_up(*shown));
        }
        ASSERT_TRUE(click(size.desktop, 16, 29));
        const std::optional<int> status = testing::wait_for(m_window_program, kPatience);
        ASSERT_TRUE(status) << "brix-window goes on after the Y";
        m_window_program = -1;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
}

}  // namespace
}  // namespace brix
