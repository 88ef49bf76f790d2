#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "pixel_picture/pixel_picture.h"

namespace brix {

// SDL's video could not give the program its window, or a surface to draw it on.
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

// The window's own framebuffer, drawn by the program: the picture enlarged by whole numbers
// with black bars around it (pixels/letterbox.h), the cursor over it. Only what changed is
// drawn and handed to the screen, a rectangle at a time, so that a second of the Clock or a
// turn of the blink costs a few cells' pixels and no renderer at all.
class WindowSurface {
public:
    explicit WindowSurface(SDL_Window* window) : m_window(window) {}

    // These parts of the picture, in its pixels, are to be drawn again.
    void changed(const PictureChanges& changes);
    // Everything is to be drawn again: the window was uncovered, or its surface was lost.
    void invalidate() { m_everything = true; }
    // Draws what changed, the cursor where one is given (its rectangle in the picture's
    // pixels, lit), and shows it.
    void present(const PixelPicture& picture, std::optional<PixelRect> lit_cursor);
    // The framebuffer as last presented.
    WindowPixels read_back();

private:
    SDL_Window* m_window;
    bool m_everything = true;
    std::vector<PixelRect> m_changed;
    // The framebuffer's size when it was last drawn; a resize makes a new one.
    int m_width = 0;
    int m_height = 0;
    std::optional<PixelRect> m_cursor_drawn;
};

}  // namespace brix
