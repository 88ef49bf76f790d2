#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brix {

// PulseAudio's client library, which SDL's sound loads, keeps files of its own in the user's
// home unless its environment says otherwise, also where no sound server runs at all:
// - without XDG_RUNTIME_DIR, a runtime folder to find the user's own server in: a link
//   ~/.config/pulse/<machine-id>-runtime to a folder it makes in /tmp;
// - once a server answers, a cookie that it makes up when it finds none,
//   ~/.config/pulse/cookie.
// These settings tell it where else to look, so that it makes neither: a runtime folder that
// can never be made, so that no per-user server is looked for without XDG_RUNTIME_DIR (none
// can be found there without a runtime folder; a server that PULSE_SERVER or client.conf
// names and the system-wide one still are), and a cookie read from /dev/urandom, made up in
// memory alone (a local server knows its user by the socket's credentials and needs none).
// A variable that is set already is left as it is, and so is the cookie where the user has
// one.
struct EnvironmentSetting {
    std::string name;
    std::string value;
    friend bool operator==(const EnvironmentSetting&, const EnvironmentSetting&) = default;
};

// The settings for an environment read through `variable` (null when unset), where `exists`
// tells whether a file is there.
std::vector<EnvironmentSetting> sound_environment(
    const std::function<const char*(const char*)>& variable,
    const std::function<bool(const std::string&)>& exists);

// Sets them in this process's environment. Only before any other thread runs, and before
// SDL is loaded.
void keep_sound_files_out_of_home();

}  // namespace brix
