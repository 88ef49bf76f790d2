#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brix {

enum class SessionKind : std::uint8_t { Member, Guest };

enum class Role : std::uint8_t { Leader, Demo, Guest };

// One account of the login. Names compare exactly, case included. Passwords are kept
// only as crypt(3) hashes; a guest account has none.
struct UserAccount {
    Role role;
    std::span<const std::string_view> names;
    std::string_view rank;
    std::span<const std::string_view> password_hashes;
    SessionKind session_kind;
};

}  // namespace brix
