#pragma once

#include <functional>
#include <optional>
#include <span>

namespace brix {

// A sound device that pulls mono samples (floats from -1 to 1) from a callback on a
// thread of its own. Each front end brings the one its platform has. The player makes
// every call from one thread of its own, never from the callback: any of them may take
// long, since a sound server can be slow to answer.
class AudioSink {
public:
    using Render = std::function<void(std::span<float> out)>;

    virtual ~AudioSink() = default;

    // Opens the device, stopped, and answers its sample rate, or nothing when there is no
    // device.
    virtual std::optional<int> open(Render render) = 0;
    // The device calls `render` from its next buffer on; false when it cannot (it has
    // gone since it was opened).
    virtual bool start() = 0;
    // The device no longer calls `render`, and nothing of it runs until the next start.
    virtual void stop() = 0;
    // Closes an open device.
    virtual void close() = 0;
};

}  // namespace brix
