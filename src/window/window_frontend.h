#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "console/frontend.h"
#include "console/key_queue.h"
#include "pixel_picture/pixel_picture.h"
#include "tones/tone_player.h"
#include "window/window_clock.h"
#include "window/window_surface.h"

namespace brix {

// The console's platform in a window of its own: the grid as VGA pixels, enlarged by whole
// numbers with black bars around, also in full screen (F11 or Alt+Enter, window/sdl_keys.h);
// SDL's keyboard, SDL audio for the tones. SDL's video must be the calling thread's: the
// window is made, drawn and read there. While a line is read the cursor blinks over the
// picture (pixels/text_cursor.h); a wait for a key then wakes at each turn of the blink until
// it stops, and at nothing else. A press of the mouse's first button or of a finger is a
// press on the cell under it, through the same letterbox, and over a target the pointer is
// the system's hand.
class WindowFrontend final : public Frontend {
public:
    // The fonts of the 8x16 and the 8x8 cells, and the clock, which must outlive the window.
    // Throws WindowError when there is no window.
    WindowFrontend(const PsfFont& tall_font, const PsfFont& short_font, WindowClock& clock);
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;
    ~WindowFrontend() override { end(); }

    Micros monotonic_now() override;
    LocalTime local_time() override;

    // Draws what the window is to show now and reads it back, as it is presented.
    WindowPixels read_back();
    // Whether the end let go of the sound library; it is not when opening the sound device
    // hung, and then SDL must be left as it is.
    bool sound_released() const { return m_sound_released; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override;
    Input read_key(Micros deadline) override { return wait_until(deadline, true); }
    Input pause(Micros deadline) override { return wait_until(deadline, false); }
    void sound(int hertz, Micros duration) override;
    void open_speaker() override;
    // Closes the window and the speaker.
    void close() noexcept override;

private:
    struct SdlDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    // SDL's video, started for the window and stopped after it.
    struct VideoSubsystem {
        VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
        ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    };

    // The cursor's rectangle in the picture when it is lit at `now`.
    std::optional<PixelRect> lit_cursor(Micros now) const;
    // When the blink next turns after `now`; none without a cursor or once it has stopped.
    std::optional<Micros> blink_edge_after(Micros now) const;
    void render(Micros now);
    // Handles SDL's events until the deadline, or until a key, taken, when `take_key`.
    Input wait_until(Micros deadline, bool take_key);
    void handle(SDL_Event& event);
    // The grid's cell under a pixel of the window; none on the bars.
    std::optional<Position> cell_at(int x, int y) const;
    void press_at_pixel(int x, int y);
    // The hand over a target, the usual arrow elsewhere, where the mouse last was.
    void update_pointer();

    struct CursorDeleter {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };

    WindowClock& m_clock;
    PixelPicture m_picture;
    std::optional<VideoSubsystem> m_video;
    std::unique_ptr<SDL_Window, SdlDeleter> m_window;
    std::unique_ptr<SDL_Cursor, CursorDeleter> m_hand;
    std::optional<Position> m_pointer_cell;
    bool m_hand_shown = false;
    std::optional<WindowSurface> m_surface;
    bool m_has_picture = false;
    Micros m_frame{0};
    // A picture waits to be shown from the next frame on, at most one a frame.
    bool m_picture_waiting = false;
    Micros m_next_frame{0};
    // The cursor while a line is read, since when it stands there, and when it next turns
    // on or off.
    std::optional<Position> m_cursor;
    Micros m_cursor_moved_at{0};
    std::optional<Micros> m_blink_edge;
    // Keys of events already taken from SDL, delivered one at a time.
    KeyQueue<Input> m_inputs;
    bool m_drop_next_text = false;
    bool m_closed = false;
    TonePlayer m_tones;
    bool m_sound_released = false;
};

}  // namespace brix
