#pragma once

#include <string_view>

#include "password_check/password_check.h"
#include "settings/user_account.h"

namespace brix {

// The installation's account of a role; the settings hold exactly one of each.
const UserAccount& account_of(Role role);

bool has_name(const UserAccount& account, std::string_view name);

// Asks the check about each of the account's stored hashes. Every hash is tried, so
// timing tells nothing about which one matched.
bool password_matches(const UserAccount& account, std::string_view typed,
                      const PasswordCheck& check);

}  // namespace brix
