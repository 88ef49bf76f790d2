#include "window/window_frontend.h"

#include <algorithm>
#include <climits>
#include <string>

#include "console/palette.h"
#include "pixels/letterbox.h"
#include "pixels/text_cursor.h"
#include "program/clocks.h"
#include "sdl_audio/sdl_audio_sink.h"
#include "window/sdl_keys.h"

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

}  // namespace

WindowFrontend::VideoSubsystem::VideoSubsystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail("no display to open the window on (X11, Wayland or KMS/DRM)");
}

WindowFrontend::WindowFrontend(const PsfFont& tall_font, const PsfFont& short_font)
    : m_picture(tall_font, short_font, argb8888_palette()),
      m_tones(std::make_unique<SdlAudioSink>()) {
    m_video.emplace();
    constexpr ModeGeometry kDesktop = geometry_of(Mode::Vga12);
    const int scale = start_scale(kDesktop.width(), kDesktop.height());
    m_window.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kDesktop.width() * scale, kDesktop.height() * scale,
                                    SDL_WINDOW_RESIZABLE));
    if (!m_window) fail("cannot open a window");
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, 0));
    if (!m_renderer) fail("cannot draw in the window");
    m_frame = frame_period(m_window.get());
    SDL_StartTextInput();
}

void WindowFrontend::present(const Grid& grid, std::optional<Position> cursor) {
    if (m_ended) return;
    if (cursor != m_cursor) {
        m_cursor = cursor;
        m_cursor_moved_at = monotonic_now();
        m_blink_edge = m_cursor_moved_at + next_cursor_edge(Micros{0});
        m_picture_waiting = true;
    }
    const PictureChanges& changes = m_picture.update(grid);
    if (!changes.resized && changes.rects.empty() && m_texture) return;
    upload(changes);
    m_picture_waiting = true;
}

void WindowFrontend::upload(const PictureChanges& changes) {
    const std::uint32_t* pixels = m_picture.pixels().data();
    const int pitch = m_picture.pitch_bytes();
    if (changes.resized || !m_texture) {
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, m_picture.width(),
                                          m_picture.height()));
        if (!m_texture) fail("cannot make the picture's texture");
        // Sharp pixels at every scale.
        SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
        SDL_UpdateTexture(m_texture.get(), nullptr, pixels, pitch);
        return;
    }
    for (const PixelRect& rect : changes.rects) {
        const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
        const std::size_t first =
            static_cast<std::size_t>(rect.y) * static_cast<std::size_t>(m_picture.width()) +
            static_cast<std::size_t>(rect.x);
        SDL_UpdateTexture(m_texture.get(), &area, pixels + first, pitch);
    }
}

void WindowFrontend::compose(Micros now) {
    SDL_Renderer* renderer = m_renderer.get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    if (!m_texture) return;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const Letterbox box = fit_picture(width, height, m_picture.width(), m_picture.height());
    const SDL_Rect target{box.picture.x, box.picture.y, box.picture.width, box.picture.height};
    SDL_RenderCopy(renderer, m_texture.get(), nullptr, &target);
    if (!m_cursor || !cursor_lit(now - m_cursor_moved_at)) return;
    const PixelRect cursor = box.place(cursor_rect(m_picture.geometry(), *m_cursor));
    const std::uint32_t rgb = kVgaRgb[kCursorColour];
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), SDL_ALPHA_OPAQUE);
    const SDL_Rect area{cursor.x, cursor.y, cursor.width, cursor.height};
    SDL_RenderFillRect(renderer, &area);
}

void WindowFrontend::render(Micros now) {
    compose(now);
    SDL_RenderPresent(m_renderer.get());
    m_picture_waiting = false;
    m_next_frame = now + m_frame;
    if (m_first_picture_out || !m_texture) return;
    m_first_picture_out = true;
    // The speaker is opened once the first picture is out, never before it.
    m_tones.open_in_background();
}

WindowPixels WindowFrontend::read_back() {
    compose(monotonic_now());
    WindowPixels shown;
    SDL_GetRendererOutputSize(m_renderer.get(), &shown.width, &shown.height);
    shown.pixels.resize(static_cast<std::size_t>(shown.width) *
                        static_cast<std::size_t>(shown.height));
    if (SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             shown.pixels.data(),
                             shown.width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        fail("cannot read the window's pixels");
    }
    SDL_RenderPresent(m_renderer.get());
    return shown;
}

Input WindowFrontend::next_key(Micros deadline) {
    for (;;) {
        if (!m_inputs.empty()) {
            const Input input = m_inputs.front();
            wipe(m_inputs.front().key);
            m_inputs.pop_front();
            return input;
        }
        if (m_closed || m_ended) return Input::closed();
        const Micros now = monotonic_now();
        if (m_cursor && now >= m_blink_edge) {
            m_picture_waiting = true;
            m_blink_edge = m_cursor_moved_at + next_cursor_edge(now - m_cursor_moved_at);
        }
        if (m_picture_waiting && now >= m_next_frame) render(now);
        Micros wake = m_picture_waiting ? std::min(deadline, m_next_frame) : deadline;
        if (m_cursor) wake = std::min(wake, m_blink_edge);
        SDL_Event event;
        if (wait_for_event(event, wake)) {
            handle(event);
        } else if (monotonic_now() >= deadline) {
            return Input::timeout();
        }
    }
}

bool WindowFrontend::wait_for_event(SDL_Event& event, Micros wake) {
    if (wake == kNoDeadline) return SDL_WaitEvent(&event) == 1;
    const Micros left = wake - monotonic_now();
    if (left <= Micros{0}) return SDL_PollEvent(&event) == 1;
    // Rounded up, so that a wait never ends just short of its deadline.
    const auto milliseconds = std::min<std::int64_t>((left.count() + 999) / 1000, INT_MAX);
    return SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) == 1;
}

void WindowFrontend::handle(SDL_Event& event) {
    const bool own_text = event.type == SDL_TEXTINPUT && m_drop_next_text;
    m_drop_next_text = false;
    switch (event.type) {
        case SDL_QUIT: m_closed = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_picture_waiting = true;
            }
            break;
        case SDL_KEYDOWN: {
            const KeyDown press = key_down_input(event.key.keysym.sym, event.key.keysym.mod);
            if (press.input) m_inputs.push_back(*press.input);
            m_drop_next_text = press.takes_its_text;
            break;
        }
        case SDL_TEXTINPUT:
            if (!own_text) {
                for (const Input& input : text_input(event.text.text)) m_inputs.push_back(input);
            }
            // What was typed may be part of a password.
            SDL_memset(event.text.text, 0, sizeof event.text.text);
            break;
        default: break;
    }
}

Micros WindowFrontend::monotonic_now() {
    return monotonic_clock();
}

LocalTime WindowFrontend::local_time() {
    return local_time_now();
}

void WindowFrontend::start_tone(int hertz, Micros duration) {
    if (m_ended) return;
    m_tones.play(hertz, duration);
}

void WindowFrontend::end() {
    // Nothing here may throw: the end also runs while an error unwinds.
    if (m_ended) return;
    m_ended = true;
    m_sound_released = m_tones.close();
    m_texture.reset();
    m_renderer.reset();
    m_window.reset();
    m_video.reset();
}

}  // namespace brix
