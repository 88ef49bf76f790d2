#include "password_check/password_check.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "crypt_check/crypt_password_check.h"
#include "login/accounts.h"
#include "login/login.h"
#include "support/scripted_frontend.h"
#include "support/system_run.h"
#include "system/system.h"

namespace brix {
namespace {

// Made for these tests with crypt_gensalt and crypt_r, from the password "open sesame".
constexpr std::string_view kYescryptHash =
    "$y$j9T$Fa7Emr3sIoSmp9IprlOf30$gj.juWLe8GMpNsD0qJBowo9uPp1JeTZkvoINezEj2D5";
constexpr std::string_view kSha512Hash =
    "$6$9joOsQs5E2xayqeb$CkKB6K7SBFPlSBoWOB29X.TNpEKknxAafZ8mIdcQ4KhqIs.QYX1eByW4nvKALISsMJDwsm10"
    "tpVQ7ukUyiVYb1";

TEST(CryptPasswordCheck, HashesWithTheStoredHashsOwnMethodAndSalt) {
    struct Case {
        std::string_view typed;
        std::string_view stored;
        bool matches;
    };
    const std::string last_changed =
        std::string(kYescryptHash.substr(0, kYescryptHash.size() - 1)) + "6";
    const Case cases[] = {
        {"open sesame", kYescryptHash, true},
        {"open sesame", kSha512Hash, true},
        {"Open sesame", kYescryptHash, false},
        {"open sesam", kYescryptHash, false},
        {"open sesame ", kSha512Hash, false},
        {"", kYescryptHash, false},
        {"open sesame", kYescryptHash.substr(0, kYescryptHash.size() - 1), false},
        {"open sesame", last_changed, false},
        // Malformed or foreign hashes match nothing, the password itself stored bare included.
        {"open sesame", "open sesame", false},
        {"", "", false},
        {"open sesame", "*0", false},
        {"open sesame", "$y$", false},
        {"open sesame", "$6$", false},
    };
    const CryptPasswordCheck check;
    for (const Case& c : cases) {
        EXPECT_EQ(check.verify(c.typed, c.stored), c.matches) << c.typed << " / " << c.stored;
    }
}

// A check that answers from a table and notes each question it is asked.
class RecordingCheck final : public PasswordCheck {
public:
    explicit RecordingCheck(std::string_view matching_hash) : m_matching_hash(matching_hash) {}

    bool verify(std::string_view typed, std::string_view stored_hash) const override {
        m_asked.emplace_back(std::string(typed) + " @ " + std::string(stored_hash));
        return stored_hash == m_matching_hash;
    }
    const std::vector<std::string>& asked() const { return m_asked; }

private:
    std::string_view m_matching_hash;
    mutable std::vector<std::string> m_asked;
};

TEST(PasswordMatches, AsksAboutEveryStoredHashEvenAfterAMatch) {
    const UserAccount& leader = account_of(Role::Leader);
    ASSERT_EQ(leader.password_hashes.size(), 2u);
    const std::string first(leader.password_hashes[0]);
    const std::string second(leader.password_hashes[1]);

    const RecordingCheck first_matches(first);
    EXPECT_TRUE(password_matches(leader, "typed", first_matches));
    EXPECT_EQ(first_matches.asked(),
              (std::vector<std::string>{"typed @ " + first, "typed @ " + second}));

    const RecordingCheck second_matches(second);
    EXPECT_TRUE(password_matches(leader, "typed", second_matches));

    const RecordingCheck none_matches("no such hash");
    EXPECT_FALSE(password_matches(leader, "typed", none_matches));
    EXPECT_EQ(none_matches.asked().size(), 2u);

    // The guest has no password: no hash to ask about, and nothing typed is one.
    const RecordingCheck guest_check("");
    EXPECT_FALSE(password_matches(account_of(Role::Guest), "", guest_check));
    EXPECT_TRUE(guest_check.asked().empty());
}

// The login hands the check exactly what was typed, and its answer decides.
TEST(PasswordMatches, TheLoginAsksThePlatformsCheck) {
    const UserAccount& demo = account_of(Role::Demo);
    const RecordingCheck check(demo.password_hashes[1]);
    testing::ScriptedFrontend keys;
    Console console(keys);
    Navigator nav(console, brix_desktop());
    nav.set_password_check(check);
    keys.type("anyone\nx\nOpen Sesame\n");
    EXPECT_THROW(nav.open(LoginScreen::run), testing::ScriptExhausted);

    EXPECT_EQ(check.asked().front(), "Open Sesame @ " + std::string(demo.password_hashes[0]));
    EXPECT_EQ(testing::text_at(console.display().grid(), 12, 35, 18), "Welcome Demo user!");
}

// A system wired without a check refuses to guess: neither everyone nor no one gets in.
TEST(PasswordMatches, ALoginWithoutACheckFailsLoudly) {
    testing::ScriptedFrontend keys;
    Console console(keys);
    Navigator nav(console, brix_desktop());
    keys.type(testing::kLeaderLogin);
    EXPECT_THROW(nav.open(LoginScreen::run), std::logic_error);
    EXPECT_FALSE(keys.ended());
}

}  // namespace
}  // namespace brix
