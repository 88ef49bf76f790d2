#include "support/known_password_check.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "crypt_check/crypt_password_check.h"

namespace brix::testing {
namespace {

// The default test passwords, in the forms the login accepts.
constexpr std::string_view kDefaultPasswords[] = {"vortex", "VORTEX", "lanterns", "LANTERNS"};

bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool KnownPasswordCheck::verify(std::string_view typed, std::string_view stored_hash) const {
    const std::scoped_lock lock(m_mutex);
    return same_bytes(typed, password_of(stored_hash, typed));
}

std::string_view KnownPasswordCheck::password_of(std::string_view stored_hash,
                                                 std::string_view typed) const {
    for (const Known& known : m_known) {
        if (known.hash == stored_hash) return known.password;
    }
    // The defaults that no hash has taken yet, those with the typed password's letters
    // first: a login's first questions cost the real check no more than it would answer.
    std::vector<std::string_view> untaken;
    for (const std::string_view password : kDefaultPasswords) {
        if (std::none_of(m_known.begin(), m_known.end(),
                         [&](const Known& known) { return known.password == password; })) {
            untaken.push_back(password);
        }
    }
    std::stable_partition(untaken.begin(), untaken.end(),
                          [&](std::string_view password) { return same_letters(password, typed); });
    const CryptPasswordCheck real;
    for (const std::string_view password : untaken) {
        if (real.verify(password, stored_hash)) {
            m_known.push_back({stored_hash, password});
            return password;
        }
    }
    // Without its password a hash would match nothing here, though the real check would
    // accept a login with it: a run would miss that session.
    throw std::logic_error("a stored hash matches none of the default passwords");
}

const KnownPasswordCheck& known_password_check() {
    static const KnownPasswordCheck check;
    return check;
}

}  // namespace brix::testing
