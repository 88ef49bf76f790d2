#include "window/window_frontend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "crypt_check/crypt_password_check.h"
#include "pixels/console_font.h"
#include "support/picture.h"
#include "system/system.h"
#include "window/window_clock.h"
#include "window/window_picture.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::Placement;
using testing::shows_picture;
using testing::shows_with_cursor;
using testing::text_at;

// The window opens at 640x480 on the offscreen driver's screen: there the start mode's
// 640x400 has bars of 40 above and below, mode 12 fills it, and mode 13 is twice its size.
constexpr int kFirstWidth = 640;
constexpr int kFirstHeight = 480;
constexpr Placement kStartModePlaced{1, 0, 40};
constexpr Placement kMode12Placed{1, 0, 0};
constexpr Placement kMode13Placed{2, 0, 40};

// The cursor at the login's name field and at the desktop's prompt, in the picture's pixels.
constexpr PixelRect kCursorAtName{312, 110, 8, 2};
constexpr PixelRect kCursorAtPrompt{616, 30, 8, 2};

// The window's time for a test: it stands still until the test moves it on, or until the
// window waits with no event to take, which takes it at once to the end of the wait. It
// keeps each end it was taken to.
class TestClock final : public WindowClock {
public:
    Micros now() override { return m_now; }
    bool wait_for_event(SDL_Event& event, Micros wake) override {
        if (SDL_PollEvent(&event) == 1) return true;
        if (wake == kNoDeadline) return SDL_WaitEvent(&event) == 1;
        if (wake > m_now) {
            m_now = wake;
            m_wakes.push_back(wake);
        }
        return false;
    }
    void move_to(Micros time) { m_now = time; }
    const std::vector<Micros>& wakes() const { return m_wakes; }
    void forget_wakes() { m_wakes.clear(); }

private:
    Micros m_now{1'000'000};
    std::vector<Micros> m_wakes;
};

// The real front end on SDL's offscreen video driver, which needs no display, and without
// sound; with the installed console fonts, loaded once for every test.
class WindowTest : public ::testing::Test {
protected:
    TestClock clock;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        s_tall = new ConsoleFont(find_console_font(16));
        s_short = new ConsoleFont(find_console_font(8));
    }
    static void TearDownTestSuite() {
        delete s_tall;
        delete s_short;
    }

    static const PsfFont& tall() { return s_tall->font; }
    static const PsfFont& short_cells() { return s_short->font; }

    // The picture that the window is to show for a grid.
    static PixelPicture picture_of(const Grid& grid) {
        PixelPicture picture(tall(), short_cells());
        picture.update(grid);
        return picture;
    }

private:
    static inline ConsoleFont* s_tall = nullptr;
    static inline ConsoleFont* s_short = nullptr;
};

void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A key as X11 and the other video drivers send it: the key-down event, and for a key
// that types a character the text event right behind it.
void press(SDL_Keycode key, std::uint16_t mod = KMOD_NONE, std::string_view text = {}) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = key;
    down.key.keysym.mod = mod;
    push(down);
    if (text.empty()) return;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::memcpy(typed.text.text, text.data(), text.size());
    push(typed);
}

void type(std::string_view line) {
    for (const char c : line) {
        if (c == '\n') {
            press(SDLK_RETURN);
        } else {
            press(static_cast<SDL_Keycode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c),
                  c >= 'A' && c <= 'Z' ? KMOD_LSHIFT : KMOD_NONE, std::string_view(&c, 1));
        }
    }
}

void close_window() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
}

