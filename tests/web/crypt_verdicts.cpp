// libxcrypt's verdicts, for the test of the page's password check to agree with: as JSON,
// under "installation" each of the installation's hashes with each account's passwords in
// both forms, and under "made" hashes that libxcrypt makes at costs that vary N, r and p,
// with salts short, long and empty, a password longer than a hash block and bytes beyond
// ASCII, each with typed texts next to its password. Each case gives the stored hash, the
// typed bytes in hex, whether they are the password the hash was made from, and libxcrypt's
// verdict.
#include <crypt.h>

#include <array>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "crypt_check/crypt_password_check.h"
#include "login/accounts.h"

namespace {

struct Case {
    std::string stored;
    std::string typed;
    bool own;
};

// libxcrypt's own "$7$" setting at a cost count, salted from chosen bytes, with the
// characters of N, r and p replaced by a cost of the test's where one is given.
std::string libxcrypt_setting(unsigned long count, std::string_view salt_bytes,
                              std::string_view cost = {}) {
    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> setting{};
    const char* made =
        crypt_gensalt_rn("$7$", count, salt_bytes.data(), static_cast<int>(salt_bytes.size()),
                         setting.data(), static_cast<int>(setting.size()));
    if (made == nullptr) throw std::runtime_error("crypt_gensalt_rn failed");
    return std::string(made).replace(3, cost.size(), cost);
}

// The hash libxcrypt makes of a password with a setting.
std::string libxcrypt_hash(const std::string& password, const std::string& setting) {
    crypt_data data{};
    const char* hashed = crypt_rn(password.c_str(), setting.c_str(), &data, sizeof data);
    if (hashed == nullptr || hashed[0] == '*') throw std::runtime_error("crypt_rn: " + setting);
    return hashed;
}

// Typed texts next to a password: itself, its last character changed, one more, its first
// half, and nothing at all.
void add_near(std::vector<Case>& cases, const std::string& password, const std::string& setting) {
    const std::string stored = libxcrypt_hash(password, setting);
    std::string changed = password;
    if (!changed.empty()) changed.back() = static_cast<char>(changed.back() ^ 1);
    for (const std::string& typed : {password, changed, password + "x",
                                     password.substr(0, password.size() / 2), std::string()}) {
        cases.push_back({stored, typed, typed == password});
    }
}

void print(const char* name, const std::vector<Case>& cases, const char* after) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const brix::CryptPasswordCheck libxcrypt;
    std::printf("\"%s\": [\n", name);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::string hex;
        for (const char byte : c.typed) {
            const auto value = static_cast<unsigned char>(byte);
            hex += kDigits[value >> 4];
            hex += kDigits[value & 15];
        }
        std::printf("  {\"stored\": \"%s\", \"typed\": \"%s\", \"own\": %s, \"libxcrypt\": %s}%s\n",
                    c.stored.c_str(), hex.c_str(), c.own ? "true" : "false",
                    libxcrypt.verify(c.typed, c.stored) ? "true" : "false",
                    i + 1 < cases.size() ? "," : "");
    }
    std::printf("]%s\n", after);
}

void print_verdicts() {
    struct Account {
        brix::Role role;
        std::array<std::string_view, 2> passwords;
    };
    constexpr Account kAccounts[] = {
        {brix::Role::Leader, {"vortex", "VORTEX"}},
        {brix::Role::Demo, {"lanterns", "LANTERNS"}},
    };
    constexpr std::string_view kAllForms[] = {"vortex", "VORTEX", "lanterns", "LANTERNS"};
    std::vector<Case> installation;
    for (const Account& account : kAccounts) {
        const auto& hashes = brix::account_of(account.role).password_hashes;
        if (hashes.size() != account.passwords.size()) throw std::runtime_error("hash count");
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            for (const std::string_view typed : kAllForms) {
                installation.push_back(
                    {std::string(hashes[i]), std::string(typed), typed == account.passwords[i]});
            }
        }
    }

    const std::string salt = "sixteen bytes!!!";
    const std::string long_salt(64, '\x5a');
    std::vector<Case> made;
    add_near(made, "vortex", libxcrypt_setting(6, salt, "4/..../...."));    // N = 2^6, r = 1, p = 1
    add_near(made, "lanterns", libxcrypt_setting(6, salt, "06....1...."));  // N = 2^2, r = 8, p = 3
    // N = 2^7, r = 128, p = 2
    add_near(made, "open sesame", libxcrypt_setting(6, long_salt, "5.0...0...."));
    add_near(made, "\xc3\xa9t\xc3\xa9 \xff", "$7$3/..../....");  // no salt at all
    add_near(made, std::string(100, 'p'), libxcrypt_setting(6, salt, "4/..../...."));
    add_near(made, "", libxcrypt_setting(6, salt, "2/..../...."));
    add_near(made, "vortex", libxcrypt_setting(6, salt));  // libxcrypt's own cost for its count

    std::printf("{\n");
    print("installation", installation, ",");
    print("made", made, "");
    std::printf("}\n");
}

}  // namespace

int main() {
    try {
        print_verdicts();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brix_crypt_verdicts: %s\n", error.what());
        return 1;
    }
}
