#pragma once

#include <optional>
#include <string_view>

#include "console/key.h"

namespace brix {

// How long a session over SSH may go on writing to a client that takes nothing: then its
// visitor has gone, and the session ends as at a hang-up.
inline constexpr Micros kOutputStallLimit{60'000'000};

// The host's limit on a session in which no key comes (BRIX_IDLE_MINUTES): a positive whole
// number of minutes, digits alone; none for no text, an empty one, 0 or anything else.
std::optional<int> idle_minutes(const char* text);

// Whether the terminal at the far end of an SSH session still reads what is sent. sshd
// takes output into buffers that hold hours of the Clock while its client is stopped, so
// the output alone never shows it; now and then the terminal's status is asked for with
// the output (DSR), and its answer comes with the input. A terminal that has never answered
// is never taken as gone: it may be one that does not answer.
class ReaderWatch {
public:
    static constexpr std::string_view kStatusRequest = "\x1b[5n";
    // How long after an answer the status is asked for again, with the next output.
    static constexpr Micros kAskEvery{10'000'000};

    // The request to send with output sent at `now`, or nothing while one waits for its
    // answer or the last answer is recent.
    std::string_view request_with_output(Micros now);
    void answered(Micros now);
    // When the reader counts as gone unless an answer comes first; none while nothing
    // waits for an answer from a terminal known to answer.
    std::optional<Micros> deadline() const;
    bool gone(Micros now) const;

private:
    std::optional<Micros> m_asked_at;  // a request that waits for its answer
    std::optional<Micros> m_answered_at;
};

}  // namespace brix
