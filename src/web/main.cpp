#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "password_check/password_check.h"
#include "pixel_picture/letterbox.h"
#include "pixel_picture/psf_font.h"
#include "system/system.h"
#include "web/web_frontend.h"

EM_JS(int, page_fetched_size, (const char* name),
      { return Module.page.fetchedFile(UTF8ToString(name)); });
EM_JS(void, page_take_fetched, (std::uint8_t * bytes), { Module.page.takeFetched(HEAPU8, bytes); });
EM_JS(void, page_fail, (const char* message), { Module.page.fail(UTF8ToString(message)); });
// The page's check (password_check.mjs), whose scrypt hands the page back its thread now and
// then while the program waits for the verdict. Its copy of the typed bytes is wiped.
EM_ASYNC_JS(int, page_password_matches,
            (const char* typed, int typed_size, const char* stored, int stored_size), {
                const bytes = HEAPU8.slice(typed, typed + typed_size);
                try {
                    const hash = UTF8ToString(stored, stored_size);
                    return (await brixPasswordCheck.passwordMatches(bytes, hash)) ? 1 : 0;
                } finally {
                    bytes.fill(0);
                }
            });

namespace {

// The page's keys and the browser test reach the one front end of the tab through these.
brix::WebFrontend* the_frontend = nullptr;

// The page's last letterbox, where it also places the cursor.
brix::Letterbox the_fit;

// The fonts lie beside the page, uncompressed, in the PSF format; the page has them
// fetched before the program starts.
brix::PsfFont fetch_font(const char* name) {
    const int size = page_fetched_size(name);
    if (size < 0) throw brix::FontError(std::string("the font ") + name + " could not be loaded");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    page_take_fetched(bytes.data());
    return brix::PsfFont::parse(bytes);
}

// The installation's hashes checked by the page, since the browser has no libxcrypt.
class PagePasswordCheck final : public brix::PasswordCheck {
public:
    bool verify(std::string_view typed, std::string_view stored_hash) const override {
        return page_password_matches(typed.data(), static_cast<int>(typed.size()),
                                     stored_hash.data(), static_cast<int>(stored_hash.size())) != 0;
    }
};

}  // namespace

extern "C" {

// A keydown; the modifiers as bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta. Nonzero when the
// system took the key and the page is to keep it from the browser.
EMSCRIPTEN_KEEPALIVE int brix_key_down(const char* key, const char* code, int modifiers) {
    if (the_frontend == nullptr) return 0;
    const brix::BrowserKeyEvent event{
        .key = key,
        .code = code,
        .modifiers = {.shift = (modifiers & 1) != 0,
                      .ctrl = (modifiers & 2) != 0,
                      .alt = (modifiers & 4) != 0},
        .meta = (modifiers & 8) != 0,
    };
    return the_frontend->key_down(event) ? 1 : 0;
}

// A paste on the page, its text in UTF-8, typed as keys.
EMSCRIPTEN_KEEPALIVE void brix_paste(const char* text) {
    if (the_frontend != nullptr) the_frontend->paste(text);
}

// The page has drawn a picture on its canvas.
EMSCRIPTEN_KEEPALIVE void brix_picture_shown() {
    if (the_frontend != nullptr) the_frontend->canvas_drawn();
}

// A pointer over the picture at a device pixel of the room of the last letterbox: what a
// press there does (0 nothing, 1 a target's keys, 2 the end of a wait, 3 nothing, since a
// line that is no command is read, 4 held for the next read), and when `pressed`, the press.
EMSCRIPTEN_KEEPALIVE int brix_pointer(int x, int y, int pressed) {
    if (the_frontend == nullptr) return 0;
    return static_cast<int>(the_frontend->pointer(the_fit, x, y, pressed != 0));
}

// The page is going away for good.
EMSCRIPTEN_KEEPALIVE void brix_input_closed() {
    if (the_frontend != nullptr) the_frontend->input_closed();
}

// Where the picture stands in the room the page has for it, all in device pixels: the
// picture's own width and height, then the left, top, width and height of the enlarged
// picture, as ints.
EMSCRIPTEN_KEEPALIVE const brix::Letterbox* brix_fit(int room_width, int room_height,
                                                     int picture_width, int picture_height) {
    static_assert(sizeof(brix::Letterbox) == 6 * sizeof(int), "the page reads it as ints");
    the_fit = brix::fit_picture(room_width, room_height, picture_width, picture_height);
    return &the_fit;
}

// Where a part of the picture stands in the last letterbox, in device pixels: its left,
// top, width and height, as ints.
EMSCRIPTEN_KEEPALIVE const brix::PixelRect* brix_fit_place(int x, int y, int width, int height) {
    static brix::PixelRect placed;
    placed = the_fit.place({x, y, width, height});
    return &placed;
}

// The browser test's view of what is shown: the grid's mode (0 start, 1 mode 12, 2 mode
// 13), its size and its cells as glyph and colour bytes, and the picture's pixels.
EMSCRIPTEN_KEEPALIVE int brix_shown_mode() {
    return the_frontend ? static_cast<int>(the_frontend->shown_grid().mode()) : -1;
}
EMSCRIPTEN_KEEPALIVE int brix_shown_rows() {
    return the_frontend ? the_frontend->shown_grid().rows() : 0;
}
EMSCRIPTEN_KEEPALIVE int brix_shown_cols() {
    return the_frontend ? the_frontend->shown_grid().cols() : 0;
}
EMSCRIPTEN_KEEPALIVE const brix::Cell* brix_shown_cells() {
    return the_frontend ? &the_frontend->shown_grid().at(1, 1) : nullptr;
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* brix_picture_pixels() {
    return the_frontend ? the_frontend->picture().pixels().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int brix_picture_width() {
    return the_frontend ? the_frontend->picture().width() : 0;
}
EMSCRIPTEN_KEEPALIVE int brix_picture_height() {
    return the_frontend ? the_frontend->picture().height() : 0;
}

}  // extern "C"

int main() {
    try {
        const brix::PsfFont tall_font = fetch_font("font-8x16.psf");
        const brix::PsfFont short_font = fetch_font("font-8x8.psf");
        // It outlives main: the page keeps showing its last picture, and the browser test
        // reads it, after the system has ended.
        static brix::WebFrontend frontend(tall_font, short_font);
        the_frontend = &frontend;
        brix::Console console(frontend);
        const PagePasswordCheck password_check;
        brix::run_system(console, password_check);
    } catch (const std::exception& error) {
        page_fail(error.what());
    }
    return 0;
}
