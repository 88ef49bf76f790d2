#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brix {

// Tells whether a typed password is the one a stored hash was made from. The login
// depends only on this, so each platform brings the verifier that knows its
// installation's hashes: the hashing library differs from one platform to the next.
class PasswordCheck {
public:
    virtual ~PasswordCheck() = default;
    // A stored hash of a method the verifier does not know, or a malformed one, matches
    // no password.
    virtual bool verify(std::string_view typed, std::string_view stored_hash) const = 0;

protected:
    PasswordCheck() = default;
    PasswordCheck(const PasswordCheck&) = default;
    PasswordCheck& operator=(const PasswordCheck&) = default;
};

// Compares in a time that depends on the lengths alone, so that how long a comparison
// takes tells nothing about how much of a hash was right.
bool same_bytes(std::string_view a, std::string_view b);

// Overwrite memory that held a secret, in a way the compiler may not leave out; a
// string is emptied too.
void wipe_bytes(void* bytes, std::size_t size);
void wipe(std::string& secret);

}  // namespace brix
