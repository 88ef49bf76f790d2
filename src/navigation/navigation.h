#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "settings/user_account.h"

namespace brix {

class Navigator;
class PasswordCheck;

// What a screen asks for when it ends: nothing more, or a screen to run in its place.
// Handing over instead of opening keeps the stack flat when a screen's last act is an
// opening; the user sees exactly the same.
struct Next;
using ScreenFn = Next (*)(Navigator&);
struct Next {
    ScreenFn in_place = nullptr;
};
inline constexpr Next kEnd{};
constexpr Next run_in_place(ScreenFn screen) {
    return {screen};
}

// One row of a command table: the letter, accepted in lower and upper case, and the
// screen it opens.
struct Command {
    char letter;
    ScreenFn opens;
};

// The activation stack. Opening is a nested call; an activation holds only its locals.
class Navigator {
public:
    // Deep enough for any use; a stack of activations this deep still costs little.
    static constexpr int kMaxDepth = 1000;

    struct Desktops {
        ScreenFn member;
        ScreenFn guest;
    };

    Navigator(Console& console, Desktops desktops) : m_console(console), m_desktops(desktops) {}

    Console& console() { return m_console; }

    // Runs the screen as a nested activation and returns when it has ended. At the depth
    // bound the opening is refused with a low tone, as if the screen had ended at once.
    void open(ScreenFn screen);

    // Opens every screen whose row matches the line, in table order. The last match is
    // handed back to run in place of the caller, since nothing follows it.
    Next dispatch(std::string_view line, std::span<const Command> table);
    // The same for a screen with steps of its own after the table: every match is nested.
    void dispatch_nested(std::string_view line, std::span<const Command> table);

    // The login's verifier of passwords, which the platform brings; it must outlive the
    // navigator. A login without one cannot tell any password, and says so by throwing.
    void set_password_check(const PasswordCheck& check) { m_password_check = &check; }
    const PasswordCheck& password_check() const;

    void set_session(SessionKind kind) { m_session = kind; }
    SessionKind session() const { return m_session; }
    ScreenFn desktop() const {
        return m_session == SessionKind::Member ? m_desktops.member : m_desktops.guest;
    }

    // Activations on the stack, the top level included.
    int depth() const { return m_depth; }
    int deepest() const { return m_deepest; }

private:
    Console& m_console;
    Desktops m_desktops;
    const PasswordCheck* m_password_check = nullptr;
    SessionKind m_session = SessionKind::Guest;
    int m_depth = 1;  // the top level
    int m_deepest = 1;
};

// Opens a fresh desktop of the session's kind. Screens name this, never a desktop, so
// no screen depends on the desktops that open it.
Next open_desktop(Navigator& nav);

}  // namespace brix
