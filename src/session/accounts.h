#pragma once

#include <string>
#include <string_view>

#include "settings/user_account.h"

namespace brix {

// The installation's account of a role; the settings hold exactly one of each.
const UserAccount& account_of(Role role);

bool has_name(const UserAccount& account, std::string_view name);

// Hashes the typed password with each stored hash's own method and salt, and compares
// the results in constant time. Every hash is tried, so timing tells nothing about which.
bool password_matches(const UserAccount& account, std::string_view typed);

// Overwrites a string's characters before it is released.
void wipe(std::string& secret);

}  // namespace brix
