#pragma once

#include "password_check/password_check.h"

namespace brix {

// crypt(3) hashes through libxcrypt: the typed password is hashed with the stored hash's
// own method and salt (scrypt for the default accounts), and the results compared.
class CryptPasswordCheck final : public PasswordCheck {
public:
    bool verify(std::string_view typed, std::string_view stored_hash) const override;
};

}  // namespace brix
