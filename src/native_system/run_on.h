#pragma once

#include "console/console.h"
#include "crypt_check/crypt_password_check.h"
#include "system/system.h"

namespace brix {

// The whole system on a native program's front end. However the system ends, the front end
// is ended on the way out (the terminal given back, the window closed), and sound_released
// says whether its speaker let go of the sound library, which may then be shut down.
template <class NativeFrontend>
void run_on(NativeFrontend& frontend, bool& sound_released) {
    struct EndOnTheWayOut {
        NativeFrontend& frontend;
        bool& sound_released;
        ~EndOnTheWayOut() {
            frontend.end();
            sound_released = frontend.sound_released();
        }
    } end_on_the_way_out{frontend, sound_released};
    Console console(frontend);
    const CryptPasswordCheck password_check;
    run_system(console, password_check);
}

}  // namespace brix
