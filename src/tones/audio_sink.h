#pragma once

#include <functional>
#include <optional>
#include <span>

namespace brix {

// A sound device that pulls mono samples (floats from -1 to 1) from a callback on a
// thread of its own. Each front end brings the one its platform has.
class AudioSink {
public:
    using Render = std::function<void(std::span<float> out)>;

    virtual ~AudioSink() = default;

    // Opens the device, paused, and answers its sample rate, or nothing when there is no
    // device. It may take long (a sound server can be slow to answer), so the player calls
    // it on a thread of its own, and it is the only call made there.
    virtual std::optional<int> open(Render render) = 0;
    // The device starts calling `render`.
    virtual void start() = 0;
    // Held while the program changes what `render` plays.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Closes an open device.
    virtual void close() = 0;
};

}  // namespace brix
