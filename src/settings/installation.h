// The installation's settings, reviewed like source and compiled in. An installation
// replaces this file with its own through the CMake option BRIX_SETTINGS_FILE.
//
// Passwords are scrypt hashes in crypt's "$7$" form, which libxcrypt checks in the native
// programs and the page's check, with @noble/hashes, in the browser. These cost N = 2^14,
// r = 8, p = 1 (16 MiB), a check's memory and time the browser affords too; make one with a
// fresh salt:
//   salt=$(head -c 18 /dev/urandom | base64 | tr + .)
//   mkpasswd -m scrypt -S "\$7\$C6..../....$salt" 'the password'
#pragma once

#include <string_view>

#include "settings/user_account.h"

namespace brix::installation {

inline constexpr std::string_view leader_names[] = {"Vald", "vald"};
inline constexpr std::string_view leader_password_hashes[] = {
    "$7$C6..../....6RWjC4Vjy..Dsj9sMMKmzqT1$gjVEAIx4w9iBFWAweudAoum4XeYHWMsVras2eMWexSC",
    "$7$C6..../....jQ/g8P8HdTRBwmJ0lXRLFD/F$CEwaxA3PfCo93P32t6MSlAcGlGQdejRELR9iF3aoPr9",
};
inline constexpr std::string_view demo_names[] = {"Demo user", "demo user"};
inline constexpr std::string_view demo_password_hashes[] = {
    "$7$C6..../....ry/DW5U9ES/RjxAoF9VOPN0r$k9DfMKAT6HHwdHrZdYOXaZ55uKjSn6hQknG/OQKE9E0",
    "$7$C6..../....7UYKMT0OWjhaiSuGURPNJ4ic$bGyEDuTvQE8MeXjlkuHBF8j3SyA7Pux/9JOtteN53t7",
};
inline constexpr std::string_view guest_names[] = {"guest", "Guest"};

inline constexpr UserAccount user_accounts[] = {
    {Role::Leader, leader_names, "Leader", leader_password_hashes, SessionKind::Member},
    {Role::Demo, demo_names, "Beta tester", demo_password_hashes, SessionKind::Member},
    {Role::Guest, guest_names, "Not required", {}, SessionKind::Guest},
};

// Shown on the leader's record card in the member database.
inline constexpr std::string_view leader_email = "vald@kalvorn.example";

// The last line of the About box.
inline constexpr std::string_view about_notice = "Licensed to Kalvorn Inc. members";

}  // namespace brix::installation