// The real system on the window: whenever the system has waited a while for a key that
// has not come, it is the user's turn, who looks at the window and presses the next keys.
// After the last turn the user closes the window.
class UserAtTheWindow final : public Frontend {
public:
    using Turn = std::function<void(const Grid&)>;
    static constexpr Micros kPatience{50'000};

    UserAtTheWindow(WindowFrontend& window, std::vector<Turn> turns)
        : m_window(window), m_turns(std::move(turns)) {}

    Micros monotonic_now() override { return m_window.monotonic_now(); }
    LocalTime local_time() override { return m_window.local_time(); }
    std::size_t turns_taken() const { return m_taken; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        m_grid = &grid;
        m_window.present(grid, changes, cursor);
    }
    Input read_key(Micros deadline) override {
        if (deadline != kNoDeadline) return m_window.next_key(deadline);
        for (;;) {
            const Input input = m_window.next_key(m_window.monotonic_now() + kPatience);
            if (input.kind != Input::Kind::Timeout) return input;
            if (m_taken == m_turns.size()) {
                close_window();
            } else {
                m_turns[m_taken++](*m_grid);
            }
        }
    }
    Input pause(Micros deadline) override { return m_window.pass_time(deadline); }
    void sound(int hertz, Micros duration) override { m_window.start_tone(hertz, duration); }
    void close() noexcept override { m_window.end(); }

private:
    WindowFrontend& m_window;
    std::vector<Turn> m_turns;
    std::size_t m_taken = 0;
    const Grid* m_grid = nullptr;
};

TEST_F(WindowTest, ShowsTheLoginTheDesktopAndTheFortyColumnsPixelForPixel) {
    WindowFrontend window(tall(), short_cells(), clock);
    const auto look = [&] {
        WindowPixels shown = window.read_back();
        EXPECT_EQ(shown.width, kFirstWidth);
        EXPECT_EQ(shown.height, kFirstHeight);
        return shown;
    };
    UserAtTheWindow user(
        window, {
                    [&](const Grid& grid) {
                        EXPECT_EQ(text_at(grid, 7, 26, 10), "User Name:");
                        EXPECT_TRUE(shows_with_cursor(look(), picture_of(grid), kStartModePlaced,
                                                      kCursorAtName));
                        type("Vald\nLeader\nvortex\n");
                    },
                    // At "APPROVED!": a key that leaves the desktop's prompt empty.
                    [&](const Grid&) { press(SDLK_ESCAPE); },
                    [&](const Grid& grid) {
                        EXPECT_EQ(text_at(grid, 13, 3, 10), "Top secret");
                        EXPECT_TRUE(shows_with_cursor(look(), picture_of(grid), kMode12Placed,
                                                      kCursorAtPrompt));
                        type("i");
                    },
                    // Only the cells of the echo have changed, and the cursor is after it.
                    [&](const Grid& grid) {
                        EXPECT_EQ(text_at(grid, 2, 78, 1), "i");
                        EXPECT_TRUE(shows_with_cursor(look(), picture_of(grid), kMode12Placed,
                                                      {624, 30, 8, 2}));
                        // Options, then Config, Video config, VGA graphics.
                        type("\nf\nv\nv\n");
                    },
                    // The desktop has ended; the login's guest notice waits in mode 13, for
                    // a key and not a line: no cursor.
                    [&](const Grid& grid) {
                        EXPECT_EQ(grid.mode(), Mode::Vga13);
                        EXPECT_TRUE(shows_picture(look(), picture_of(grid), kMode13Placed));
                    },
                });
    Console console(user);
    const CryptPasswordCheck password_check;
    run_system(console, password_check);
    EXPECT_EQ(user.turns_taken(), 5U);
    EXPECT_TRUE(user.ended()) << "the closed window ends the system";
}

// Whether the cursor is to be lit this long after it moved: the first half of each 1.07 s
// lit, the second dark; from 10.7 s on, when the blink has stopped, lit.
bool lit_after(Micros since_move) {
    constexpr Micros kHalf{535'000};
    constexpr Micros kStopped{10'700'000};
    return since_move >= kStopped || (since_move / kHalf) % 2 == 0;
}

// Every turn of the blink from `moved` on, as the window is to wake for it.
std::vector<Micros> blink_turns(Micros moved) {
    std::vector<Micros> turns;
    for (int half = 1; half <= 20; ++half) turns.push_back(moved + half * Micros{535'000});
    return turns;
}

TEST_F(WindowTest, TheCursorBlinksOverItsCellWhileALineIsReadAndGoesWithIt) {
    WindowFrontend window(tall(), short_cells(), clock);
    // A green row under the prompt, so that the cursor shows over lit pixels and dark ones.
    Grid grid(Mode::Vga12);
    for (int col = 70; col <= 80; col += 2) grid.set(2, col, Cell{kFullBlock, 2});
    const PixelPicture picture = picture_of(grid);

    window.present(grid, GridChanges::everything(), Position{2, 78});
    const Micros moved = clock.now();
    // Either side of the first turns, of the last and after it.
    for (const Micros since : {0us, 534'999us, 535'000us, 1'069'999us, 1'070'000us, 1'604'999us,
                               1'605'000us, 10'699'999us, 10'700'000us, 60'000'000us}) {
        clock.move_to(moved + since);
        const bool lit = lit_after(since);
        EXPECT_TRUE(shows_picture(window.read_back(), picture, kMode12Placed,
                                  lit ? std::optional(kCursorAtPrompt) : std::nullopt))
            << since.count() << " us after the move";
    }

    // Moved on, it is lit at once at its new cell, and dark half a period later.
    window.present(grid, GridChanges::everything(), Position{2, 79});
    EXPECT_TRUE(
        shows_picture(window.read_back(), picture, kMode12Placed, PixelRect{624, 30, 8, 2}));
    clock.move_to(clock.now() + 535'000us);
    EXPECT_TRUE(shows_picture(window.read_back(), picture, kMode12Placed));

    // Once the line is read there is none, through a whole blink.
    window.present(grid, GridChanges::everything(), std::nullopt);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(shows_picture(window.read_back(), picture, kMode12Placed)) << "look " << i;
        clock.move_to(clock.now() + 250'000us);
    }
}

TEST_F(WindowTest, AWaitForAKeyWakesAtEachTurnOfTheBlinkAndAtNothingElse) {
    WindowFrontend window(tall(), short_cells(), clock);
    const Grid grid(Mode::Vga12);
    const PixelPicture picture = picture_of(grid);

    window.present(grid, GridChanges::everything(), Position{2, 78});
    const Micros moved = clock.now();
    EXPECT_EQ(window.next_key(moved + 11s).kind, Input::Kind::Timeout);
    std::vector<Micros> expected = blink_turns(moved);
    expected.push_back(moved + 11s);
    EXPECT_EQ(clock.wakes(), expected);
    // It stopped lit, and stays so.
    EXPECT_TRUE(shows_picture(window.read_back(), picture, kMode12Placed, kCursorAtPrompt));

    // Moved a while later (the window shows at most a picture a frame), it blinks again from
    // its new place.
    clock.move_to(clock.now() + 1s);
    window.present(grid, GridChanges::everything(), Position{2, 79});
    const Micros moved_again = clock.now();
    clock.forget_wakes();
    EXPECT_EQ(window.next_key(moved_again + 1s).kind, Input::Kind::Timeout);
    EXPECT_EQ(clock.wakes(), (std::vector<Micros>{moved_again + 535ms, moved_again + 1s}));
    EXPECT_TRUE(shows_picture(window.read_back(), picture, kMode12Placed));

    // Without a cursor a wait wakes only at its end.
    clock.move_to(clock.now() + 1s);
    window.present(grid, GridChanges::everything(), std::nullopt);
    clock.forget_wakes();
    EXPECT_EQ(window.next_key(clock.now() + 5s).kind, Input::Kind::Timeout);
    EXPECT_EQ(clock.wakes().size(), 1U);
}

TEST_F(WindowTest, DeliversAKeyOnceThoughItBringsAKeyDownAndAText) {
    WindowFrontend window(tall(), short_cells(), clock);
    press('1', KMOD_LALT, "1");
    press(SDLK_KP_1, KMOD_LALT | KMOD_NUM, "1");
    press('c', KMOD_LCTRL);
    press('q', KMOD_RALT, "@");  // AltGr
    press('a', KMOD_NONE, "a");
    press(SDLK_RETURN);
    const std::vector<Key> expected = {keys::kCtrlA,        keys::kCtrlA,        keys::kCtrlC,
                                       Key::character('@'), Key::character('a'), keys::kEnter};
    std::vector<Key> got;
    for (Input input = window.next_key(Micros{0}); input.kind == Input::Kind::Key;
         input = window.next_key(Micros{0})) {
        got.push_back(input.key);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheInputForGood) {
    WindowFrontend window(tall(), short_cells(), clock);
    close_window();
    press('a', KMOD_NONE, "a");
    EXPECT_EQ(window.next_key(kNoDeadline).kind, Input::Kind::Closed);
    EXPECT_EQ(window.next_key(Micros{0}).kind, Input::Kind::Closed);
}

}  // namespace
}  // namespace brix
