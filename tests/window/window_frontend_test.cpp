#include "window/window_frontend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "pixels/console_font.h"
#include "session/crypt_password_check.h"
#include "session/system.h"
#include "support/picture.h"
#include "window/window_picture.h"

namespace brix {
namespace {

using testing::shows_picture;
using testing::text_at;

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
    void show(const Grid& grid, std::optional<Position> cursor) override {
        m_grid = &grid;
        m_window.present(grid, cursor);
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
    const auto expect_shown = [&](const Grid& grid) {
        EXPECT_TRUE(shows_picture(window.read_back(), picture_of(grid)));
    };
    UserAtTheWindow user(window,
                         {
                             [&](const Grid& grid) {
                                 EXPECT_EQ(text_at(grid, 7, 26, 10), "User Name:");
                                 expect_shown(grid);
                                 type("Vald\nLeader\nvortex\n");
                             },
                             // At "APPROVED!": a key that leaves the desktop's prompt empty.
                             [&](const Grid&) { press(SDLK_ESCAPE); },
                             [&](const Grid& grid) {
                                 EXPECT_EQ(text_at(grid, 13, 3, 10), "Top secret");
                                 expect_shown(grid);
                                 type("i");
                             },
                             // Only the cells of the echo have changed.
                             [&](const Grid& grid) {
                                 EXPECT_EQ(text_at(grid, 2, 78, 1), "i");
                                 expect_shown(grid);
                                 // Options, then Config, Video config, VGA graphics.
                                 type("\nf\nv\nv\n");
                             },
                             // The desktop has ended; the login's guest notice waits in mode 13.
                             [&](const Grid& grid) {
                                 EXPECT_EQ(grid.mode(), Mode::Vga13);
                                 expect_shown(grid);
                             },
                         });
    Console console(user);
    const CryptPasswordCheck password_check;
    run_system(console, password_check);
    EXPECT_EQ(user.turns_taken(), 5U);
    EXPECT_TRUE(user.ended()) << "the closed window ends the system";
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
