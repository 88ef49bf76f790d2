/*
 * Computes SHA-256 over a message that arrives in pieces. update gathers bytes in m_pending and
 * hands each full block to compress, which folds it into m_state; finish pads what is left,
 * compresses it and writes the state out as the digest. Between calls to update fewer than 64
 * bytes are pending, and both update and finish rely on that.
 */
#include "scrypt_check/sha256.h"

#include <algorithm>
#include <bit>

#include "password_check/password_check.h"

namespace brix {
namespace {

// The first 32 bits of the fractional parts of the square roots of the first eight primes.
constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Assembled byte by byte, so the result does not depend on the machine's byte order. The casts
// come before the shifts because a byte would otherwise be promoted to a signed int.
std::uint32_t load_big_endian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

}  // namespace

Sha256::Sha256() : m_state(kInitialState) {}

// Runs for every copy too, so the keyed states handed out by HmacSha256::start are wiped when they
// end, even if finish was not reached.
Sha256::~Sha256() {
    wipe_bytes(m_state.data(), sizeof m_state);
    wipe_bytes(m_pending.data(), sizeof m_pending);
}

// Accepts any length, including none. With 60 bytes pending, a piece of 70 first gives 4 to
// complete a block, then 64 for another, and leaves 2 pending.
void Sha256::update(std::span<const std::uint8_t> bytes) {
    m_message_size += bytes.size();
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), kBlockSize - m_pending_size);
        std::copy_n(bytes.begin(), taken,
                    m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending_size));
        m_pending_size += taken;
        bytes = bytes.subspan(taken);
        if (m_pending_size == kBlockSize) {
            compress(m_pending);
            m_pending_size = 0;
        }
    }
}

Sha256Digest Sha256::finish() {
    // Taken in bits, as the padding requires. The padding below is written straight into
    // m_pending, not through update, so it is not counted as message.
    const std::uint64_t message_bits = m_message_size * 8;
    // A one bit, zeros up to the last eight bytes of a block, then the message's length.
    m_pending[m_pending_size++] = 0x80;
    // The length needs the last eight bytes. A message of 55 bytes reaches 56 with the 0x80 and
    // fits one block; one of 56 reaches 57, so this block is filled with zeros and the length goes
    // into another.
    if (m_pending_size > kBlockSize - 8) {
        std::fill(m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending_size), m_pending.end(),
                  0);
        compress(m_pending);
        m_pending_size = 0;
    }
    std::fill(m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending_size), m_pending.end() - 8,
              0);
    for (std::size_t i = 0; i < 8; ++i) {
        // The lowest byte goes last, which stores the length highest byte first.
        m_pending[kBlockSize - 1 - i] = static_cast<std::uint8_t>(message_bits >> (8 * i));
    }
    compress(m_pending);

    Sha256Digest digest;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * k));
        }
    }
    // The starting state and the counters are not restored, so another message needs a new object
    // or a copy made before finish.
    wipe_bytes(m_state.data(), sizeof m_state);
    wipe_bytes(m_pending.data(), sizeof m_pending);
    return digest;
}

void Sha256::compress(std::span<const std::uint8_t, kBlockSize> block) {
    std::array<std::uint32_t, 64> schedule;
    // The first 16 words are the block itself; the other 48 are mixed from earlier words, with
    // sums wrapping modulo 2^32.
    for (std::size_t t = 0; t < 16; ++t) schedule[t] = load_big_endian(&block[4 * t]);
    for (std::size_t t = 16; t < 64; ++t) {
        const std::uint32_t s0 = std::rotr(schedule[t - 15], 7) ^ std::rotr(schedule[t - 15], 18) ^
                                 (schedule[t - 15] >> 3);
        const std::uint32_t s1 = std::rotr(schedule[t - 2], 17) ^ std::rotr(schedule[t - 2], 19) ^
                                 (schedule[t - 2] >> 10);
        schedule[t] = schedule[t - 16] + s0 + schedule[t - 7] + s1;
    }

    // A plain auto binds the names to a copy, so m_state keeps its old value for the addition
    // after the rounds.
    auto [a, b, c, d, e, f, g, h] = m_state;
    for (std::size_t t = 0; t < 64; ++t) {
        const std::uint32_t sum1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + sum1 + choice + kRoundConstants[t] + schedule[t];
        const std::uint32_t sum0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = sum0 + majority;
        // The words move down one place from the end, each read before it is overwritten; in the
        // reverse order a's new value would spread through all of them.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> worked = {a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < m_state.size(); ++i) m_state[i] += worked[i];
    // The schedule starts with the block's own words, which for an HMAC pad are the key under a
    // known mask.
    wipe_bytes(schedule.data(), sizeof schedule);
}

// The digest is returned by value, and the hash object wipes itself on leaving.
Sha256Digest sha256(std::span<const std::uint8_t> message) {
    Sha256 hash;
    hash.update(message);
    return hash.finish();
}

}  // namespace brix
