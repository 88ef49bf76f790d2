#include "tones/tone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace brix {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kRate = 8000;
constexpr std::size_t kBuffer = 80;  // 10 ms

constexpr std::size_t samples_of(Micros duration) {
    return static_cast<std::size_t>(duration.count()) * kRate / 1'000'000;
}

constexpr std::size_t kTail = samples_of(TonePlayer::kTailBeforeStop);

// A device that the test pulls samples from by hand, as its own thread would. It can be
// made to hang in its opening, as a sound server that never answers does. The player
// calls it from its speaker's thread; the test looks once the player has settled.
struct FakeDevice {
    std::optional<int> rate = kRate;
    std::shared_future<void> opening_may_finish;
    AudioSink::Render render;
    std::atomic<bool> running = false;
    std::atomic<int> starts = 0;
    std::promise<void> closed;

    // The loudest of the next samples the device plays.
    float loudest(std::size_t samples) {
        EXPECT_TRUE(running) << "a stopped device plays nothing";
        std::vector<float> out(samples);
        render(out);
        float peak = 0;
        for (float sample : out) peak = std::max(peak, std::abs(sample));
        return peak;
    }
};

class FakeSink final : public AudioSink {
public:
    explicit FakeSink(std::shared_ptr<FakeDevice> device) : m_device(std::move(device)) {}
    std::optional<int> open(Render render) override {
        if (m_device->opening_may_finish.valid()) m_device->opening_may_finish.wait();
        m_device->render = std::move(render);
        return m_device->rate;
    }
    bool start() override {
        m_device->running = true;
        ++m_device->starts;
        return true;
    }
    void stop() override { m_device->running = false; }
    void close() override { m_device->closed.set_value(); }

private:
    std::shared_ptr<FakeDevice> m_device;
};

TEST(TonePlayer, PlaysATonesLengthAtTheDevicesRate) {
    auto device = std::make_shared<FakeDevice>();
    TonePlayer player(std::make_unique<FakeSink>(device));
    player.play(300, 100ms);  // before the device is open: silent, and harmless
    player.open_in_background();
    ASSERT_TRUE(player.wait_until_open());
    EXPECT_FALSE(player.sounding());

    player.play(440, 100ms);  // 800 samples at 8000 a second
    EXPECT_TRUE(player.sounding());
    ASSERT_TRUE(player.settle());
    EXPECT_GT(device->loudest(790), 0.1F);
    EXPECT_TRUE(player.sounding());
    device->loudest(10);
    EXPECT_FALSE(player.sounding());
    EXPECT_EQ(device->loudest(100), 0.0F);

    player.play(440, 100ms);
    EXPECT_GT(device->loudest(kBuffer), 0.1F);
    player.play(440, 0ms);  // a tone of no length silences the one that sounds
    EXPECT_FALSE(player.sounding());
    EXPECT_EQ(device->loudest(kBuffer), 0.0F);

    EXPECT_TRUE(player.close());
    std::future<void> closing = device->closed.get_future();
    EXPECT_EQ(closing.wait_for(0s), std::future_status::ready);
}

// The device runs while a tone sounds and for the tail of silence after it, which a tone
// soon after keeps it running through and starts afresh; then it stops. A tone after a
// long silence starts it again and sounds in its first buffer.
TEST(TonePlayer, TheDeviceRunsOnlyWhileAToneSounds) {
    auto device = std::make_shared<FakeDevice>();
    TonePlayer player(std::make_unique<FakeSink>(device));
    player.open_in_background();
    ASSERT_TRUE(player.wait_until_open());
    EXPECT_FALSE(player.settle());  // silent from the start
    EXPECT_EQ(device->starts, 0);

    player.play(300, 100ms);
    ASSERT_TRUE(player.settle());
    device->loudest(samples_of(100ms));  // the whole tone in one buffer
    EXPECT_EQ(device->loudest(kTail - 1), 0.0F);
    EXPECT_TRUE(player.settle());

    player.play(350, 100ms);  // within the tail
    EXPECT_GT(device->loudest(kBuffer), 0.1F);
    device->loudest(samples_of(100ms) - kBuffer);
    device->loudest(kTail - 1);
    EXPECT_TRUE(player.settle());
    EXPECT_EQ(device->starts, 1);
    device->loudest(1);
    EXPECT_FALSE(player.settle());

    player.play(40, 100ms);
    ASSERT_TRUE(player.settle());
    EXPECT_GT(device->loudest(kBuffer), 0.1F);
    EXPECT_EQ(device->starts, 2);
}

TEST(TonePlayer, WithoutADeviceTonesAreSilent) {
    auto device = std::make_shared<FakeDevice>();
    device->rate = std::nullopt;
    TonePlayer player(std::make_unique<FakeSink>(device));
    player.open_in_background();
    EXPECT_FALSE(player.wait_until_open());
    player.play(300, 100ms);
    EXPECT_FALSE(player.sounding());
    EXPECT_FALSE(player.settle());
    EXPECT_TRUE(player.close());
    EXPECT_EQ(device->starts, 0);
    std::future<void> closing = device->closed.get_future();
    EXPECT_EQ(closing.wait_for(0s), std::future_status::timeout);  // nothing was open
}

TEST(TonePlayer, AnOpeningThatHangsDoesNotHoldUpTheEnd) {
    std::promise<void> answer;
    auto device = std::make_shared<FakeDevice>();
    device->opening_may_finish = answer.get_future().share();
    std::future<void> closing = device->closed.get_future();
    {
        TonePlayer player(std::make_unique<FakeSink>(device));
        player.open_in_background();
        const auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(player.close(50ms));
        EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    }
    // The server answers after the player has gone: the speaker's thread still has what it
    // needs, and closes the device it opened without ever starting it.
    answer.set_value();
    EXPECT_EQ(closing.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(device->starts, 0);
}

}  // namespace
}  // namespace brix
