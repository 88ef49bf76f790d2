/*
 * Connects the console front end to a browser page: the EM_JS functions carry pictures, text,
 * sound and waits out to the page, and the page's key, paste and pointer events come back in as
 * queued inputs. A presented grid goes first to the screen text, then to the pixel picture, then
 * to the cursor, and each stage passes on only what differs from last time. Reads drain the queue
 * and otherwise suspend in page_wait, during which the event methods can run and change the queue
 * and the closed flag. Code after a wait must therefore look at both again.
 */
#include "web/web_frontend.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "console/palette.h"
#include "keyboard/pc_keyboard.h"
#include "pixel_picture/text_cursor.h"
#include "square_wave/square_wave.h"

// The page's side of each operation is in page.js; these only hand over.
EM_JS(void, page_show,
      (const std::uint32_t* pixels, int width, int height, int resized, const int* rects,
       int rect_count),
      { Module.page.show(HEAP32, pixels, width, height, resized, rects, rect_count); });
EM_JS(void, page_cursor_look, (double blink_milliseconds, int blinks, int rgb),
      { Module.page.cursorLook(blink_milliseconds, blinks, rgb); });
EM_JS(void, page_cursor, (int x, int y, int width, int height),
      { Module.page.showCursor(x, y, width, height); });
EM_ASYNC_JS(void, page_wait, (double milliseconds), { await Module.page.wait(milliseconds); });
EM_JS(void, page_local_time, (int* fields), { Module.page.localTime(HEAP32, fields); });
EM_JS(void, page_open_speaker, (), { Module.page.speaker.allow(); });
EM_JS(int, page_sample_rate, (), { return Module.page.speaker.sampleRate(); });
EM_JS(void, page_play, (const float* samples, int count),
      { Module.page.speaker.play(HEAPF32, samples, count); });
EM_JS(void, page_end, (), { Module.page.end(); });
EM_JS(void, page_text_size, (int rows), { Module.page.reader.size(rows); });
EM_JS(void, page_text_row, (int row, const char* text),
      { Module.page.reader.row(row, UTF8ToString(text)); });
EM_JS(void, page_text_news, (const char* lines),
      { Module.page.reader.announce(UTF8ToString(lines)); });
EM_JS(void, page_text_name, (const char* name), { Module.page.reader.name(UTF8ToString(name)); });
EM_JS(void, page_text_line, (int reading, int hidden, const char* prompt),
      { Module.page.reader.line(reading, hidden, UTF8ToString(prompt)); });

