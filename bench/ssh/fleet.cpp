/*
 * Drives many pseudo-terminal clients from one thread with a single epoll loop. `open` launches
 * sessions in a rolling window and calls `run_for` between launches; `run_until` reads whatever
 * output is ready and passes each session to `advance`, which types the next place's keys or
 * records a failure. A slower tick covers sessions that print nothing, and `look_for_ended` finds
 * clients that have exited. The outcome of each session lives in its `next`, `connected_ms`,
 * `arrived_ms` and `failure`, which `open` and `lost_since_arrival` read back. Sessions stay in
 * `m_sessions` until the destructor, so their indexes and addresses hold while the fleet lives.
 */
#include "ssh/fleet.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <stdexcept>

namespace brix::bench {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A connection is slow to come while many are opened at once on a busy machine.
constexpr Clock::duration kFirstPlaceLimit = seconds{90};
// Counted from the last place reached, so typing keys again does not extend it.
constexpr Clock::duration kPlaceLimit = seconds{30};
constexpr Clock::duration kTypeAgainAfter = seconds{2};
constexpr Clock::duration kTick = milliseconds{100};
constexpr Clock::duration kEndedCheck = seconds{1};
// Longer than the gaps inside one redraw should be, yet well under a second, so that a picture
// that changes once a second starts a new burst each time.
constexpr Clock::duration kBurstQuiet = milliseconds{300};
constexpr std::size_t kFailuresKept = 5;

// How far the wall clock is into its second.
double ms_into_second() {
    // Flooring to the whole second leaves 0 up to just under 1000: at 12.345 s the result is 345.
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    return ms(wall - std::chrono::floor<seconds>(wall));
}

// The last line a client printed, its farewell when it ends ("Connection closed by ...").
std::string last_words(const e2e::PtySession& terminal) {
    const std::string text = e2e::printed_text(terminal.output());
    // Trailing blanks and line ends go first, or the last line would be the empty one after them.
    // For "ab\r\ncd\r\n" `end` is 5 (the d), `start` is 3 and `from` is 4, which gives "cd".
    std::size_t end = text.find_last_not_of(" \r\n");
    if (end == std::string::npos) return "nothing printed";
    const std::size_t start = text.find_last_of("\r\n", end);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    constexpr std::size_t kLongest = 120;
    return text.substr(from, std::min(end + 1 - from, kLongest));
}

}  // namespace

Fleet::Fleet(const volatile std::sig_atomic_t& stop)
    : m_stop(stop), m_epoll(epoll_create1(EPOLL_CLOEXEC)) {
    if (m_epoll < 0) throw std::runtime_error("epoll_create1 failed");
}

Fleet::~Fleet() {
    // Every client at once first, then each reaped as its terminal is closed: the servers
    // end the sessions as the connections close.
    for (const auto& session : m_sessions) kill(session->terminal->pid(), SIGKILL);
    m_sessions.clear();
    close(m_epoll);
}

void Fleet::launch(const std::string& program, const std::vector<std::string>& arguments,
                   std::span<const Place> route) {
    e2e::SessionOptions options;
    options.arguments = arguments;
    auto session = std::make_unique<FleetSession>();
    session->terminal = std::make_unique<e2e::PtySession>(program, options);
    // Only a view is kept: the caller's array of places must outlive the session, and its address
    // is what `on_route` later matches.
    session->route = route;
    session->started = Clock::now();
    session->keys_typed = session->started;
    session->reached = session->started;
    session->last_output = session->started;
    epoll_event event{};
    event.events = EPOLLIN;
    // The index this session gets from the push_back below; `run_until` uses it to find the
    // session again from an event.
    event.data.u64 = m_sessions.size();
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, session->terminal->terminal_fd(), &event) != 0) {
        throw std::runtime_error("epoll_ctl failed");
    }
    m_sessions.push_back(std::move(session));
}

