#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "browser_keys/browser_key.h"
#include "console/frontend.h"
#include "console/key_queue.h"
#include "pixel_picture/letterbox.h"
#include "pixel_picture/pixel_picture.h"
#include "screen_text/screen_text.h"

namespace brix {

// The platform in a browser tab: the pixel picture on the page's canvas (the cursor over
// it while a line is read, as pixels/text_cursor.h has it), keys from the page's keydown
// and paste events, tones through Web Audio, the browser's clocks. Waiting for a key hands
// control back to the browser (Asyncify), so the page stays live and idle.
class WebFrontend final : public Frontend {
public:
    WebFrontend(const PsfFont& tall_font, const PsfFont& short_font);
    WebFrontend(const WebFrontend&) = delete;
    WebFrontend& operator=(const WebFrontend&) = delete;
    ~WebFrontend() override { end(); }

    Micros monotonic_now() override;
    LocalTime local_time() override;

    // A keydown on the page, while the system waits or runs; true when it was a key of
    // the system, whose use by the browser the page then prevents.
    bool key_down(const BrowserKeyEvent& event);
    // A paste on the page, in UTF-8: its keys, as if typed.
    void paste(std::string_view utf8);
    // The page has put a picture on its canvas, at the animation frame after show.
    void canvas_drawn() { picture_shown(); }
    // A pointer at a pixel of the room that `fit` letterboxes the picture in: what a press
    // there does, and with `pressed` the press itself, on the cell under it.
    Press::Kind pointer(const Letterbox& fit, int x, int y, bool pressed);
    // The page is going away: no key will come again.
    void input_closed() { m_input_closed = true; }

    // The grid as last presented, cell after cell, row by row, for the browser test.
    const Grid& shown_grid() const { return m_shown; }
    const PixelPicture& picture() const { return m_picture; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override;
    Input read_key(Micros deadline) override;
    Input pause(Micros deadline) override;
    // The wave rendered here, as the native players render it, at the page's rate; the
    // page's speaker starts with the first key, as browsers allow sound only then.
    void sound(int hertz, Micros duration) override;
    void open_speaker() override;
    // Tells the page, which leaves the last picture and says how to start again.
    void close() noexcept override;

private:
    // The page's text of the screen for assistive technology, beside the picture.
    void tell_text(const Grid& grid);

    PixelPicture m_picture;
    ScreenText m_text;
    // What changes after the first key is announced: the first picture is read, not told.
    bool m_key_taken = false;
    struct TextLine {
        bool reading = false;
        bool hidden = false;
        std::string prompt;
        friend bool operator==(const TextLine&, const TextLine&) = default;
    };
    TextLine m_text_line;
    Grid m_shown;
    std::optional<Position> m_cursor;
    KeyQueue<Input> m_inputs;
    bool m_input_closed = false;
};

}  // namespace brix
