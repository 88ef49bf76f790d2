#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "console/frontend.h"
#include "pixels/pixel_picture.h"
#include "web/browser_key.h"

namespace brix {

// The platform in a browser tab: the pixel picture on the page's canvas (the cursor over
// it while a line is read, as pixels/text_cursor.h has it), keys from the page's keydown
// and paste events, tones through Web Audio, the browser's clocks. Waiting for a key hands
// control back to the browser (Asyncify), so the page stays live and idle.
class WebFrontend : public Frontend {
public:
    WebFrontend(const PsfFont& tall_font, const PsfFont& short_font);

    void present(const Grid& grid, std::optional<Position> cursor) override;
    Input next_key(Micros deadline) override;
    Micros monotonic_now() override;
    LocalTime local_time() override;
    void start_tone(int hertz, Micros duration) override;
    void end() override;

    // A keydown on the page, while the system waits or runs; true when it was a key of
    // the system, whose use by the browser the page then prevents.
    bool key_down(const BrowserKeyEvent& event);
    // A paste on the page, in UTF-8: its keys, as if typed.
    void paste(std::string_view utf8);

    // The grid as last presented, cell after cell, row by row, for the browser test.
    const Grid& shown_grid() const { return m_shown; }
    const PixelPicture& picture() const { return m_picture; }

private:
    PixelPicture m_picture;
    Grid m_shown;
    std::optional<Position> m_cursor;
    std::deque<Input> m_inputs;
    bool m_ended = false;
};

}  // namespace brix
