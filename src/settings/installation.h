// The installation's settings, reviewed like source and compiled in. An installation
// replaces this file with its own through the CMake option BRIX_SETTINGS_FILE.
//
// Passwords are yescrypt hashes; make one with: mkpasswd -m yescrypt 'the password'
#pragma once

#include <string_view>

#include "settings/user_account.h"

namespace brix::installation {

inline constexpr std::string_view leader_names[] = {"Vald", "vald"};
inline constexpr std::string_view leader_password_hashes[] = {
    "$y$j9T$pkGxe4j3xbCj9iwsZVe6C0$BTtuhRT0KfS5XuWA57pr5l5rtbu8CyWiJ6sm9B//PUC",
    "$y$j9T$cRb5kiAEaKkjugxKDy96Y/$weK.MQdPITTrG5InvTneGntLPuXgnDOYzWGq3wCzyt0",
};
inline constexpr std::string_view demo_names[] = {"Demo user", "demo user"};
inline constexpr std::string_view demo_password_hashes[] = {
    "$y$j9T$1n7rzNEVtAyRRuPz06QWW1$cRkTvE/kuLfBxmGKvUqHVGowu7wiOAjL7oHK5bhJZI2",
    "$y$j9T$gKbcGQKNHjcTbEcfRgkVE0$NeTDbgidBTpUVne2pzA5RxQ/hEhtGFn0WiFbneDP/c/",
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
