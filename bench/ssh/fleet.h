#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_session.h"
#include "summary.h"

// Many terminal sessions at once, each an ssh client in a pseudo-terminal of its own, all
// read in one loop: each is taken along a route of places by the keys a user types there.
namespace brix::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A place on a route: how the screen shows it, and the keys typed once it does.
struct Place {
    std::string_view name;
    bool (*shown)(const e2e::PtySession&);
    std::string_view keys;
    // The keys end a wait for a key, which takes a key that came in before the wait began
    // (its picture already out) for one typed earlier, and waits on: typed again while the
    // next place does not come. Only keys that change nothing where they wait may be.
    bool typed_again = false;
};

// How a session fared; the times are from its client's start.
struct FleetSession {
    std::unique_ptr<e2e::PtySession> terminal;
    std::span<const Place> route;
    std::size_t next = 0;  // the place waited for; route.size() once at the last
    Clock::time_point started;
    Clock::time_point reached;  // the last place, or the start
    Clock::time_point keys_typed;
    Clock::time_point last_output;
    std::optional<double> connected_ms;  // to the route's first place
    std::optional<double> arrived_ms;    // to its last
    int typed_again = 0;
    std::string failure;  // empty while all is well

    bool arrived() const { return next == route.size(); }
    bool failed() const { return !failure.empty(); }
};

// What one call of Fleet::open saw.
struct Opening {
    int opened = 0;
    int arrived = 0;
    int refused = 0;  // ended before the first place
    int lost = 0;     // ended after it
    int stuck = 0;    // a place that never came
    double seconds_to_all_connected = 0;
    double seconds_to_all_arrived = 0;
    Summary connected_ms;
    Summary arrived_ms;
    int typed_again = 0;
    std::vector<std::string> failures;  // the first few, as they were told
};

class Fleet {
public:
    // `stop` set (by a signal handler) ends every wait early.
    explicit Fleet(const volatile std::sig_atomic_t& stop);
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;
    ~Fleet();

    // Starts `count` sessions of `program` (ssh), the nth with `arguments(n)`, at most
    // `at_once` on their way to the route's first place at any time, and runs every session
    // until each of these has reached the route's last place or failed.
    Opening open(const std::string& program,
                 const std::function<std::vector<std::string>(int)>& arguments,
                 std::span<const Place> route, int count, int at_once);

    // Reads every session's output until `until`; sessions on their way go on.
    void run_until(Clock::time_point until);
    void run_for(Clock::duration span) { run_until(Clock::now() + span); }

    // While on, each burst of output (the first after 300 ms of quiet) from a session at
    // its route's last place is timed against the wall clock's turn of the second: how
    // far into the second the loop found it.
    void time_bursts(bool on) { m_timing_bursts = on; }
    const std::vector<double>& burst_lags_ms() const { return m_burst_lags_ms; }

    // The sessions along `route`, in their order of start.
    std::vector<const FleetSession*> on_route(std::span<const Place> route) const;
    // Sessions whose client has ended since they arrived.
    int lost_since_arrival(std::span<const Place> route) const;

private:
    void launch(const std::string& program, const std::vector<std::string>& arguments,
                std::span<const Place> route);
    void advance(FleetSession& session, Clock::time_point now);
    void look_for_ended(Clock::time_point now);

    const volatile std::sig_atomic_t& m_stop;
    int m_epoll = -1;
    std::vector<std::unique_ptr<FleetSession>> m_sessions;
    Clock::time_point m_ended_checked;
    bool m_timing_bursts = false;
    std::vector<double> m_burst_lags_ms;
};

}  // namespace brix::bench
