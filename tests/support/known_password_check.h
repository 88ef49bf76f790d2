#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "password_check/password_check.h"

namespace brix::testing {

// The real check is asked once for each stored hash, on the hash's first question, which
// of the test's copies of the default passwords it accepts; from then on a typed password
// matches the hash exactly when it is that copy. For the default accounts this gives the
// real check's every answer without scrypt's cost on each login (some 44 ms, 200 ms under
// the sanitizers): for the fuzzers, which log in many thousands of times a second, and for
// the tests where the password is not the point. The tests of the hashes keep the real
// check.
class KnownPasswordCheck final : public PasswordCheck {
public:
    bool verify(std::string_view typed, std::string_view stored_hash) const override;

private:
    struct Known {
        std::string_view hash;
        std::string_view password;
    };
    std::string_view password_of(std::string_view stored_hash, std::string_view typed) const;

    mutable std::mutex m_mutex;
    mutable std::vector<Known> m_known;
};

// One for the whole process, so that each hash costs the real check once.
const KnownPasswordCheck& known_password_check();

}  // namespace brix::testing
