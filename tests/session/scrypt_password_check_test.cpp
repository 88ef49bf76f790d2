#include "scrypt_check/scrypt_password_check.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "crypt_check/crypt_password_check.h"
#include "login/accounts.h"

namespace brix {
namespace {

// libxcrypt's own "$7$" setting at a cost count, salted from chosen bytes.
std::string libxcrypt_setting(unsigned long count, std::string_view salt_bytes) {
    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> setting{};
    const char* made =
        crypt_gensalt_rn("$7$", count, salt_bytes.data(), static_cast<int>(salt_bytes.size()),
                         setting.data(), static_cast<int>(setting.size()));
    EXPECT_NE(made, nullptr) << count;
    return made != nullptr ? made : "";
}

// The same salt under another cost: the characters of N, r and p replaced.
std::string with_cost(std::string setting, std::string_view cost) {
    return setting.replace(3, cost.size(), cost);
}

// The hash libxcrypt makes of a password with a setting.
std::string libxcrypt_hash(std::string_view password, const std::string& setting) {
    crypt_data data{};
    const char* hashed = crypt_rn(std::string(password).c_str(), setting.c_str(), &data,
                                  static_cast<int>(sizeof data));
    EXPECT_TRUE(hashed != nullptr && hashed[0] != '*') << setting;
    return hashed != nullptr ? hashed : "";
}

// Typed texts next to a password: itself, its last character changed, one more, its first
// half, and nothing at all.
std::array<std::string, 5> typed_near(const std::string& password) {
    std::string changed = password;
    if (!changed.empty()) changed.back() = static_cast<char>(changed.back() ^ 1);
    return {password, changed, password + "x", password.substr(0, password.size() / 2), ""};
}

// Both checks give the same answer for every typed text, and it is yes for the password
// alone: costs that vary N, r and p, salts short, long and empty, a password longer than a
// hash block, bytes beyond ASCII.
TEST(ScryptPasswordCheck, AgreesWithLibxcrypt) {
    const std::string salted = libxcrypt_setting(6, "sixteen bytes!!!");
    const std::string long_salted = libxcrypt_setting(6, std::string(64, '\x5a'));
    struct Case {
        std::string password;
        std::string setting;
    };
    const Case cases[] = {
        {"vortex", with_cost(salted, "4/..../....")},            // N = 2^6, r = 1, p = 1
        {"lanterns", with_cost(salted, "06....1....")},          // N = 2^2, r = 8, p = 3
        {"open sesame", with_cost(long_salted, "5.0...0....")},  // N = 2^7, r = 128, p = 2
        {"\xc3\xa9t\xc3\xa9 \xff", "$7$3/..../...."},            // no salt at all
        {std::string(100, 'p'), with_cost(salted, "4/..../....")},
        {"", with_cost(salted, "2/..../....")},
    };
    const ScryptPasswordCheck ours;
    const CryptPasswordCheck libxcrypt;
    for (const Case& c : cases) {
        const std::string stored = libxcrypt_hash(c.password, c.setting);
        for (const std::string& typed : typed_near(c.password)) {
            SCOPED_TRACE(::testing::Message() << stored << " / " << typed);
            const bool is_password = typed == c.password;
            EXPECT_EQ(libxcrypt.verify(typed, stored), is_password);
            EXPECT_EQ(ours.verify(typed, stored), is_password);
        }
    }
    // And at libxcrypt's own cost, as crypt_gensalt gives it.
    const std::string stored = libxcrypt_hash("vortex", salted);
    EXPECT_TRUE(ours.verify("vortex", stored));
    EXPECT_FALSE(ours.verify("vortez", stored));
}

// Each hash of the installation is accepted by both checks for its own password and
// refused for the other forms.
TEST(ScryptPasswordCheck, ChecksTheInstallationsHashesAsLibxcryptDoes) {
    struct Case {
        Role role;
        std::array<std::string_view, 2> passwords;
    };
    const Case cases[] = {
        {Role::Leader, {"vortex", "VORTEX"}},
        {Role::Demo, {"lanterns", "LANTERNS"}},
    };
    constexpr std::string_view kAllForms[] = {"vortex", "VORTEX", "lanterns", "LANTERNS"};
    const ScryptPasswordCheck ours;
    const CryptPasswordCheck libxcrypt;
    for (const Case& c : cases) {
        const UserAccount& account = account_of(c.role);
        ASSERT_EQ(account.password_hashes.size(), c.passwords.size());
        for (std::size_t i = 0; i < c.passwords.size(); ++i) {
            const std::string_view hash = account.password_hashes[i];
            for (std::string_view typed : kAllForms) {
                SCOPED_TRACE(::testing::Message() << hash << " / " << typed);
                const bool own = typed == c.passwords[i];
                EXPECT_EQ(ours.verify(typed, hash), own);
                EXPECT_EQ(libxcrypt.verify(typed, hash), own);
            }
        }
    }
}

// A hash that is not well formed, or asks a cost beyond the limits, matches no password,
// not even the one it was made from.
TEST(ScryptPasswordCheck, RefusesMalformedAndCostlyHashes) {
    const std::string setting = libxcrypt_setting(6, "sixteen bytes!!!");
    const std::string good = libxcrypt_hash("vortex", with_cost(setting, "4/..../...."));
    const std::string key_mark = good.substr(0, good.rfind('$'));
    ASSERT_TRUE(ScryptPasswordCheck().verify("vortex", good));

    const std::string malformed[] = {
        "",
        "$7$",
        good.substr(0, good.size() - 1),
        good + ".",
        key_mark,
        key_mark + "$",
        good.substr(1),                                      // no leading '$'
        "$8" + good.substr(2),                               // another method's prefix
        std::string(good).replace(key_mark.size(), 1, "."),  // no '$' before the key
        std::string(good).replace(16, 1, "!"),               // salt outside the alphabet
        std::string(good).replace(good.size() - 5, 1, "!"),  // key outside the alphabet
        std::string(good).replace(5, 1, "+"),                // r outside the alphabet
        std::string(good).replace(3, 1, "K"),                // N = 2^22: 512 MiB
        std::string(good).replace(3, 1, "z"),                // N = 2^63
        std::string(good).replace(3, 1, "."),                // N = 1
        std::string(good).replace(4, 5, "zzzzz"),            // r = 2^30 - 1
        std::string(good).replace(9, 5, "zzzzz"),            // p = 2^30 - 1
        std::string(good).replace(4, 5, "....."),            // r = 0
        std::string(good).replace(9, 5, "....."),            // p = 0
        "$y$j9T$pkGxe4j3xbCj9iwsZVe6C0$BTtuhRT0KfS5XuWA57pr5l5rtbu8CyWiJ6sm9B//PUC",  // yescrypt
    };
    const ScryptPasswordCheck ours;
    for (const std::string& stored : malformed) {
        EXPECT_FALSE(ours.verify("vortex", stored)) << stored;
    }
}

}  // namespace
}  // namespace brix
