#include "system/system.h"

#include "desktop/desktop.h"
#include "login/login.h"

namespace brix {

Navigator::Desktops brix_desktop() {
    return {.member = MemberDesktop::run, .guest = GuestDesktop::run};
}

void run_top_level(Navigator& nav) {
    try {
        for (;;) nav.open(LoginScreen::run);
    } catch (const SystemEnded&) {
        // terminate has shown the last picture and ended the front end.
    }
}

void run_system(Console& console, const PasswordCheck& check) {
    Navigator nav(console, brix_desktop());
    nav.set_password_check(check);
    run_top_level(nav);
}

}  // namespace brix
