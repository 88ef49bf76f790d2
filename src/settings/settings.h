#pragma once

#include <algorithm>
#include <string_view>

#include "settings/user_account.h"

// The build names the installation's settings file; the default is settings/installation.h.
#include BRIX_SETTINGS_FILE

namespace brix {

using installation::about_notice;
using installation::leader_email;
using installation::user_accounts;

// The leader's e-mail row of the member database has room for 27 characters.
static_assert(leader_email.size() <= 27, "leader_email must fit in 27 characters");
// The About box's notice line has room for 34 characters.
static_assert(about_notice.size() <= 34, "about_notice must fit in 34 characters");

constexpr bool has_one_account_of_each_role() {
    auto count = [](Role role) {
        return std::count_if(std::begin(user_accounts), std::end(user_accounts),
                             [role](const UserAccount& a) { return a.role == role; });
    };
    return count(Role::Leader) == 1 && count(Role::Demo) == 1 && count(Role::Guest) == 1;
}
static_assert(has_one_account_of_each_role(),
              "user_accounts needs one leader, one demo and one guest");

}  // namespace brix
