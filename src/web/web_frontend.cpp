#include "web/web_frontend.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>

// The page's side of each operation is in page.js; these only hand over.
EM_JS(void, page_show,
      (const std::uint32_t* pixels, int width, int height, int resized, const int* rects,
       int rect_count),
      { Module.page.show(HEAP32, pixels, width, height, resized, rects, rect_count); });
EM_JS(void, page_cursor, (int row, int col, int cell_height),
      { Module.page.showCursor(row, col, cell_height); });
EM_ASYNC_JS(void, page_wait, (double milliseconds), { await Module.page.wait(milliseconds); });
EM_JS(void, page_local_time, (int* fields), { Module.page.localTime(HEAP32, fields); });
EM_JS(void, page_tone, (int hertz, double seconds), { Module.page.tone(hertz, seconds); });
EM_JS(void, page_end, (), { Module.page.end(); });

namespace brix {
namespace {

// The browser's timers have millisecond steps; a wait is rounded up so that it never
// ends before its deadline.
double milliseconds_until(Micros deadline, Micros now) {
    return std::ceil(static_cast<double>((deadline - now).count()) / 1000.0);
}

}  // namespace

WebFrontend::WebFrontend(const PsfFont& tall_font, const PsfFont& short_font)
    : m_picture(tall_font, short_font, rgba_bytes_palette()) {}

void WebFrontend::present(const Grid& grid, std::optional<Position> cursor) {
    m_shown = grid;
    const PictureChanges& changes = m_picture.update(grid);
    if (changes.resized || !changes.rects.empty()) {
        static_assert(sizeof(PixelRect) == 4 * sizeof(int), "the page reads rectangles as ints");
        page_show(m_picture.pixels().data(), m_picture.width(), m_picture.height(),
                  changes.resized ? 1 : 0, reinterpret_cast<const int*>(changes.rects.data()),
                  static_cast<int>(changes.rects.size()));
    }
    if (cursor != m_cursor) {
        m_cursor = cursor;
        page_cursor(cursor ? cursor->row : 0, cursor ? cursor->col : 0,
                    m_picture.geometry().cell_height);
    }
}

Input WebFrontend::next_key(Micros deadline) {
    while (m_inputs.empty()) {
        const Micros now = monotonic_now();
        if (deadline <= now) return Input::timeout();
        // A wait without a deadline ends only with a key.
        page_wait(deadline == kNoDeadline ? -1.0 : milliseconds_until(deadline, now));
    }
    const Input input = m_inputs.front();
    wipe(m_inputs.front().key);
    m_inputs.pop_front();
    return input;
}

Micros WebFrontend::monotonic_now() {
    return Micros{static_cast<std::int64_t>(std::llround(emscripten_get_now() * 1000.0))};
}

LocalTime WebFrontend::local_time() {
    int fields[7] = {};
    page_local_time(fields);
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

void WebFrontend::start_tone(int hertz, Micros duration) {
    page_tone(hertz, static_cast<double>(duration.count()) / 1e6);
}

void WebFrontend::end() {
    m_ended = true;
    page_end();
}

bool WebFrontend::key_down(const BrowserKeyEvent& event) {
    if (m_ended) return false;
    const std::optional<Input> input = browser_key(event);
    if (!input) return false;
    m_inputs.push_back(*input);
    return true;
}

}  // namespace brix