namespace brix {
namespace {

// The browser's timers have millisecond steps and fire at once when asked to wait longer than
// 2^31 - 1 of them; a wait is rounded up so that it never ends before its deadline, and a
// later deadline is waited for again. -1: until a key comes.
double milliseconds_until(Micros deadline, Micros now) {
    constexpr Micros kLongestWait{std::int64_t{0x7FFFFFFF} * 1000};
    const std::optional<Micros> left = time_to_wait(deadline, now, kLongestWait);
    if (!left) return -1.0;
    // With 1,200 microseconds left, 1.2 becomes a wait of 2 milliseconds; rounding down would wake
    // the caller early and make it loop once more.
    return std::ceil(static_cast<double>(left->count()) / 1000.0);
}

}  // namespace

WebFrontend::WebFrontend(const PsfFont& tall_font, const PsfFont& short_font)
    : m_picture(tall_font, short_font, rgba_bytes_palette()) {
    // The page blinks the cursor itself, so that the browser's compositor animates it.
    page_cursor_look(static_cast<double>(kCursorBlinkPeriod.count()) / 1000.0, kCursorBlinks,
                     static_cast<int>(kVgaRgb[kCursorColour]));
}

void WebFrontend::show(const Grid& grid, const GridChanges& grid_changes,
                       std::optional<Position> cursor) {
    m_shown = grid;
    // Before the picture, which the page may draw at once, so that its text comes with it.
    tell_text(grid);
    const PictureChanges& changes = m_picture.update(grid, grid_changes);
    // An update that touches no pixel never reaches the page, though the text and the cursor may
    // still have news for it.
    if (changes.resized || !changes.rects.empty()) {
        static_assert(sizeof(PixelRect) == 4 * sizeof(int), "the page reads rectangles as ints");
        page_show(m_picture.pixels().data(), m_picture.width(), m_picture.height(),
                  changes.resized ? 1 : 0, reinterpret_cast<const int*>(changes.rects.data()),
                  static_cast<int>(changes.rects.size()));
    }
    // A new mode's cells have another height: the same cell's cursor stands elsewhere.
    if (cursor != m_cursor || changes.resized) {
        m_cursor = cursor;
        // With no cursor the page gets the empty rectangle.
        const PixelRect rect = cursor ? cursor_rect(m_picture.geometry(), *cursor) : PixelRect{};
        page_cursor(rect.x, rect.y, rect.width, rect.height);
    }
}

// The size goes out before the rows, so that a changed row is never sent for a screen the page has
// not yet been told of.
void WebFrontend::tell_text(const Grid& grid) {
    const ScreenText::Update& update = m_text.update(grid, line_read(), m_key_taken);
    if (update.resized) page_text_size(m_text.rows());
    for (const int row : update.changed_rows) page_text_row(row, m_text.row(row).c_str());
    if (!update.news.empty()) {
        std::string lines;
        // Every line of news ends in a newline, and all of them go out in one call.
        for (const std::string& news : update.news) lines += news + '\n';
        page_text_news(lines.c_str());
    }
    if (update.name) page_text_name(update.name->c_str());
    const std::optional<LineRead>& line = line_read();
    // A line typed in black counts as hidden; with no line being read, both flags are false.
    TextLine told{.reading = line.has_value(),
                  .hidden = line && line->colour == colours::kBlack,
                  .prompt = m_text.prompt()};
    if (told != m_text_line) {
        // The text is moved out of `told` here, so the call below has to read the member.
        m_text_line = std::move(told);
        page_text_line(m_text_line.reading ? 1 : 0, m_text_line.hidden ? 1 : 0,
                       m_text_line.prompt.c_str());
    }
}

// Queued input comes before the closed flag and the deadline: keys that arrived before the page
// went away are still delivered, and a deadline already past still yields a waiting key.
Input WebFrontend::read_key(Micros deadline) {
    while (m_inputs.empty()) {
        if (m_input_closed) return Input::closed();
        const Micros now = monotonic_now();
        if (deadline <= now) return Input::timeout();
        page_wait(milliseconds_until(deadline, now));
    }
    return *m_inputs.take();
}

// Keys that arrive meanwhile stay queued for the next read_key, and closed input does not cut the
// pause short.
Input WebFrontend::pause(Micros deadline) {
    for (Micros now = monotonic_now(); now < deadline; now = monotonic_now()) {
        page_wait(milliseconds_until(deadline, now));
    }
    return Input::timeout();
}

Micros WebFrontend::monotonic_now() {
    // The browser counts in fractional milliseconds: 12.3456 becomes 12,346 microseconds.
    return Micros{static_cast<std::int64_t>(std::llround(emscripten_get_now() * 1000.0))};
}

LocalTime WebFrontend::local_time() {
    int fields[7] = {};
    page_local_time(fields);
    // The page must fill the seven numbers in the order of LocalTime's members.
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

void WebFrontend::sound(int hertz, Micros duration) {
    const int rate = page_sample_rate();
    // Without a usable sample rate the tone is dropped, and the caller carries on as usual.
    if (rate <= 0) return;
    SquareWave wave(rate);
    wave.start(hertz, duration);
    // The length is known only once the wave has started. The buffer dies when this method
    // returns, so the page can read it only during page_play.
    std::vector<float> samples(static_cast<std::size_t>(wave.samples_left()));
    wave.render(samples);
    page_play(samples.data(), static_cast<int>(samples.size()));
}

void WebFrontend::open_speaker() {
    page_open_speaker();
}

void WebFrontend::close() noexcept {
    page_end();
}

Press::Kind WebFrontend::pointer(const Letterbox& fit, int x, int y, bool pressed) {
    if (ended() || m_input_closed) return Press::Kind::Nothing;
    const std::optional<Position> cell = fit.cell_at(x, y, m_picture.geometry());
    if (!cell) return Press::Kind::Nothing;
    // The press is queued whatever it does on that cell; the returned kind only tells the page
    // what lies under the pointer.
    if (pressed) m_inputs.push(Input::press(*cell));
    return press_at(*cell).kind;
}

bool WebFrontend::key_down(const BrowserKeyEvent& event) {
    if (ended() || m_input_closed) return false;
    const std::optional<Input> input = browser_key(event);
    // A key that has no meaning here stays with the browser and does not count as the first key.
    if (!input) return false;
    m_inputs.push(*input);
    m_key_taken = true;
    return true;
}

void WebFrontend::paste(std::string_view utf8) {
    if (ended() || m_input_closed) return;
    pasted_keys(utf8, m_inputs);
    m_key_taken = true;
}

}  // namespace brix
