/*
 * Draws the login box, reads a name and decides what follows. A leader's name, or one that is
 * neither a leader's nor a guest's, needs that account's password, and a wrong one ends the
 * system. An accepted login runs its desktop as a nested activation; when that ends, control comes
 * back here and goes on to the guest notice, which a guest's name reaches without a password.
 */
#include "login/login.h"

#include "console/drawing.h"
#include "login/accounts.h"

namespace brix {
namespace {

// The parts of a field row add up to the width, 12 + 21 + 3 = 36. From column 25 the left blocks
// end at 36 and the blanks run from 37 to 57, so the answers read at column 38 fall inside them.
constexpr WindowBox kLoginBox{
    .top = 2,
    .left = 25,
    .width = 36,
    .body_rows = 11,
    .title = colours::kCyan,
    .body = colours::kCyan,
    .shadow = colours::kCyan,
    .fields =
        FieldRows{.first = 7, .count = 3, .left_blocks = 12, .blanks = 21, .right_blocks = 3}};

constexpr Step kLoginPicture[] = {
    step::box(kLoginBox),
    step::line(5, 36, colours::kGreen, "User Login:"),
    step::line(3, 33, colours::kYellow, "Kalvorn Inc. Brix"),
    step::line(7, 26, colours::kYellow, "User Name:"),
    step::line(8, 26, colours::kYellow, "Rank:"),
    step::line(9, 26, colours::kYellow, "Password:"),
};

// No pause step, unlike the greetings: reject ends the system straight after drawing this.
constexpr Step kRejection[] = {
    step::tone(tones::kFailure),
    step::line(12, 35, colours::kLightRed, "Wrong User Info!"),
};

constexpr Step kDemoWelcome[] = {
    step::tone(tones::kGreeting),
    step::line(12, 35, colours::kYellow, "Welcome Demo user!"),
    step::pause(0),
};

constexpr Step kApproval[] = {
    step::tone(tones::kGreeting),
    step::line(12, 35, colours::kYellow, "APPROVED!"),
    step::pause(0),
};

constexpr Step kGuestGreeting[] = {
    step::tone(tones::kGreeting),
    step::line(11, 30, colours::kYellow, "Wecome Guest!"),
    step::pause(0),
};

// Drawn over whatever the screen shows; it covers the login box completely.
constexpr Step kGuestNotice[] = {
    step::box({.top = 2,
               .left = 25,
               .width = 39,
               .body_rows = 11,
               .title = colours::kCyan,
               .body = colours::kCyan,
               .shadow = colours::kCyan}),
    step::line(4, 26, colours::kYellow, "Being a guest you may only go into"),
    step::line(5, 26, colours::kYellow, "certain areas in our Brix. See "),
    step::line(6, 26, colours::kYellow, "this was made for Kalvorn Inc. members"),
    step::line(7, 26, colours::kYellow, "It was so that it would be easier to"),
    step::line(8, 26, colours::kYellow, "do work for our group and know"),
    step::line(9, 26, colours::kYellow, "each other better. You will not"),
    step::line(10, 26, colours::kYellow, "be alowd in top secret and data"),
    step::line(11, 26, colours::kYellow, "base. Thank and good night...."),
    step::pause(0),
};

// Rank and password; the rank is asked for but never checked. The password is read in
// black so that neither its "? " nor what is typed can be seen.
bool credentials_accepted(Navigator& nav, const UserAccount& account) {
    Console& console = nav.console();
    // Fetched before anything is asked, so a navigator without a verifier throws before a password
    // has been typed.
    const PasswordCheck& check = nav.password_check();
    console.tone(tones::kPrompt, kToneTicks);
    console.locate(8, 38);
    console.set_colour(colours::kYellow);
    console.read_line("");
    console.tone(tones::kPrompt, kToneTicks);
    console.set_colour(colours::kBlack);
    console.locate(9, 38);
    std::string password = console.read_line("");
    // The verdict is kept in a local so that the typed password can be wiped before returning,
    // whether it matched or not.
    const bool accepted = password_matches(account, password, check);
    wipe(password);
    return accepted;
}

// LoginScreen::run has no return after its calls to this and relies on it not coming back:
// otherwise a failed check would run on into the desktop.
[[noreturn]] void reject(Console& console) {
    draw(console, kRejection);
    console.set_colour(colours::kLightGrey);
    console.terminate();
}

void open_member_desktop(Navigator& nav, const UserAccount& account) {
    // Must precede the opening, because open_desktop chooses the desktop from the session when it
    // runs.
    nav.set_session(account.session_kind);
    nav.open(open_desktop);
}

// The guest notice, then the guest desktop in the login's place: nothing follows it.
Next guest_notice(Navigator& nav) {
    draw(nav.console(), kGuestNotice);
    // Replaces the session of a login whose desktop has just ended; without this open_desktop
    // would go by that earlier session.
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

    // Leader names are tested first, so a name listed for both leader and guest would still need
    // the leader's password.
    if (has_name(account_of(Role::Leader), name)) {
        const UserAccount& leader = account_of(Role::Leader);
        if (!credentials_accepted(nav, leader)) reject(console);
        draw(console, kApproval);
        open_member_desktop(nav, leader);
        return guest_notice(nav);
    }
    if (!has_name(account_of(Role::Guest), name)) {
        // Every other name, the empty one included, is taken as the demo user's.
        const UserAccount& demo = account_of(Role::Demo);
        if (!credentials_accepted(nav, demo)) reject(console);
        draw(console, kDemoWelcome);
        open_member_desktop(nav, demo);
    }
    // Reached at once by a guest's name, and by the demo user after the desktop opened above has
    // ended. The leader's branch returns earlier and skips this greeting.
    draw(console, kGuestGreeting);
    return guest_notice(nav);
}

}  // namespace brix
