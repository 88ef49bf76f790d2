/*
 * Finds the configured account of a role and tells whether a name or a typed password belongs to
 * an account, leaving the hashing to the PasswordCheck it is given.
 */
#include "login/accounts.h"

#include <algorithm>

#include "settings/settings.h"

namespace brix {

// The search result is dereferenced untested, so a role without an account must not be passed.
const UserAccount& account_of(Role role) {
    return *std::find_if(std::begin(user_accounts), std::end(user_accounts),
                         [role](const UserAccount& a) { return a.role == role; });
}

bool has_name(const UserAccount& account, std::string_view name) {
    return std::find(account.names.begin(), account.names.end(), name) != account.names.end();
}

bool password_matches(const UserAccount& account, std::string_view typed,
                      const PasswordCheck& check) {
    bool matched = false;
    for (std::string_view stored : account.password_hashes) {
        // No short cut once one has matched.
        matched = check.verify(typed, stored) || matched;
    }
    return matched;
}

}  // namespace brix
