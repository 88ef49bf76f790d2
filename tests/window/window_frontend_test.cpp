#include "window/window_frontend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "pixels/console_font.h"
#include "session/crypt_password_check.h"
#include "session/system.h"
#include "support/picture.h"
#include "window/window_picture.h"

namespace brix {
namespace {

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

// The real front end on SDL's offscreen video driver, which needs no display, and without
// sound; with the installed console fonts, loaded once for every test.
class WindowTest : public ::testing::Test {
protected:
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
    void sound(int hertz, Micros duration) override { m_window.start_tone(hertz, duration); }
    void close() noexcept override { m_window.end(); }

private:
    WindowFrontend& m_window;
    std::vector<Turn> m_turns;
    std::size_t m_taken = 0;
    const Grid* m_grid = nullptr;
};

TEST_F(WindowTest, ShowsTheLoginTheDesktopAndTheFortyColumnsPixelForPixel) {
    WindowFrontend window(tall(), short_cells());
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

// Presents and looks at the window with the clock read around each: how long after the
// cursor's move a look was is known to lie between two bounds.
class CursorWatch {
public:
    struct Look {
        WindowPixels shown;
        // Whether the cursor was lit, when the bounds lie in one half of a blink: the
        // first half of each 1.07 s from the move lit, the second dark; from 10.7 s on,
        // when the blink has stopped, lit.
        std::optional<bool> lit;
    };

    explicit CursorWatch(WindowFrontend& window) : m_window(window) {}

    // The grid's rows, every one of them, may hold anything new.
    void present(const Grid& grid, std::optional<Position> cursor) {
        m_before = m_window.monotonic_now();
        m_window.present(grid, GridChanges::everything(), cursor);
        m_after = m_window.monotonic_now();
    }
    Look look() {
        const Micros from = m_window.monotonic_now();
        Look look{m_window.read_back(), std::nullopt};
        const Micros to = m_window.monotonic_now();
        constexpr Micros kHalf{535'000};
        constexpr Micros kStopped{10'700'000};
        const auto first_half = (from - m_after) / kHalf;
        if (from - m_after >= kStopped) {
            look.lit = true;
        } else if (first_half == (to - m_before) / kHalf) {
            look.lit = first_half % 2 == 0;
        }
        return look;
    }

private:
    WindowFrontend& m_window;
    Micros m_before{0};
    Micros m_after{0};
};

TEST_F(WindowTest, TheCursorBlinksOverItsCellWhileALineIsReadAndGoesWithIt) {
    WindowFrontend window(tall(), short_cells());
    CursorWatch watch(window);
    // A green row under the prompt, so that the cursor shows over lit pixels and dark ones.
    Grid grid(Mode::Vga12);
    for (int col = 70; col <= 80; col += 2) grid.set(2, col, Cell{kFullBlock, 2});
    const PixelPicture picture = picture_of(grid);

    watch.present(grid, Position{2, 78});
    int lit = 0;
    int dark = 0;
    // Looks over more than a whole blink.
    for (int i = 0; i < 14; ++i) {
        const CursorWatch::Look look = watch.look();
        if (look.lit) {
            ++(*look.lit ? lit : dark);
            EXPECT_TRUE(shows_picture(look.shown, picture, kMode12Placed,
                                      *look.lit ? std::optional(kCursorAtPrompt) : std::nullopt))
                << "look " << i;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0);

    // Moved on, it is lit at once at its new cell.
    watch.present(grid, Position{2, 79});
    const CursorWatch::Look moved = watch.look();
    ASSERT_TRUE(moved.lit.has_value());
    EXPECT_TRUE(*moved.lit);
    EXPECT_TRUE(shows_picture(moved.shown, picture, kMode12Placed, PixelRect{624, 30, 8, 2}));

    // Once the line is read there is none, through a whole blink.
    watch.present(grid, std::nullopt);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(shows_picture(watch.look().shown, picture, kMode12Placed)) << "look " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

TEST_F(WindowTest, TheCursorStopsBlinkingLitAndBlinksAgainOnceMoved) {
    WindowFrontend window(tall(), short_cells());
    CursorWatch watch(window);
    const Grid grid(Mode::Vga12);
    const PixelPicture picture = picture_of(grid);

    watch.present(grid, Position{2, 78});
    // The wait for a key goes through every turn of the blink, and past its last.
    EXPECT_EQ(window.next_key(window.monotonic_now() + Micros{11'000'000}).kind,
              Input::Kind::Timeout);
    // Lit through more than a whole period after that.
    for (int i = 0; i < 7; ++i) {
        const CursorWatch::Look look = watch.look();
        ASSERT_EQ(look.lit, std::optional(true)) << "look " << i;
        EXPECT_TRUE(shows_picture(look.shown, picture, kMode12Placed, kCursorAtPrompt))
            << "look " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // Moved, it blinks again: dark within its first period.
    watch.present(grid, Position{2, 79});
    bool dark = false;
    for (int i = 0; i < 12 && !dark; ++i) {
        const CursorWatch::Look look = watch.look();
        dark = look.lit == std::optional(false);
        if (dark) {
            EXPECT_TRUE(shows_picture(look.shown, picture, kMode12Placed));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(dark) << "the moved cursor never went dark";
}

TEST_F(WindowTest, DeliversAKeyOnceThoughItBringsAKeyDownAndAText) {
    WindowFrontend window(tall(), short_cells());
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
    WindowFrontend window(tall(), short_cells());
    close_window();
    press('a', KMOD_NONE, "a");
    EXPECT_EQ(window.next_key(kNoDeadline).kind, Input::Kind::Closed);
    EXPECT_EQ(window.next_key(Micros{0}).kind, Input::Kind::Closed);
}

}  // namespace
}  // namespace brix
