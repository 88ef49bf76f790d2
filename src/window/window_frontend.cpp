#include "window/window_frontend.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "pixel_picture/letterbox.h"
#include "pixel_picture/text_cursor.h"
#include "program/clocks.h"
#include "sdl_audio/sdl_audio_sink.h"
#include "window/sdl_keys.h"
#include "window/x11_late_wakeups.h"

namespace brix {
namespace {

constexpr const char* kTitle = "Kalvorn Inc. Brix";
constexpr int kDefaultRefreshHertz = 60;
// The window opens at the largest whole scale of the mode 12 picture that leaves this
// much of the screen's usable area around it.
constexpr double kScreenShareAtStart = 0.9;

[[noreturn]] void fail(const char* what) {
    throw WindowError(std::string(what) + ": " + SDL_GetError());
}

int start_scale(int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int by_width = static_cast<int>(usable.w * kScreenShareAtStart) / width;
    const int by_height = static_cast<int>(usable.h * kScreenShareAtStart) / height;
    return std::max(1, std::min(by_width, by_height));
}

Micros frame_period(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int hertz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : kDefaultRefreshHertz;
    return Micros{1'000'000 / hertz};
}

// Where the video driver keeps the window's framebuffer in memory of its own (X11's shared
// memory, the offscreen driver's), the program draws into it and hands the screen only what
// changed. SDL would otherwise put it in a texture of an OpenGL renderer and draw all of it
// at every present: on a display without a graphics card that is a software rasteriser that
// wakes a thread for every core. Given before the window's first surface is asked for, which
// is when SDL reads it; a setting in the environment still decides.
void draw_in_memory_where_the_driver_can() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return;
    const std::string_view name = driver;
    if (name == "x11" || name == "offscreen") {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
}

// Full screen on the desktop's own resolution, so that no mode is changed: the framebuffer
// takes the screen's size and the picture is fitted to it as to any size of the window. A
// switch that the system refuses leaves the window as it was.
void toggle_full_screen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

WindowFrontend::VideoSubsystem::VideoSubsystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail("no display to open the window on (X11, Wayland or KMS/DRM)");
}

WindowFrontend::WindowFrontend(const PsfFont& tall_font, const PsfFont& short_font,
                               WindowClock& clock)
    : m_clock(clock),
      m_picture(tall_font, short_font, argb8888_palette()),
      m_tones(std::make_unique<SdlAudioSink>()) {
    // Before SDL's video starts, which keeps the X error handler that it finds.
    let_late_wakeups_pass();
    m_video.emplace();
    constexpr ModeGeometry kDesktop = geometry_of(Mode::Vga12);
    const int scale = start_scale(kDesktop.width(), kDesktop.height());
    m_window.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kDesktop.width() * scale, kDesktop.height() * scale,
                                    SDL_WINDOW_RESIZABLE));
    if (!m_window) fail("cannot open a window");
    draw_in_memory_where_the_driver_can();
    m_surface.emplace(m_window.get());
    // Asked for now, so that a window that cannot be drawn in fails at the start.
    if (SDL_GetWindowSurface(m_window.get()) == nullptr) fail("cannot draw in the window");
    m_frame = frame_period(m_window.get());
    // Without a hand of the system's the pointer stays the arrow; presses work all the same.
    m_hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    SDL_StartTextInput();
}

void WindowFrontend::show(const Grid& grid, const GridChanges& grid_changes,
                          std::optional<Position> cursor) {
    if (cursor != m_cursor) {
        m_cursor = cursor;
        m_cursor_moved_at = monotonic_now();
        m_blink_edge = blink_edge_after(m_cursor_moved_at);
        m_picture_waiting = true;
    }
    const PictureChanges& changes = m_picture.update(grid, grid_changes);
    if (!changes.resized && changes.rects.empty() && m_has_picture) return;
    m_has_picture = true;
    m_surface->changed(changes);
    m_picture_waiting = true;
}

std::optional<PixelRect> WindowFrontend::lit_cursor(Micros now) const {
    if (!m_cursor || !cursor_lit(now - m_cursor_moved_at)) return std::nullopt;
    return cursor_rect(m_picture.geometry(), *m_cursor);
}

std::optional<Micros> WindowFrontend::blink_edge_after(Micros now) const {
    if (!m_cursor) return std::nullopt;
    const std::optional<Micros> edge = next_cursor_edge(now - m_cursor_moved_at);
    if (!edge) return std::nullopt;
    return m_cursor_moved_at + *edge;
}

void WindowFrontend::render(Micros now) {
    m_surface->present(m_picture, lit_cursor(now));
    m_picture_waiting = false;
    m_next_frame = now + m_frame;
    picture_shown();
}

