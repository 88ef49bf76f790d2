#include "scrypt_check/scrypt_password_check.h"

#include <array>
#include <optional>
#include <string>

#include "scrypt_check/scrypt.h"
#include "scrypt_check/scrypt_hash.h"
#include "scrypt_check/sha256.h"

namespace brix {

bool ScryptPasswordCheck::verify(std::string_view typed, std::string_view stored_hash) const {
    const std::optional<ScryptHash> hash = parse_scrypt_hash(stored_hash);
    if (!hash) return false;
    std::array<std::uint8_t, kScryptKeySize> key{};
    if (!scrypt(bytes_of(typed), bytes_of(hash->salt), hash->cost, key)) return false;

    // The hash this password gives, built in place so that no copy of the key is left behind.
    std::string computed;
    computed.reserve(stored_hash.size());
    computed.append(hash->setting).append(1, '$');
    append_crypt_base64(key, computed);
    const bool matched = same_bytes(computed, stored_hash);
    wipe(computed);
    wipe_bytes(key.data(), key.size());
    return matched;
}

}  // namespace brix
