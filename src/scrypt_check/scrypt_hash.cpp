/*
 * Splits a stored hash into its setting, salt and cost, and writes key bytes in the same alphabet.
 * The parser works by fixed offsets from both ends of the text, leaving the salt as whatever lies
 * between. ScryptPasswordCheck::verify joins the two halves: it derives a key from the parsed
 * parts, encodes it after the setting and compares the whole text.
 */
#include "scrypt_check/scrypt_hash.h"

#include <algorithm>

namespace brix {
namespace {

constexpr std::string_view kAlphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kPrefix = "$7$";
constexpr std::size_t kNumberSize = 5;
// 3 + 1 + 10, so the salt starts at offset 14.
constexpr std::size_t kSaltStart = kPrefix.size() + 1 + 2 * kNumberSize;
// 32 bytes in six-bit characters.
constexpr std::size_t kEncodedKeySize = (8 * kScryptKeySize + 5) / 6;

bool in_alphabet(char c) {
    return kAlphabet.find(c) != std::string_view::npos;
}

// The number that characters spell, the first the lowest six bits; all must be in the
// alphabet.
std::optional<std::uint32_t> decode_number(std::string_view digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t digit = kAlphabet.find(digits[i]);
        if (digit == std::string_view::npos) return std::nullopt;
        // Five characters fill 30 bits, which fits the 32-bit value; "./..." gives 1 << 6, or 64.
        value |= static_cast<std::uint32_t>(digit) << (6 * i);
    }
    return value;
}

}  // namespace

std::optional<ScryptHash> parse_scrypt_hash(std::string_view stored) {
    // At least 14 + 1 + 43 = 58 characters, which keeps the offsets below inside the text; the
    // salt may be empty.
    if (!stored.starts_with(kPrefix) || stored.size() < kSaltStart + 1 + kEncodedKeySize) {
        return std::nullopt;
    }
    const std::size_t key_mark = stored.size() - kEncodedKeySize - 1;
    if (stored[key_mark] != '$') return std::nullopt;
    ScryptHash hash;
    // These are views into stored, which must outlive the result.
    hash.setting = stored.substr(0, key_mark);
    hash.salt = hash.setting.substr(kSaltStart);
    if (!std::all_of(hash.salt.begin(), hash.salt.end(), in_alphabet)) return std::nullopt;

    const std::optional<std::uint32_t> log2_n = decode_number(stored.substr(kPrefix.size(), 1));
    const std::optional<std::uint32_t> r =
        decode_number(stored.substr(kPrefix.size() + 1, kNumberSize));
    const std::optional<std::uint32_t> p =
        decode_number(stored.substr(kPrefix.size() + 1 + kNumberSize, kNumberSize));
    if (!log2_n || !r || !p) return std::nullopt;
    // The cost is only decoded here; scrypt refuses one that is not affordable.
    hash.cost = {*log2_n, *r, *p};
    return hash;
}

void append_crypt_base64(std::span<const std::uint8_t> bytes, std::string& text) {
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const std::size_t group = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < group; ++k) {
            value |= static_cast<std::uint32_t>(bytes[start + k]) << (8 * k);
        }
        // The 32-byte key makes ten full groups of four characters, and its last two bytes, 16
        // bits, make three: 43 in all.
        for (std::size_t bits = 0; bits < 8 * group; bits += 6)
            text += kAlphabet[(value >> bits) & 63];
    }
}

}  // namespace brix
