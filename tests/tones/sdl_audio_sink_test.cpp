#include "tones/sdl_audio_sink.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "tones/tone_player.h"

namespace brix {
namespace {

using namespace std::chrono_literals;

void note_signal(int) {}

// SDL's dummy driver plays to nowhere at the pace of a real device. The program that owns
// SDL asks it to leave the signals alone, as this test does.
class SdlAudioSinkOnDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        SDL_Quit();
    }
};

TEST_F(SdlAudioSinkOnDummyDevice, PlaysTheToneToItsEndAndLeavesTheSignalsAlone) {
    struct sigaction ours {};
    ours.sa_handler = note_signal;
    sigemptyset(&ours.sa_mask);
    struct sigaction saved_int {};
    struct sigaction saved_term {};
    sigaction(SIGINT, &ours, &saved_int);
    sigaction(SIGTERM, &ours, &saved_term);

    TonePlayer player(std::make_unique<SdlAudioSink>());
    player.open_in_background();
    ASSERT_TRUE(player.wait_until_open());
    player.play(440, 100ms);
    EXPECT_TRUE(player.sounding());
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        std::this_thread::sleep_for(10ms);
        ended = !player.sounding();
    }
    EXPECT_TRUE(ended) << "a tone of 0.1 s still sounding after 3 s";
    EXPECT_TRUE(player.close());
    // Only the audio part was started, and it is stopped again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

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
    TonePlayer player(std::make_unique<SdlAudioSink>());
    player.open_in_background();
    EXPECT_FALSE(player.wait_until_open());
    player.play(300, 100ms);
    EXPECT_FALSE(player.sounding());
    unsetenv("SDL_AUDIODRIVER");
    SDL_Quit();
}

}  // namespace
}  // namespace brix
