#include "crypt_check/crypt_password_check.h"

#include <crypt.h>

#include <memory>
#include <string>

namespace brix {

bool CryptPasswordCheck::verify(std::string_view typed, std::string_view stored_hash) const {
    // crypt_data is large; keep it off the stack, and wipe it since it holds the password.
    auto data = std::make_unique<crypt_data>();
    std::string phrase(typed);
    const std::string setting(stored_hash);
    const char* hashed = crypt_r(phrase.c_str(), setting.c_str(), data.get());
    // A failed hashing gives a token that starts with '*' and is never a hash.
    const bool matched = hashed != nullptr && hashed[0] != '*' && same_bytes(hashed, stored_hash);
    wipe(phrase);
    wipe_bytes(data.get(), sizeof(crypt_data));
    return matched;
}

}  // namespace brix
