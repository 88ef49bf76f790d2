#pragma once

#include <algorithm>
#include <optional>

#include "console/cell.h"
#include "console/grid_changes.h"
#include "console/key.h"
#include "console/pointer_targets.h"

namespace brix {

struct LocalTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    // How far into the second, 0 to 999999: the console waits for the next second's turn.
    int microsecond = 0;
};

struct Input {
    // Refused: a key was pressed that has no code page 437 character; the console answers
    // it with its refusal beep. Press: a mouse button or a finger went down on a cell.
    enum class Kind { Key, Refused, Timeout, Closed, Press };
    Kind kind = Kind::Timeout;
    Key key;
    Position cell;

    static Input of(Key key) { return {Kind::Key, key, {}}; }
    static Input refused() { return {Kind::Refused, {}, {}}; }
    // A typed character's key, refused when the code page has no such character.
    static Input typed(std::optional<Key> key) { return key ? of(*key) : refused(); }
    static Input timeout() { return {Kind::Timeout, {}, {}}; }
    static Input closed() { return {Kind::Closed, {}, {}}; }
    static Input press(Position cell) { return {Kind::Press, {}, cell}; }
};

// The line being read, for a platform that offers it to assistive technology as a field:
// the first cell of its echo, just after the prompt's "? ", and the colour it is echoed in
// (0 hides what is typed, as at the login's password).
struct LineRead {
    Position echo_start;
    Colour colour = colours::kBlack;
    friend bool operator==(const LineRead&, const LineRead&) = default;
};

inline void wipe(Input& input) {
    wipe(input.key);
}

// A wait with no deadline lasts until a key comes or the input ends, however long that is.
// It is the one deadline that is none: any other is kept however far off it lies, by a
// platform whose single wait is bounded waiting again.
inline constexpr Micros kNoDeadline = Micros::max();

// How long a platform's single wait for `deadline` lasts from `now`: nothing for no deadline,
// else the time left (none once the deadline has come), at most `longest`.
constexpr std::optional<Micros> time_to_wait(Micros deadline, Micros now,
                                             Micros longest = Micros::max()) {
    if (deadline == kNoDeadline) return std::nullopt;
    if (deadline <= now) return Micros{0};
    return std::min(deadline - now, longest);
}

// The platform under the console and nothing more. Every rule of the display and the
// keyboard lives in the Console, so every front end and the tests share it; every rule of a
// front end's life lives here, in the public functions that the console calls, so that no
// platform can miss one. A platform implements the protected hooks.
// - end() may come more than once (the console's, then the program's on its way out, also
//   while an error unwinds): the first closes the platform, and none throws. A platform
//   that has something to give back (the terminal's modes) also ends in its destructor.
// - After the end nothing is drawn, nothing sounds and the input is Closed, as it is for
//   good once the platform has said Closed.
// - The speaker is opened once the first picture has reached the screen, never before it,
//   since opening it may take a while, and never after the end.
// - Keys wait in a KeyQueue (console/key_queue.h), which wipes each as it is taken.
class Frontend {
public:
    virtual ~Frontend() = default;

    // Shows the grid, whose rows not in `changes` hold what they held at the last present;
    // the cursor at `cursor` while a line is read, hidden when empty. `line` is the line
    // being read, also while its cursor is off the grid.
    void present(const Grid& grid, const GridChanges& changes, std::optional<Position> cursor,
                 std::optional<LineRead> line = std::nullopt) {
        if (m_ended) return;
        m_line = line;
        show(grid, changes, cursor);
    }
    // The next key pressed, waiting until the monotonic `deadline` at most (kNoDeadline:
    // until a key comes); a deadline at or before now only takes a key that is already
    // there. Closed: no more input, ever.
    Input next_key(Micros deadline) {
        if (m_ended || m_closed) return Input::closed();
        const Input input = read_key(deadline);
        m_closed = input.kind == Input::Kind::Closed;
        return input;
    }
    // Lets time pass until the monotonic `deadline` without taking a key: the console's
    // queue is full, and the keys after it wait with the platform. Timeout, or Closed: no
    // more input, ever.
    Input pass_time(Micros deadline) {
        if (m_ended || m_closed) return Input::closed();
        const Input input = pause(deadline);
        m_closed = input.kind == Input::Kind::Closed;
        return input;
    }
    virtual Micros monotonic_now() = 0;
    virtual LocalTime local_time() = 0;
    // Starts a tone and returns at once; the console never starts one over another.
    void start_tone(int hertz, Micros duration) {
        if (!m_ended) sound(hertz, duration);
    }
    // The system ends; the last presented picture is final.
    void end() noexcept {
        if (m_ended) return;
        m_ended = true;
        close();
    }
    bool ended() const { return m_ended; }

    // The console's targets, which it keeps while it runs on this platform.
    void follow_targets(const PointerTargets* targets) { m_targets = targets; }
    // What a press at a cell would do now: a front end shows a hand over a target, and may
    // bring up a keyboard of its own where a line is typed.
    Press press_at(Position cell) const { return m_targets ? m_targets->at(cell) : Press{}; }

protected:
    virtual void show(const Grid& grid, const GridChanges& changes,
                      std::optional<Position> cursor) = 0;
    virtual Input read_key(Micros deadline) = 0;
    // Waits until the deadline and leaves every key where it is.
    virtual Input pause(Micros deadline) = 0;
    virtual void sound(int hertz, Micros duration) = 0;
    // A platform whose speaker must be opened opens it here.
    virtual void open_speaker() {}
    // Gives the platform back: the terminal's modes, the window, the speaker.
    virtual void close() noexcept = 0;

    // The line being read when the picture that show() is given was presented.
    const std::optional<LineRead>& line_read() const { return m_line; }

    // The platform says that a picture has reached the screen: from show, or later for a
    // platform that shows its pictures at its next frame.
    void picture_shown() {
        if (m_speaker_opened || m_ended) return;
        m_speaker_opened = true;
        open_speaker();
    }

private:
    bool m_ended = false;
    bool m_closed = false;
    bool m_speaker_opened = false;
    std::optional<LineRead> m_line;
    const PointerTargets* m_targets = nullptr;
};

}  // namespace brix
