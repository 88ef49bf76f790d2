#include "scrypt_check/scrypt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <vector>

#include "password_check/password_check.h"
#include "scrypt_check/pbkdf2.h"

namespace brix {
namespace {

constexpr std::size_t kSalsaWords = 16;
constexpr std::uint64_t kBlockBytesPerR = 128;

using SalsaBlock = std::array<std::uint32_t, kSalsaWords>;

// One quarter round of Salsa20 on the words at a, b, c and d.
void quarter_round(SalsaBlock& x, std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
    x[b] ^= std::rotl(x[a] + x[d], 7);
    x[c] ^= std::rotl(x[b] + x[a], 9);
    x[d] ^= std::rotl(x[c] + x[b], 13);
    x[a] ^= std::rotl(x[d] + x[c], 18);
}

// The Salsa20 core reduced to eight rounds, in place: four pairs of a column round and a
// row round, then the input added word by word.
void salsa20_8(SalsaBlock& block) {
    SalsaBlock x = block;
    for (int pair = 0; pair < 4; ++pair) {
        quarter_round(x, 0, 4, 8, 12);
        quarter_round(x, 5, 9, 13, 1);
        quarter_round(x, 10, 14, 2, 6);
        quarter_round(x, 15, 3, 7, 11);
        quarter_round(x, 0, 1, 2, 3);
        quarter_round(x, 5, 6, 7, 4);
        quarter_round(x, 10, 11, 8, 9);
        quarter_round(x, 15, 12, 13, 14);
    }
    for (std::size_t i = 0; i < kSalsaWords; ++i) block[i] += x[i];
}

// BlockMix over 2r Salsa blocks: each block mixed into the running one, the results of the
// even blocks first, then those of the odd ones.
void block_mix(std::span<const std::uint32_t> in, std::span<std::uint32_t> out, std::size_t r) {
    SalsaBlock x;
    std::copy_n(in.end() - kSalsaWords, kSalsaWords, x.begin());
    for (std::size_t i = 0; i < 2 * r; ++i) {
        for (std::size_t k = 0; k < kSalsaWords; ++k) x[k] ^= in[i * kSalsaWords + k];
        salsa20_8(x);
        const std::size_t place = (i % 2) * r + i / 2;
        std::copy(x.begin(), x.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(place * kSalsaWords));
    }
    wipe_bytes(x.data(), sizeof x);
}

// ROMix on one lane of 32r words, in place; v holds N lanes and next is a lane to mix into.
void ro_mix(std::vector<std::uint32_t>& lane, std::vector<std::uint32_t>& next,
            std::vector<std::uint32_t>& v, const ScryptCost& cost) {
    const std::size_t words = lane.size();
    const std::size_t n = std::size_t{1} << cost.log2_n;
    for (std::size_t i = 0; i < n; ++i) {
        std::copy(lane.begin(), lane.end(), v.begin() + static_cast<std::ptrdiff_t>(i * words));
        block_mix(lane, next, cost.r);
        lane.swap(next);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Integerify: the first word of the last Salsa block, modulo N.
        const std::size_t j = lane[words - kSalsaWords] & (n - 1);
        for (std::size_t k = 0; k < words; ++k) lane[k] ^= v[j * words + k];
        block_mix(lane, next, cost.r);
        lane.swap(next);
    }
}

void wipe(std::vector<std::uint32_t>& words) {
    wipe_bytes(words.data(), words.size() * sizeof(std::uint32_t));
}

}  // namespace

bool affordable(const ScryptCost& cost) {
    if (cost.log2_n < 1 || cost.log2_n >= 64 || cost.r < 1 || cost.p < 1) return false;
    const std::uint64_t block_bytes = kBlockBytesPerR * cost.r;
    const std::uint64_t n = std::uint64_t{1} << cost.log2_n;
    // Divided rather than multiplied, so that no product can overflow.
    return block_bytes <= kScryptMaxMemory / n && cost.p <= kScryptMaxMemory / block_bytes &&
           cost.p <= kScryptMaxWork / (block_bytes * n);
}

bool scrypt(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
            const ScryptCost& cost, std::span<std::uint8_t> derived) {
    if (!affordable(cost)) return false;
    const std::size_t lane_bytes = kBlockBytesPerR * cost.r;
    const std::size_t lane_words = lane_bytes / sizeof(std::uint32_t);

    std::vector<std::uint8_t> lanes(lane_bytes * cost.p);
    pbkdf2_hmac_sha256(password, salt, 1, lanes);

    std::vector<std::uint32_t> lane(lane_words);
    std::vector<std::uint32_t> next(lane_words);
    std::vector<std::uint32_t> v(lane_words << cost.log2_n);
    for (std::size_t start = 0; start < lanes.size(); start += lane_bytes) {
        // The lane's bytes as little-endian words, mixed, and stored back the same way.
        for (std::size_t k = 0; k < lane_words; ++k) {
            const std::uint8_t* word = &lanes[start + 4 * k];
            lane[k] = static_cast<std::uint32_t>(word[0]) |
                      static_cast<std::uint32_t>(word[1]) << 8 |
                      static_cast<std::uint32_t>(word[2]) << 16 |
                      static_cast<std::uint32_t>(word[3]) << 24;
        }
        ro_mix(lane, next, v, cost);
        for (std::size_t k = 0; k < lane_words; ++k) {
            for (std::size_t b = 0; b < 4; ++b) {
                lanes[start + 4 * k + b] = static_cast<std::uint8_t>(lane[k] >> (8 * b));
            }
        }
    }
    pbkdf2_hmac_sha256(password, lanes, 1, derived);

    wipe_bytes(lanes.data(), lanes.size());
    wipe(lane);
    wipe(next);
    wipe(v);
    return true;
}

}  // namespace brix
