/*
 * Runs the login: it draws the picture, reads a name and takes the leader's, the demo user's or
 * the guest's way. The first two need a password, and a wrong one ends the system through
 * terminate. An accepted member gets the desktop through the navigator's open; when that returns,
 * the login carries on to the guest notice, which hands over to the guest desktop. The session
 * kind is set before each desktop, as it decides which one is meant.
 */
#include "session/login.h"

#include "console/drawing.h"
#include "session/accounts.h"

namespace brix {
namespace {

// The field rows must agree with the prompts: three rows from 7 are those of name, rank and
// password, and 12 + 21 + 3 makes up the width of 36.
constexpr WindowBox kLoginBox{
    .top = 2,
    .left = 25,
    .width = 36,
    .body_rows = 11,
    .title = 3,
    .body = 3,
    .shadow = 3,
    .fields =
        FieldRows{.first = 7, .count = 3, .left_blocks = 12, .blanks = 21, .right_blocks = 3}};

constexpr Step kLoginPicture[] = {
    step::box(kLoginBox),
    step::line(5, 36, 2, "User Login:"),
    step::line(3, 33, 14, "Kalvorn Inc. Brix"),
    step::line(7, 26, 14, "User Name:"),
    step::line(8, 26, 14, "Rank:"),
    step::line(9, 26, 14, "Password:"),
};

// Has no pause, unlike the welcomes below: reject goes straight on to terminate.
constexpr Step kRejection[] = {
    step::tone(40),
    step::line(12, 35, 12, "Wrong User Info!"),
};

constexpr Step kDemoWelcome[] = {
    step::tone(350),
    step::line(12, 35, 14, "Welcome Demo user!"),
    step::pause(0),
};

constexpr Step kApproval[] = {
    step::tone(350),
    step::line(12, 35, 14, "APPROVED!"),
    step::pause(0),
};

constexpr Step kGuestGreeting[] = {
    step::tone(350),
    step::line(11, 30, 14, "Wecome Guest!"),
    step::pause(0),
};

// Drawn over whatever the screen shows; it covers the login box completely.
constexpr Step kGuestNotice[] = {
    step::box(
        {.top = 2, .left = 25, .width = 39, .body_rows = 11, .title = 3, .body = 3, .shadow = 3}),
    step::line(4, 26, 14, "Being a guest you may only go into"),
    step::line(5, 26, 14, "certain areas in our Brix. See "),
    step::line(6, 26, 14, "this was made for Kalvorn Inc. members"),
    step::line(7, 26, 14, "It was so that it would be easier to"),
    step::line(8, 26, 14, "do work for our group and know"),
    step::line(9, 26, 14, "each other better. You will not"),
    step::line(10, 26, 14, "be alowd in top secret and data"),
    step::line(11, 26, 14, "base. Thank and good night...."),
    step::pause(0),
};

// Rank and password; the rank is asked for but never checked. The password is read in
// black so that neither its "? " nor what is typed can be seen.
bool credentials_accepted(Navigator& nav, const UserAccount& account) {
    Console& console = nav.console();
    const PasswordCheck& check = nav.password_check();
    console.tone(300, kToneTicks);
    console.locate(8, 38);
    console.set_colour(14);
    console.read_line("");
    console.tone(300, kToneTicks);
    console.set_colour(0);
    console.locate(9, 38);
    std::string password = console.read_line("");
    const bool accepted = password_matches(account, password, check);
    // The verdict is taken first, as wiping empties the string.
    wipe(password);
    return accepted;
}

// The login relies on this not returning: what follows its password checks runs only for an
// accepted user.
[[noreturn]] void reject(Console& console) {
    draw(console, kRejection);
    console.set_colour(7);
    console.terminate();
}

void open_member_desktop(Navigator& nav, const UserAccount& account) {
    nav.set_session(account.session_kind);
    nav.open(open_desktop);
}

// The guest notice, then the guest desktop in the login's place: nothing follows it.
Next guest_notice(Navigator& nav) {
    draw(nav.console(), kGuestNotice);
    // After a member's desktop the session still has the member kind, so it must be replaced
    // before the desktop is opened again.
    nav.set_session(account_of(Role::Guest).session_kind);
    return run_in_place(open_desktop);
}

}  // namespace

Next LoginScreen::run(Navigator& nav) {
    Console& console = nav.console();
    console.clear();
    draw(console, kLoginPicture);
    console.locate(7, 38);
    const std::string name = console.read_line("");

    // The leader's names are tried first, then the guest's, both with case counting: "GUEST" is in
    // neither list of the default settings, so it is asked for the demo password.
    if (has_name(account_of(Role::Leader), name)) {
        const UserAccount& leader = account_of(Role::Leader);
        if (!credentials_accepted(nav, leader)) reject(console);
        draw(console, kApproval);
        open_member_desktop(nav, leader);
        // Returning here skips the guest greeting, which the demo user's way does reach once the
        // member desktop has returned.
        return guest_notice(nav);
    }
    if (!has_name(account_of(Role::Guest), name)) {
        // Every other name, the empty one included, is taken as the demo user's.
        const UserAccount& demo = account_of(Role::Demo);
        if (!credentials_accepted(nav, demo)) reject(console);
        draw(console, kDemoWelcome);
        open_member_desktop(nav, demo);
    }
    draw(console, kGuestGreeting);
    return guest_notice(nav);
}

}  // namespace brix
