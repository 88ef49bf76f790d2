/*
 * Stretches a password and salt into as many key bytes as the caller's span holds. One keyed
 * HmacSha256 serves the whole derivation: start gives a copy of its inner state, the message goes
 * into that copy, and finish passes the inner digest through a copy of the outer state.
 */
#include "scrypt_check/pbkdf2.h"

#include <algorithm>
#include <array>

#include "password_check/password_check.h"

namespace brix {

HmacSha256::HmacSha256(std::span<const std::uint8_t> key) {
    // A key longer than a block is replaced by its digest; a shorter one is padded with zeros.
    std::array<std::uint8_t, Sha256::kBlockSize> padded{};
    if (key.size() > padded.size()) {
        Sha256Digest digest = sha256(key);
        std::copy(digest.begin(), digest.end(), padded.begin());
        wipe_bytes(digest.data(), digest.size());
    } else {
        std::copy(key.begin(), key.end(), padded.begin());
    }
    for (std::uint8_t& byte : padded) byte ^= 0x36;
    // The pad is exactly one block, so update compresses it at once and the copies made later
    // start with nothing pending.
    m_inner.update(padded);
    // 0x36 ^ 0x5c turns the inner pad into the outer one.
    for (std::uint8_t& byte : padded) byte ^= 0x36 ^ 0x5c;
    m_outer.update(padded);
    wipe_bytes(padded.data(), padded.size());
}

// Spends the caller's inner hash but only copies m_outer, so the same key can go on to further
// messages.
Sha256Digest HmacSha256::finish(Sha256& inner) const {
    Sha256Digest inner_digest = inner.finish();
    Sha256 outer = m_outer;
    outer.update(inner_digest);
    wipe_bytes(inner_digest.data(), inner_digest.size());
    return outer.finish();
}

void pbkdf2_hmac_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> derived) {
    const HmacSha256 hmac(password);
    // Block numbers start at 1 and enter the hash as four bytes, highest first. An empty span runs
    // no round and writes nothing.
    for (std::uint32_t block = 1; !derived.empty(); ++block) {
        const std::array<std::uint8_t, 4> block_number = {
            static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
            static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
        Sha256 first = hmac.start();
        first.update(salt);
        first.update(block_number);
        Sha256Digest chained = hmac.finish(first);
        Sha256Digest sum = chained;
        // The first HMAC is already in sum, so one iteration, as scrypt asks for, skips this loop.
        for (std::uint32_t i = 1; i < iterations; ++i) {
            Sha256 next = hmac.start();
            next.update(chained);
            chained = hmac.finish(next);
            for (std::size_t k = 0; k < sum.size(); ++k) sum[k] ^= chained[k];
        }
        // The last block may be cut short: 40 bytes take 32 from block 1 and 8 from block 2.
        const std::size_t taken = std::min(derived.size(), sum.size());
        std::copy_n(sum.begin(), taken, derived.begin());
        derived = derived.subspan(taken);
        wipe_bytes(chained.data(), chained.size());
        wipe_bytes(sum.data(), sum.size());
    }
}

}  // namespace brix