// Called both on new output and on each tick. It does at most one thing a call: answers a place,
// types the previous keys again, or gives up. A session that has arrived or failed is left alone,
// so its first failure stands.
void Fleet::advance(FleetSession& session, Clock::time_point now) {
    if (session.failed() || session.arrived()) return;
    // The latest place shown: a key typed again may end a wait that the route would
    // otherwise have stopped at, and then the place after that wait is the one shown.
    for (std::size_t at = session.route.size(); at-- > session.next;) {
        // With six places and `next` at 1, this tries 5, 4, 3, 2 and then 1. Places already passed
        // are not tried, so a picture still on the screen is not answered twice.
        const Place& place = session.route[at];
        if (!place.shown(*session.terminal)) continue;
        session.terminal->send(place.keys);
        session.keys_typed = now;
        session.reached = now;
        // Set at the first place seen, whichever it is, since any of them proves that the
        // connection was made.
        if (!session.connected_ms) session.connected_ms = ms(now - session.started);
        session.next = at + 1;
        if (session.arrived()) session.arrived_ms = ms(now - session.started);
        return;
    }
    const Place& place = session.route[session.next];
    // Measured from the last typing, while the limit further down is measured from `reached`. Were
    // `reached` moved here too, a session that keeps typing again would never count as stuck.
    const Clock::duration waited = now - session.keys_typed;
    if (session.next > 0 && session.route[session.next - 1].typed_again &&
        waited >= kTypeAgainAfter) {
        session.terminal->send(session.route[session.next - 1].keys);
        session.keys_typed = now;
        ++session.typed_again;
        return;
    }
    if (now - session.reached >= (session.next == 0 ? kFirstPlaceLimit : kPlaceLimit)) {
        // The first word of a failure is read by `open` to sort it: "refused" and "lost" are
        // looked for, and anything else counts as stuck.
        session.failure =
            "stuck before the " + std::string(place.name) + ": " + last_words(*session.terminal);
    }
}

void Fleet::look_for_ended(Clock::time_point now) {
    m_ended_checked = now;
    for (const auto& session : m_sessions) {
        // Sessions that already failed are skipped, so a stuck one whose client ends later is
        // still told as stuck.
        if (session->failed() || !session->terminal->wait_exit(milliseconds{0})) continue;
        const std::string where =
            !session->connected_ms ? "refused"
            : session->arrived()
                ? "lost at the " + std::string(session->route.back().name)
                : "lost before the " + std::string(session->route[session->next].name);
        session->failure = where + ": " + last_words(*session->terminal);
    }
}

void Fleet::run_until(Clock::time_point until) {
    std::array<epoll_event, 256> events{};
    // Due at once, so even a call with no time to run advances every session once.
    Clock::time_point next_tick = Clock::now();
    while (!m_stop) {
        Clock::time_point now = Clock::now();
        if (now >= next_tick) {
            for (const auto& session : m_sessions) advance(*session, now);
            if (now - m_ended_checked >= kEndedCheck) look_for_ended(now);
            next_tick = now + kTick;
        }
        const Clock::time_point wake = std::min(until, next_tick);
        // Rounded up, since a remainder of 0.4 ms cut to 0 would make the loop spin until it had
        // passed. The tick keeps the value to about 100 ms, so it fits an int.
        const auto timeout =
            std::max<long>(0, std::chrono::ceil<milliseconds>(wake - Clock::now()).count());
        const int ready = epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()),
                                     now >= until ? 0 : static_cast<int>(timeout));
        // The moment the loop learnt of this output, for every session in the batch.
        now = Clock::now();
        const double into_second = ms_into_second();
        for (int i = 0; i < ready; ++i) {
            FleetSession& session = *m_sessions[events[static_cast<std::size_t>(i)].data.u64];
            if (!session.terminal->pump(milliseconds{0})) continue;
            // Compared before `last_output` is moved on below, or the gap would always be zero.
            // Only the first piece after the quiet is recorded; the rest of the same redraw
            // follows too closely.
            if (m_timing_bursts && session.arrived() && !session.failed() &&
                now - session.last_output >= kBurstQuiet) {
                m_burst_lags_ms.push_back(into_second);
            }
            session.last_output = now;
            advance(session, now);
        }
        // Past `until` the loop goes on while polls still find output, so a caller that reads the
        // screens next sees what had already come. A poll cut short by a signal also lands here,
        // and the loop then looks at `m_stop`.
        if (ready <= 0 && Clock::now() >= until) return;
    }
}

