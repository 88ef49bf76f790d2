/*
 * Gathers the parts of the picture that need drawing, then scales them onto SDL's window surface,
 * paints the cursor on top and hands the touched areas to the screen. Changes are only noted until
 * `present` draws them, so the picture must hold its new pixels by then. The notes are cleared
 * after SDL has accepted the update, so a `present` that throws leaves them for the next one.
 */
#include "window/window_surface.h"

#include <memory>
#include <string>

#include "console/palette.h"
#include "pixel_picture/letterbox.h"
#include "pixel_picture/text_cursor.h"

namespace brix {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

[[noreturn]] void fail(const char* what) {
    throw WindowError(std::string(what) + ": " + SDL_GetError());
}

SDL_Rect sdl_rect(const PixelRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// The picture's pixels as a surface that SDL can blit from. Its words are 0xFFRRGGBB, which
// a framebuffer of RGB888 (X11's at 24 bits) takes as the same colours: read as such, the
// blit copies them as they stand instead of converting each.
SurfacePointer picture_surface(const PixelPicture& picture, const SDL_PixelFormat& target) {
    const Uint32 format =
        target.format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    // SDL only reads a blit's source.
    SurfacePointer surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels().data()), picture.width(), picture.height(), 32,
        picture.pitch_bytes(), format));
    if (!surface) fail("cannot read the picture");
    // SDL blends a surface with alpha by default; these pixels are opaque, so plain copying gives
    // the same colours with less work.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    return surface;
}

}  // namespace

void WindowSurface::changed(const PictureChanges& changes) {
    if (changes.resized) m_everything = true;
    // Added to what is there, since several changes may come before one `present`.
    m_changed.insert(m_changed.end(), changes.rects.begin(), changes.rects.end());
}

void WindowSurface::present(const PixelPicture& picture, std::optional<PixelRect> lit_cursor) {
    // A resize lets SDL make a new framebuffer, with nothing drawn in it.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) fail("cannot draw in the window");
    if (surface->w != m_width || surface->h != m_height) {
        m_width = surface->w;
        m_height = surface->h;
        m_everything = true;
    }
    const SurfacePointer source = picture_surface(picture, *surface->format);
    const Letterbox box = fit_whole_scale(m_width, m_height, picture.width(), picture.height());
    // The black fill wipes old bars and cursor alike, so one rectangle for the whole picture
    // replaces the list.
    if (m_everything) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        m_changed.assign(1, PixelRect{0, 0, picture.width(), picture.height()});
    } else if (m_cursor_drawn && m_cursor_drawn != lit_cursor) {
        m_changed.push_back(*m_cursor_drawn);
    }
    // Listed even when it has not moved, because the fill below adds nothing to `shown` itself.
    if (lit_cursor) m_changed.push_back(*lit_cursor);

    const SDL_Rect window{0, 0, m_width, m_height};
    std::vector<SDL_Rect> shown;
    shown.reserve(m_changed.size());
    for (const PixelRect& part : m_changed) {
        SDL_Rect from = sdl_rect(part);
        SDL_Rect to = sdl_rect(box.place(part));
        SDL_Rect visible{};
        // Clipped before the blit, which may alter `to`; a part wholly outside the window adds no
        // rectangle.
        if (SDL_IntersectRect(&to, &window, &visible) == SDL_TRUE) shown.push_back(visible);
        SDL_BlitScaled(source.get(), &from, surface, &to);
    }
    // Filled after every blit, or a changed part under the cursor would paint over it. The casts
    // keep the low byte: 0xFFAA5500 gives 0xAA, 0x55 and 0x00.
    if (lit_cursor) {
        const std::uint32_t rgb = kVgaRgb[kCursorColour];
        SDL_Rect cursor = sdl_rect(box.place(*lit_cursor));
        SDL_FillRect(surface, &cursor,
                     SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                                static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)));
    }
    // The bars lie outside the listed parts, so a full redraw must hand over the whole surface.
    const int updated = m_everything ? SDL_UpdateWindowSurface(m_window)
                                     : SDL_UpdateWindowSurfaceRects(m_window, shown.data(),
                                                                    static_cast<int>(shown.size()));
    if (updated != 0) fail("cannot show the window's pixels");
    m_everything = false;
    m_changed.clear();
    m_cursor_drawn = lit_cursor;
}

WindowPixels WindowSurface::read_back() {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) fail("cannot read the window's pixels");
    WindowPixels shown{surface->w, surface->h, {}};
    shown.pixels.resize(static_cast<std::size_t>(shown.width) *
                        static_cast<std::size_t>(shown.height));
    // The surface's rows may be padded, but the copy's are packed, 640 pixels taking 2560 bytes,
    // as `WindowPixels::at` expects.
    if (SDL_ConvertPixels(shown.width, shown.height, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(),
                          shown.width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        fail("cannot read the window's pixels");
    }
    return shown;
}

}  // namespace brix
