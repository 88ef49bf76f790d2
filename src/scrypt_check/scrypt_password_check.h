#pragma once

#include "password_check/password_check.h"

namespace brix {

// scrypt hashes in crypt's "$7$" form, checked with the standard library alone, so that a
// platform without libxcrypt (the browser) checks the same installation hashes as the
// programs that have it. A hash of another method, a malformed one, or one whose cost is
// beyond what a check will spend matches no password.
class ScryptPasswordCheck final : public PasswordCheck {
public:
    bool verify(std::string_view typed, std::string_view stored_hash) const override;
};

}  // namespace brix
