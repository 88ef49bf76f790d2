#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "console/frontend.h"
#include "pixels/pixel_picture.h"
#include "tones/tone_player.h"

namespace brix {

// SDL's video could not give the program its window.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The window's pixels as they are shown, 0xFFRRGGBB, rows of `width` top to bottom.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The console's platform in a window of its own: the grid as VGA pixels, enlarged by whole
// numbers with black bars around, SDL's keyboard, SDL audio for the tones. SDL's video must
// be the calling thread's: the window is made, drawn and read there. While a line is read
// the cursor blinks over the picture (pixels/text_cursor.h); a wait for a key then wakes at
// each turn of the blink, and at nothing else.
class WindowFrontend final : public Frontend {
public:
    // The fonts of the 8x16 and the 8x8 cells. Throws WindowError when there is no window.
    WindowFrontend(const PsfFont& tall_font, const PsfFont& short_font);
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;
    ~WindowFrontend() override { end(); }

    void present(const Grid& grid, std::optional<Position> cursor) override;
    Input next_key(Micros deadline) override;
    Micros monotonic_now() override;
    LocalTime local_time() override;
    void start_tone(int hertz, Micros duration) override;
    // Closes the window and the speaker.
    void end() override;

    // Draws what the window is to show now and reads it back, as it is presented.
    WindowPixels read_back();
    // Whether the end let go of the sound library; it is not when opening the sound device
    // hung, and then SDL must be left as it is.
    bool sound_released() const { return m_sound_released; }

private:
    struct SdlDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    // SDL's video, started for the window and stopped after it.
    struct VideoSubsystem {
        VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
        ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    };

    void upload(const PictureChanges& changes);
    // Draws the picture and, where it is lit at `now`, the cursor.
    void compose(Micros now);
    void render(Micros now);
    // Waits for SDL's next event until `wake` at most; false when none came.
    bool wait_for_event(SDL_Event& event, Micros wake);
    void handle(SDL_Event& event);

    PixelPicture m_picture;
    std::optional<VideoSubsystem> m_video;
    std::unique_ptr<SDL_Window, SdlDeleter> m_window;
    std::unique_ptr<SDL_Renderer, SdlDeleter> m_renderer;
    std::unique_ptr<SDL_Texture, SdlDeleter> m_texture;
    Micros m_frame{0};
    // A picture waits to be shown from the next frame on, at most one a frame.
    bool m_picture_waiting = false;
    Micros m_next_frame{0};
    // The cursor while a line is read, since when it stands there, and when it next turns
    // on or off.
    std::optional<Position> m_cursor;
    Micros m_cursor_moved_at{0};
    Micros m_blink_edge{0};
    // Keys of events already taken from SDL, delivered one at a time.
    std::deque<Input> m_inputs;
    bool m_drop_next_text = false;
    bool m_closed = false;
    TonePlayer m_tones;
    bool m_first_picture_out = false;
    bool m_ended = false;
    bool m_sound_released = false;
};

}  // namespace brix
