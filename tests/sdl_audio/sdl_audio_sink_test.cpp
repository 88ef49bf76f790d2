#include "sdl_audio/sdl_audio_sink.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "sdl_audio/sdl_runtime.h"
#include "tones/tone_player.h"

namespace brix {
namespace {

using namespace std::chrono_literals;

void note_signal(int) {}

// A function of the SDL that the sink loaded, asked of it directly: this test links no SDL
// of its own. Nothing while SDL is not loaded.
template <typename Function>
Function* loaded_sdl_function(const char* name) {
    void* library = dlopen(SdlRuntime::kLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    auto* function = reinterpret_cast<Function*>(dlsym(library, name));
    dlclose(library);  // the sink's own reference keeps it loaded
    return function;
}

Uint32 sdl_was_init(Uint32 flags) {
    auto* was_init = loaded_sdl_function<decltype(SDL_WasInit)>("SDL_WasInit");
    return was_init != nullptr ? was_init(flags) : 0;
}

std::string sdl_hint(const char* name) {
    auto* get_hint = loaded_sdl_function<decltype(SDL_GetHint)>("SDL_GetHint");
    const char* value = get_hint != nullptr ? get_hint(name) : nullptr;
    return value != nullptr ? value : "(none)";
}

// Whether SDL's audio device thread runs in this process: SDL names it SDLAudioP and the
// device's number.
bool sdl_audio_thread_runs() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with("SDLAudio")) return true;
    }
    return false;
}

// Polls for what another thread brings about; false when it has not come after 3 s.
bool comes_about(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// SDL's dummy driver plays to nowhere at the pace of a real device. The program that owns
// SDL asks it, through the runtime, to leave the signals alone, as this test does.
class SdlAudioSinkOnDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        runtime->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        runtime->quit();
    }

    std::shared_ptr<SdlRuntime> runtime = std::make_shared<SdlRuntime>();
};

TEST_F(SdlAudioSinkOnDummyDevice, LoadsSdlOnlyToOpenAndPlaysTheToneToItsEnd) {
    struct sigaction ours {};
    ours.sa_handler = note_signal;
    sigemptyset(&ours.sa_mask);
    struct sigaction saved_int {};
    struct sigaction saved_term {};
    sigaction(SIGINT, &ours, &saved_int);
    sigaction(SIGTERM, &ours, &saved_term);

    runtime->set_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Brix tones test");
    TonePlayer player(std::make_unique<SdlAudioSink>(runtime));
    EXPECT_FALSE(runtime->loaded());
    player.open_in_background();
    ASSERT_TRUE(player.wait_until_open());
    EXPECT_TRUE(runtime->loaded());
    EXPECT_NE(sdl_was_init(SDL_INIT_AUDIO), 0u);
    // The hints given before SDL was loaded reached it as it was loaded; later ones at once.
    EXPECT_EQ(sdl_hint(SDL_HINT_NO_SIGNAL_HANDLERS), "1");
    EXPECT_EQ(sdl_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "Brix tones test");
    runtime->set_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Brix");
    EXPECT_EQ(sdl_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "Brix");
    // SDL's device thread runs only while a tone sounds, and for the tail after it.
    EXPECT_FALSE(sdl_audio_thread_runs());
    for (int tone = 0; tone < 2; ++tone) {
        SCOPED_TRACE(tone);
        player.play(440, 100ms);
        EXPECT_TRUE(player.sounding());
        EXPECT_TRUE(comes_about(sdl_audio_thread_runs));
        EXPECT_TRUE(comes_about([&] { return !player.sounding(); }))
            << "a tone of 0.1 s still sounding after 3 s";
        EXPECT_TRUE(comes_about([] { return !sdl_audio_thread_runs(); }));
    }
    EXPECT_TRUE(player.close());
    // Only the audio part was started, and it is stopped again.
    EXPECT_EQ(sdl_was_init(SDL_INIT_AUDIO), 0u);

    // SDL's own signal handlers were never installed.
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, note_signal);
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, note_signal);
    sigaction(SIGINT, &saved_int, nullptr);
    sigaction(SIGTERM, &saved_term, nullptr);
}

TEST(SdlAudioSink, WithoutADriverThereIsNoDevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto runtime = std::make_shared<SdlRuntime>();
    TonePlayer player(std::make_unique<SdlAudioSink>(runtime));
    player.open_in_background();
    EXPECT_FALSE(player.wait_until_open());
    player.play(300, 100ms);
    EXPECT_FALSE(player.sounding());
    EXPECT_TRUE(player.close());
    unsetenv("SDL_AUDIODRIVER");
    runtime->quit();
}

// A machine without SDL's runtime library: the tones are silent and nothing else changes.
TEST(SdlAudioSink, WithoutTheLibraryThereIsNoDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto runtime = std::make_shared<SdlRuntime>("libbrix-no-such-sdl.so.0");
    runtime->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TonePlayer player(std::make_unique<SdlAudioSink>(runtime));
    player.open_in_background();
    EXPECT_FALSE(player.wait_until_open());
    EXPECT_FALSE(runtime->loaded());
    player.play(300, 100ms);
    EXPECT_FALSE(player.sounding());
    EXPECT_TRUE(player.close());
    runtime->quit();  // nothing to shut down, and no call into a library that is not there
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace brix
