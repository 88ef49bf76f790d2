/*
 * Checks, one table row at a time, which settings sound_environment returns for a given set of
 * variables and existing files. Both reach it as lookups that read the row's own map and set, not
 * the process environment or the disk.
 */
#include "sdl_audio/sound_environment.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace brix {
namespace {

TEST(SoundEnvironment, KeepsThePulseClientsRuntimeFolderAndCookieOutOfTheHome) {
    const EnvironmentSetting no_runtime{"PULSE_RUNTIME_PATH", "/dev/null/pulse"};
    const EnvironmentSetting made_up_cookie{"PULSE_COOKIE", "/dev/urandom"};
    // The settings are compared as a vector, so their order counts too: the runtime path comes
    // before the cookie.
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::set<std::string> files;
        std::vector<EnvironmentSetting> settings;
    };
    const std::map<std::string, std::string> home{{"HOME", "/home/v"}};
    // The two settings are decided separately, so a row may expect both or just one. In the last
    // row only /home/v/.config/pulse/cookie exists while XDG_CONFIG_HOME is /cfg; that cookie does
    // not count, and both settings are expected.
    const Case cases[] = {
        {"a session without a runtime folder or a cookie", home, {}, {no_runtime, made_up_cookie}},
        {"nothing set at all", {}, {}, {no_runtime, made_up_cookie}},
        {"a desktop session's runtime folder",
         {{"HOME", "/home/v"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
         {},
         {made_up_cookie}},
        {"the user's own runtime path",
         {{"HOME", "/home/v"}, {"PULSE_RUNTIME_PATH", "/run/pulse-v"}},
         {},
         {made_up_cookie}},
        {"an empty runtime folder counts as none",
         {{"HOME", "/home/v"}, {"XDG_RUNTIME_DIR", ""}},
         {},
         {no_runtime, made_up_cookie}},
        {"the user's own cookie variable",
         {{"HOME", "/home/v"}, {"PULSE_COOKIE", "/home/v/cookie"}},
         {},
         {no_runtime}},
        {"a cookie in the configuration folder",
         home,
         {"/home/v/.config/pulse/cookie"},
         {no_runtime}},
        {"the old cookie in the home", home, {"/home/v/.pulse-cookie"}, {no_runtime}},
        {"a cookie in XDG_CONFIG_HOME",
         {{"HOME", "/home/v"}, {"XDG_CONFIG_HOME", "/cfg"}},
         {"/cfg/pulse/cookie"},
         {no_runtime}},
        {"XDG_CONFIG_HOME stands in for ~/.config",
         {{"HOME", "/home/v"}, {"XDG_CONFIG_HOME", "/cfg"}},
         {"/home/v/.config/pulse/cookie"},
         {no_runtime, made_up_cookie}},
    };
    for (const Case& c : cases) {
        // Null means unset and "" means set but empty, a difference the empty XDG_RUNTIME_DIR row
        // depends on. The pointer stays valid because the row outlives the call.
        const auto variable = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        const auto exists = [&c](const std::string& file) { return c.files.contains(file); };
        EXPECT_EQ(sound_environment(variable, exists), c.settings) << c.what;
    }
}

}  // namespace
}  // namespace brix
