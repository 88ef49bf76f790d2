#include "known_password_check.h"

#include <algorithm>

#include "session/accounts.h"
#include "session/crypt_password_check.h"
#include "violation.h"

namespace brix::fuzz {
namespace {

// The default test passwords, in the forms the login accepts.
constexpr std::string_view kDefaultPasswords[] = {"vortex", "VORTEX", "lanterns", "LANTERNS"};

}  // namespace

KnownPasswordCheck::KnownPasswordCheck() {
    const CryptPasswordCheck real;
    for (Role role : {Role::Leader, Role::Demo, Role::Guest}) {
        for (std::string_view hash : account_of(role).password_hashes) {
            const auto* password = std::find_if(
                std::begin(kDefaultPasswords), std::end(kDefaultPasswords),
                [&](std::string_view candidate) { return real.verify(candidate, hash); });
            // Without its password a hash would match nothing here, though the real check
            // would accept a login with it: the fuzzer would miss that session.
            if (password == std::end(kDefaultPasswords)) {
                violated("a stored hash matches none of the default passwords");
            }
            m_known.push_back({hash, *password});
        }
    }
}

bool KnownPasswordCheck::verify(std::string_view typed, std::string_view stored_hash) const {
    for (const Known& known : m_known) {
        if (known.hash == stored_hash) return same_bytes(typed, known.password);
    }
    return false;
}

}  // namespace brix::fuzz
