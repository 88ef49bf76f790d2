#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/password_check.h"

namespace brix::fuzz {

// The real check answers once for each stored hash of the installation and each of the
// test's copies of the default passwords; from then on a typed password matches a hash
// exactly when it is the copy that the real check accepted for it. For the default
// accounts this gives the real check's every answer, without scrypt's cost on each
// run: a fuzzer logs in many thousands of times a second.
class KnownPasswordCheck final : public PasswordCheck {
public:
    KnownPasswordCheck();
    bool verify(std::string_view typed, std::string_view stored_hash) const override;

private:
    struct Known {
        std::string_view hash;
        std::string_view password;
    };
    std::vector<Known> m_known;
};

}  // namespace brix::fuzz
