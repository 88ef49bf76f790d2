/*
 * Finds accounts by role, matches login names and checks typed passwords against stored crypt
 * hashes. A check hashes a copy of the phrase once per stored hash, compares each result with that
 * hash, and overwrites both the copy and crypt's work area before it returns.
 */
#include "session/accounts.h"

#include <crypt.h>

#include <algorithm>
#include <memory>

#include "settings/settings.h"

namespace brix {
namespace {

// Differences are gathered over the whole length instead of stopping at the first, so the time
// taken does not tell where two hashes part.
bool same_bytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

void wipe_bytes(void* bytes, std::size_t size) {
    volatile unsigned char* p = static_cast<unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace

const UserAccount& account_of(Role role) {
    // Dereferenced without a check: settings.h asserts at compile time that each role has exactly
    // one account.
    return *std::find_if(std::begin(user_accounts), std::end(user_accounts),
                         [role](const UserAccount& a) { return a.role == role; });
}

bool has_name(const UserAccount& account, std::string_view name) {
    return std::find(account.names.begin(), account.names.end(), name) != account.names.end();
}

bool password_matches(const UserAccount& account, std::string_view typed) {
    // crypt_data is large; keep it off the stack, and wipe it since it holds the password.
    auto data = std::make_unique<crypt_data>();
    std::string phrase(typed);
    bool matched = false;
    for (std::string_view stored : account.password_hashes) {
        const std::string setting(stored);
        const char* hashed = crypt_r(phrase.c_str(), setting.c_str(), data.get());
        // crypt_r reports failure as null or as a string starting with '*', depending on the
        // library.
        if (hashed != nullptr && hashed[0] != '*' && same_bytes(hashed, stored)) matched = true;
    }
    wipe(phrase);
    wipe_bytes(data.get(), sizeof(crypt_data));
    return matched;
}

void wipe(std::string& secret) {
    wipe_bytes(secret.data(), secret.size());
    secret.clear();
}

}  // namespace brix
