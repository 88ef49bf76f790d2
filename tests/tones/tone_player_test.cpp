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

// A device that the test pulls samples from by hand; it can be made to hang in its
// opening, as a sound server that never answers does. The player opens and starts it on
// a thread of its own, while the test looks.
struct FakeDevice {
    std::optional<int> rate = 8000;
    std::shared_future<void> opening_may_finish;
    AudioSink::Render render;
    std::atomic<bool> started = false;
    std::atomic<bool> closed = false;
};

class FakeSink final : public AudioSink {
public:
    explicit FakeSink(std::shared_ptr<FakeDevice> device) : m_device(std::move(device)) {}
    std::optional<int> open(Render render) override {
        if (m_device->opening_may_finish.valid()) m_device->opening_may_finish.wait();
        m_device->render = std::move(render);
        return m_device->rate;
    }
    void start() override { m_device->started = true; }
    void lock() override {}
    void unlock() override {}
    void close() override { m_device->closed = true; }

private:
    std::shared_ptr<FakeDevice> m_device;
};

float loudest(const AudioSink::Render& render, std::size_t samples) {
    std::vector<float> out(samples);
    render(out);
    float peak = 0;
    for (float sample : out) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(TonePlayer, PlaysATonesLengthAtTheDevicesRate) {
    auto device = std::make_shared<FakeDevice>();
    TonePlayer player(std::make_unique<FakeSink>(device));
    player.play(300, 100ms);  // before the device is open: silent, and harmless
    player.open_in_background();
    ASSERT_TRUE(player.wait_until_open());
    EXPECT_TRUE(device->started);
    EXPECT_FALSE(player.sounding());

    player.play(440, 100ms);  // 800 samples at 8000 a second
    EXPECT_TRUE(player.sounding());
    EXPECT_GT(loudest(device->render, 790), 0.1F);
    EXPECT_TRUE(player.sounding());
    loudest(device->render, 10);
    EXPECT_FALSE(player.sounding());
    EXPECT_EQ(loudest(device->render, 100), 0.0F);

    EXPECT_TRUE(player.close());
    EXPECT_TRUE(device->closed);
}

TEST(TonePlayer, WithoutADeviceTonesAreSilent) {
    auto device = std::make_shared<FakeDevice>();
    device->rate = std::nullopt;
    TonePlayer player(std::make_unique<FakeSink>(device));
    player.open_in_background();
    EXPECT_FALSE(player.wait_until_open());
    player.play(300, 100ms);
    EXPECT_FALSE(player.sounding());
    EXPECT_TRUE(player.close());
    EXPECT_FALSE(device->closed);  // nothing was open
}

TEST(TonePlayer, AnOpeningThatHangsDoesNotHoldUpTheEnd) {
    std::promise<void> answer;
    auto device = std::make_shared<FakeDevice>();
    device->opening_may_finish = answer.get_future().share();
    {
        TonePlayer player(std::make_unique<FakeSink>(device));
        player.open_in_background();
        const auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(player.close(50ms));
        EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    }
    // The server answers after the player has gone: the opening thread still has what it
    // needs, and closes nothing of the player's.
    answer.set_value();
    for (int i = 0; i < 500 && !device->started; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(device->started);
}

}  // namespace
}  // namespace brix
