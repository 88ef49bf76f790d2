#pragma once

#include <cstdint>
#include <span>

namespace brix {

// scrypt's cost: N = 2^log2_n blocks of 128 * r bytes each, filled and read again in each
// of p independent lanes.
struct ScryptCost {
    std::uint32_t log2_n = 0;
    std::uint32_t r = 0;
    std::uint32_t p = 0;
};

// What a check is willing to spend. A stored hash is data, and its cost must not be able
// to exhaust the memory or stall the login: 256 MiB at most for the blocks or the lanes'
// buffer, and at most four times that filled over all lanes together.
inline constexpr std::uint64_t kScryptMaxMemory = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kScryptMaxWork = 4 * kScryptMaxMemory;

bool affordable(const ScryptCost& cost);

// Derives scrypt's key from the password and salt into all of derived. A cost that is not
// affordable derives nothing and gives false.
bool scrypt(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
            const ScryptCost& cost, std::span<std::uint8_t> derived);

}  // namespace brix
