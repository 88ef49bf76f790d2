#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/frontend.h"
#include "console/grid_changes.h"
#include "console/key.h"
#include "console/key_queue.h"

namespace brix {

// Thrown by terminate to unwind every activation; the top level catches it.
struct SystemEnded {};

// The console every screen draws on and reads from: the display's writing rules, line
// input, the key queue, the one-tone queue, waits and the clock, over a Frontend.
class Console {
public:
    // Keys beyond this many are left with the front end, which stops reading its
    // platform's input while they wait, so that a flood of input costs no more memory than
    // this. A wait for a key ends at once while the queue is full: the keys typed after it
    // stand for the key that ends it, since none typed later could be seen behind them.
    static constexpr std::size_t kKeyQueueLimit = 2048;

    explicit Console(Frontend& frontend) : m_frontend(frontend) {
        m_frontend.follow_targets(&m_targets);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console() { m_frontend.follow_targets(nullptr); }

    void set_mode(Mode mode) {
        m_display.set_mode(mode);
        m_targets.wiped();
    }
    void clear() {
        m_display.clear();
        m_targets.wiped();
    }
    void locate(int row, int col) { m_display.locate(row, col); }
    void set_colour(Colour colour) { m_display.set_colour(colour); }
    Colour colour() const { return m_display.colour(); }
    void print_text(std::string_view text) { m_display.print_text(text); }
    void print_line(std::string_view text) { m_display.print_line(text); }

    std::string read_line(std::string_view prompt);
    // read_line with the empty prompt, for a screen's command: while it reads, a press on a
    // target that the screen drew types the target's keys.
    std::string read_command();
    // A run of cells drawn with what a press on it types, a target once a read begins.
    void add_target(const PointerTarget& target) { m_targets.drawn(target); }
    // Empty when no key waits, one character for a key with one, else "\0" and the scan code.
    std::string poll_key();
    void tone(int hertz, int ticks);
    void sleep_or_key(int seconds);
    std::string time_text();
    std::string date_text();
    [[noreturn]] void terminate();

    const Display& display() const { return m_display; }
    std::size_t keys_waiting() const { return m_keys.size(); }

private:
    // A read running: what a press means while it does.
    class ReadingScope;
    std::string read_any_line(std::string_view prompt, PointerTargets::Reading reading);
    std::optional<std::string> read_one_line(std::string_view prompt);
    // Takes one input of the front end; true when it is a key or a press that ends a wait.
    bool accept(const Input& input);
    // Queues a key unless the queue is full, as a full PC keyboard buffer drops it.
    void queue_key(Key key);
    void present(std::optional<Position> cursor = std::nullopt);
    // Moves every key that has already arrived into the key queue, without waiting.
    void take_arrived_keys();
    // Waits for one key until the deadline and queues it; false on time-out. With the queue
    // full a key is there at once: the front end holds the next.
    bool wait_for_key(Micros deadline, std::optional<Position> cursor = std::nullopt);
    // Waits until the deadline, taking keys while the queue has room.
    void pass_time(Micros deadline);
    Key next_queued_key(std::optional<Position> cursor);
    // Whether a picture unlike the one before has been presented since the last poll.
    bool picture_changed_since_last_poll();
    // An empty poll's look for a key: at once while the picture changes from pass to
    // pass, else asleep until a key or the second's turn.
    void look_for_key(bool picture_changed);
    // The next turn of the wall clock's second, on the monotonic clock.
    Micros next_second_turn();
    void refusal_beep();
    [[noreturn]] void interrupt();

    Frontend& m_frontend;
    Display m_display;
    KeyQueue<Key> m_keys;
    PointerTargets m_targets;
    // A press that came while no read ran, and what came after it: they wait for the next
    // read, whose picture is the one a press on it was meant for.
    KeyQueue<Input> m_held;
    Micros m_tone_end{0};
    // A polling screen shows what the keys and the wall clock's seconds make of it: a pass
    // of its loop that left the picture as it was means that nothing will change it before
    // the second turns or a key comes, and the poll sleeps until then.
    bool m_changed_since_poll = false;
    int m_changing_polls = 0;
    // What the front end was last given, so that an unchanged picture is not given again
    // and the front end is told which rows changed.
    PresentedPicture m_presented;
    std::optional<std::uint64_t> m_presented_revision;
    std::optional<Position> m_presented_cursor;
    // The line that read_line is reading, told to the front end with each picture.
    std::optional<LineRead> m_line;
    std::optional<LineRead> m_presented_line;
};

}  // namespace brix
