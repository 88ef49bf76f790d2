/*
 * Plays tones through SDL, with the driver chosen by the SDL_AUDIODRIVER environment variable,
 * which is set before a player opens. One test runs a short tone on the dummy driver, polls until
 * it ends and checks that SIGINT and SIGTERM still have the handlers installed beforehand. The
 * other names a driver that does not exist and expects silence.
 */
#include "terminal/tone_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace brix {
namespace {

using namespace std::chrono_literals;

// Does nothing: its address is what the test looks for later.
void note_signal(int) {}

// SDL's dummy driver plays to nowhere at the pace of a real device.
class TonePlayerOnDummyDevice : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(TonePlayerOnDummyDevice, PlaysTheToneToItsEndAndLeavesTheSignalsAlone) {
    struct sigaction ours {};
    ours.sa_handler = note_signal;
    sigemptyset(&ours.sa_mask);
    struct sigaction saved_int {};
    struct sigaction saved_term {};
    sigaction(SIGINT, &ours, &saved_int);
    sigaction(SIGTERM, &ours, &saved_term);

    TonePlayer player;
    player.open_in_background();
    ASSERT_TRUE(player.wait_until_open());
    player.play(440, 100ms);
    EXPECT_TRUE(player.sounding());
    bool ended = false;
    // At most 300 waits of 10 ms, so a tone that never ends fails the test instead of hanging it.
    for (int i = 0; i < 300 && !ended; ++i) {
        std::this_thread::sleep_for(10ms);
        ended = !player.sounding();
    }
    EXPECT_TRUE(ended) << "a tone of 0.1 s still sounding after 3 s";

    struct sigaction now {};
    // With no new action given, sigaction() only reads the current one.
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, note_signal);
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, note_signal);
    player.close();
    sigaction(SIGINT, &saved_int, nullptr);
    sigaction(SIGTERM, &saved_term, nullptr);
}

TEST(TonePlayer, WithoutADeviceTonesAreSilentAndHarmless) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TonePlayer player;
    player.play(300, 100ms);  // before opening: nothing to play on
    player.open_in_background();
    EXPECT_FALSE(player.wait_until_open());
    player.play(300, 100ms);
    EXPECT_FALSE(player.sounding());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace brix
