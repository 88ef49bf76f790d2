#pragma once

#include <string>

#include "terminal_picture/colours.h"
#include "terminal_picture/glyphs.h"
#include "terminal_picture/picture.h"

namespace brix {

// The picture once more as plain text with colour codes, for the normal screen after the
// terminal has been given back, so that the last picture stays readable above the shell
// prompt. Its characters are those of the picture, so nothing but the picture's own
// glyphs and colour codes is written; for a narrow terminal, in ASCII alone. Blank rows at
// the bottom are left out.
std::string plain_picture(const TerminalPicture& picture, ColourDepth depth,
                          Charset charset = Charset::Unicode);

}  // namespace brix
