#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace brix {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The bytes of a text, as the hash functions take them.
inline std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// SHA-256 of a message given in any number of pieces. In a key derivation the state is
// keyed by the password, so it is wiped once the digest is taken and when it ends.
class Sha256 {
public:
    static constexpr std::size_t kBlockSize = 64;

    Sha256();
    // Copies are how a keyed state is reused for many messages.
    Sha256(const Sha256&) = default;
    Sha256& operator=(const Sha256&) = default;
    ~Sha256();

    void update(std::span<const std::uint8_t> bytes);
    // The digest of everything given so far; the state is spent afterwards.
    Sha256Digest finish();

private:
    void compress(std::span<const std::uint8_t, kBlockSize> block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, kBlockSize> m_pending{};
    std::size_t m_pending_size = 0;
    std::uint64_t m_message_size = 0;
};

Sha256Digest sha256(std::span<const std::uint8_t> message);

}  // namespace brix
