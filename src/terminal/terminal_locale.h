#pragma once

#include "terminal_picture/glyphs.h"

namespace brix {

// The characters the user's terminal takes, as the locale (LC_ALL, LC_CTYPE, LANG) names
// its codeset: narrow where it names one other than UTF-8. An unset locale, C and POSIX
// name none and keep UTF-8, since over SSH the locale is often not sent while the
// terminal is UTF-8. A locale the host has not installed is known by its name alone.
// The program's own locale stays as it is.
Charset locale_charset();

}  // namespace brix