WindowPixels WindowFrontend::read_back() {
    if (m_has_picture) render(monotonic_now());
    return m_surface->read_back();
}

Input WindowFrontend::wait_until(Micros deadline, bool take_key) {
    // The targets change as a read begins, also under a pointer that stands still.
    update_pointer();
    for (;;) {
        if (take_key) {
            if (const std::optional<Input> input = m_inputs.take()) return *input;
        }
        if (m_closed) return Input::closed();
        const Micros now = monotonic_now();
        if (m_blink_edge && now >= *m_blink_edge) {
            m_picture_waiting = true;
            m_blink_edge = blink_edge_after(now);
        }
        if (m_picture_waiting && now >= m_next_frame) render(now);
        Micros wake = m_picture_waiting ? std::min(deadline, m_next_frame) : deadline;
        if (m_blink_edge) wake = std::min(wake, *m_blink_edge);
        SDL_Event event;
        if (m_clock.wait_for_event(event, wake)) {
            handle(event);
        } else if (monotonic_now() >= deadline) {
            return Input::timeout();
        }
    }
}

void WindowFrontend::handle(SDL_Event& event) {
    const bool own_text = event.type == SDL_TEXTINPUT && m_drop_next_text;
    m_drop_next_text = false;
    switch (event.type) {
        case SDL_QUIT: m_closed = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_surface->invalidate();
                m_picture_waiting = m_has_picture;
            }
            break;
        case SDL_KEYDOWN: {
            const KeyDown press = key_down_input(event.key.keysym.sym, event.key.keysym.mod);
            // A held key switches once, not at every repeat. The new size comes as a size
            // change, which draws all of the picture again.
            if (press.toggles_full_screen && event.key.repeat == 0) {
                toggle_full_screen(m_window.get());
            }
            if (press.input) m_inputs.push(*press.input);
            m_drop_next_text = press.takes_its_text;
            break;
        }
        case SDL_MOUSEMOTION:
            m_pointer_cell = cell_at(event.motion.x, event.motion.y);
            update_pointer();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A finger's press comes as a finger's event too: SDL's mouse copy is dropped.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                press_at_pixel(event.button.x, event.button.y);
            }
            break;
        case SDL_FINGERDOWN: {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(m_window.get(), &width, &height);
            press_at_pixel(static_cast<int>(event.tfinger.x * static_cast<float>(width)),
                           static_cast<int>(event.tfinger.y * static_cast<float>(height)));
            break;
        }
        case SDL_TEXTINPUT:
            if (!own_text) text_input(event.text.text, m_inputs);
            // What was typed may be part of a password.
            SDL_memset(event.text.text, 0, sizeof event.text.text);
            break;
        default: break;
    }
}

std::optional<Position> WindowFrontend::cell_at(int x, int y) const {
    // The framebuffer, which the letterbox is in, may have more pixels than the window has
    // points for the mouse.
    const SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window.get(), &width, &height);
    if (surface == nullptr || width <= 0 || height <= 0 || !m_has_picture) return std::nullopt;
    const Letterbox box =
        fit_whole_scale(surface->w, surface->h, m_picture.width(), m_picture.height());
    return box.cell_at(x * surface->w / width, y * surface->h / height, m_picture.geometry());
}

void WindowFrontend::press_at_pixel(int x, int y) {
    if (const std::optional<Position> cell = cell_at(x, y)) m_inputs.push(Input::press(*cell));
}

void WindowFrontend::update_pointer() {
    const bool hand =
        m_hand && m_pointer_cell && press_at(*m_pointer_cell).kind == Press::Kind::Keys;
    if (hand == m_hand_shown) return;
    m_hand_shown = hand;
    SDL_SetCursor(hand ? m_hand.get() : SDL_GetDefaultCursor());
}

Micros WindowFrontend::monotonic_now() {
    return m_clock.now();
}

LocalTime WindowFrontend::local_time() {
    return local_time_now();
}

void WindowFrontend::sound(int hertz, Micros duration) {
    m_tones.play(hertz, duration);
}

void WindowFrontend::open_speaker() {
    m_tones.open_in_background();
}

void WindowFrontend::close() noexcept {
    m_sound_released = m_tones.close();
    m_surface.reset();
    // SDL's last wake-ups for the window may reach the X server after it is gone.
    if (m_window) let_late_wakeups_pass_for(m_window.get());
    m_window.reset();
    // The hand may be the cursor in use: freed once no window shows it.
    m_hand.reset();
    m_video.reset();
}

}  // namespace brix
