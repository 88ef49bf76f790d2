#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brix {

// The standard Unicode form of a code page 437 character; code 0 shows as a blank.
char32_t cp437_to_unicode(std::uint8_t code);
// The code page 437 character for a Unicode character, where the code page has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);
// Appends the UTF-8 form of a Unicode character.
void append_utf8(std::string& out, char32_t ch);
// UTF-8 of a code page 437 character.
std::string cp437_to_utf8(std::uint8_t code);

}  // namespace brix