Opening Fleet::open(const std::string& program,
                    const std::function<std::vector<std::string>(int)>& arguments,
                    std::span<const Place> route, int count, int at_once) {
    const std::size_t first = m_sessions.size();
    const Clock::time_point start = Clock::now();
    // Made afresh at each use: `launch` appends to `m_sessions`, which may move its storage and
    // leave an earlier span dangling.
    const auto these = [&] { return std::span(m_sessions).subspan(first); };
    while (!m_stop) {
        // A session holds its slot until its first place shows or it fails. With `at_once` 48, the
        // first turn launches 48; when 5 of them connect, the next turn launches 5 more.
        const auto connecting = std::count_if(these().begin(), these().end(), [](const auto& s) {
            return !s->connected_ms && !s->failed();
        });
        auto launched = static_cast<int>(these().size());
        for (auto on_the_way = connecting; launched < count && on_the_way < at_once;
             ++launched, ++on_the_way) {
            launch(program, arguments(launched), route);
        }
        const bool done = launched == count &&
                          std::all_of(these().begin(), these().end(),
                                      [](const auto& s) { return s->arrived() || s->failed(); });
        if (done) break;
        run_for(milliseconds{20});
    }

    Opening opening;
    std::vector<double> connected;
    std::vector<double> arrived;
    for (const auto& s : these()) {
        ++opening.opened;
        opening.typed_again += s->typed_again;
        // A session's times run from its own start, so its offset is added: one started 4000 ms
        // into the call and connected after 1500 ms puts the total at 5.5 s.
        const double from_start = ms(s->started - start);
        if (s->connected_ms) {
            connected.push_back(*s->connected_ms);
            opening.seconds_to_all_connected =
                std::max(opening.seconds_to_all_connected, (from_start + *s->connected_ms) / 1e3);
        }
        // A session that arrived and then ended counts as lost, not as arrived, though its
        // connection time above is kept.
        if (s->arrived() && !s->failed()) {
            ++opening.arrived;
            arrived.push_back(*s->arrived_ms);
            opening.seconds_to_all_arrived =
                std::max(opening.seconds_to_all_arrived, (from_start + *s->arrived_ms) / 1e3);
        }
        // After an early stop, a session still on its way is counted in `opened` alone.
        if (!s->failed()) continue;
        if (s->failure.starts_with("refused")) {
            ++opening.refused;
        } else if (s->failure.starts_with("lost")) {
            ++opening.lost;
        } else {
            ++opening.stuck;
        }
        if (opening.failures.size() < kFailuresKept) opening.failures.push_back(s->failure);
    }
    opening.connected_ms = summarise(connected);
    opening.arrived_ms = summarise(arrived);
    return opening;
}

std::vector<const FleetSession*> Fleet::on_route(std::span<const Place> route) const {
    std::vector<const FleetSession*> found;
    for (const auto& session : m_sessions) {
        // Matched by the address of the array, not by its contents: an equal copy of the route
        // finds nothing.
        if (session->route.data() == route.data()) found.push_back(session.get());
    }
    return found;
}

int Fleet::lost_since_arrival(std::span<const Place> route) const {
    int lost = 0;
    for (const FleetSession* session : on_route(route)) {
        // `advance` leaves arrived sessions alone, so a failure on one can only come from
        // `look_for_ended`, that is, from its client ending.
        if (session->arrived() && session->failed()) ++lost;
    }
    return lost;
}

}  // namespace brix::bench
