#include "sdl_audio/sound_environment.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace brix {
namespace {

// Under /dev/null nothing can be made, by root neither.
constexpr const char* kNoRuntimeFolder = "/dev/null/pulse";
// Always as long as the library reads, so that it never writes a cookie of its own there.
constexpr const char* kMadeUpCookie = "/dev/urandom";

bool given(const char* value) {
    return value != nullptr && *value != '\0';
}

// The cookie files the library reads before it makes one of its own.
std::vector<std::string> cookie_files(const std::function<const char*(const char*)>& variable) {
    std::vector<std::string> files;
    const char* home = variable("HOME");
    const char* config = variable("XDG_CONFIG_HOME");
    if (given(config)) {
        files.push_back(std::string(config) + "/pulse/cookie");
    } else if (given(home)) {
        files.push_back(std::string(home) + "/.config/pulse/cookie");
    }
    if (given(home)) files.push_back(std::string(home) + "/.pulse-cookie");
    return files;
}

}  // namespace

std::vector<EnvironmentSetting> sound_environment(
    const std::function<const char*(const char*)>& variable,
    const std::function<bool(const std::string&)>& exists) {
    std::vector<EnvironmentSetting> settings;
    if (!given(variable("XDG_RUNTIME_DIR")) && !given(variable("PULSE_RUNTIME_PATH"))) {
        settings.push_back({"PULSE_RUNTIME_PATH", kNoRuntimeFolder});
    }
    if (!given(variable("PULSE_COOKIE"))) {
        if (!std::ranges::any_of(cookie_files(variable), exists))
            settings.push_back({"PULSE_COOKIE", kMadeUpCookie});
    }
    return settings;
}

void keep_sound_files_out_of_home() {
    const auto settings =
        sound_environment([](const char* name) { return std::getenv(name); },
                          [](const std::string& file) { return access(file.c_str(), F_OK) == 0; });
    for (const EnvironmentSetting& setting : settings) {
        setenv(setting.name.c_str(), setting.value.c_str(), 0);
    }
}

}  // namespace brix
