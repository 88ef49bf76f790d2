#pragma once

#include <cstdint>
#include <span>

#include "scrypt_check/sha256.h"

namespace brix {

// HMAC-SHA-256 under one key, for any number of messages: the key is hashed into the
// inner and outer states once, and each message starts from a copy of them.
class HmacSha256 {
public:
    explicit HmacSha256(std::span<const std::uint8_t> key);

    // A hash keyed for one message: give it the message, then hand it to finish.
    Sha256 start() const { return m_inner; }
    Sha256Digest finish(Sha256& inner) const;

private:
    Sha256 m_inner;
    Sha256 m_outer;
};

// PBKDF2 with HMAC-SHA-256, filling all of derived.
void pbkdf2_hmac_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> derived);

}  // namespace brix
