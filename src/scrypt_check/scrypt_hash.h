#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scrypt_check/scrypt.h"

namespace brix {

// A stored hash in crypt's "$7$" form for scrypt:
//
//   $7$ N r p salt $ key
//
// N is one character, the power of two it is; r and p are five characters each, a 30-bit
// number six bits a character with the lowest first; the salt is taken as the characters
// stand. The key is scrypt's 32 bytes in crypt's base64. Every character is one of
// "./0-9A-Za-z", the alphabet in the order of the values 0 to 63.
struct ScryptHash {
    // Everything before the key's '$': the part the key is computed again from.
    std::string_view setting;
    std::string_view salt;
    ScryptCost cost;
};

inline constexpr std::size_t kScryptKeySize = 32;

// The parts of a stored hash, or nothing for one that is not of this form.
std::optional<ScryptHash> parse_scrypt_hash(std::string_view stored);

// Appends bytes in crypt's base64: three bytes at a time, the first lowest, into four
// characters, the lowest six bits first; a shorter last group gives only the characters
// its bits need.
void append_crypt_base64(std::span<const std::uint8_t> bytes, std::string& text);

}  // namespace brix
