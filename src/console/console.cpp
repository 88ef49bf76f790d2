#include "console/console.h"

#include <algorithm>
#include <utility>

#include "console/line_editor.h"

namespace brix {
namespace {

// A screen whose picture changes on every pass of its polling loop does not burn a core:
// after this many such empty polls in a row, each waits briefly for a key.
constexpr int kChangingPollsBeforeWait = 4;
constexpr Micros kChangingPollWait{10000};
constexpr Micros kOneSecond{1'000'000};
constexpr int kRefusalBeepHertz = 800;
constexpr int kRefusalBeepTicks = 2;

// The echo of a line being typed: redrawn from its first cell after each edit, the cursor
// left after the text. Cells are remembered with the scroll count they were seen at, since
// a line that wraps past the scrolling area moves everything above it up.
class Echo {
public:
    explicit Echo(Display& display)
        : m_display(display), m_start(mark()), m_end(m_start), m_caret(m_start) {}

    void redraw(std::string_view text, std::size_t insertion) {
        m_display.restore_cursor(now(m_start));
        for (std::size_t i = 0; i < text.size(); ++i) {
            m_display.write_char(static_cast<std::uint8_t>(text[i]));
            if (i == insertion) m_caret = mark_last_written();
        }
        m_end = mark();
        // Blanks over what is left of a longer earlier text.
        for (std::size_t i = text.size(); i < m_shown; ++i) m_display.write_char(kBlank);
        m_shown = text.size();
        m_display.restore_cursor(now(m_end));
        if (insertion >= text.size()) m_caret = m_end;
    }

    // The first cell of the echo, where it stands now.
    Position start() const { return now(m_start); }

    // Where the cursor stands to show the insertion point; none when the line is off the grid.
    std::optional<Position> caret() const {
        if (m_display.off_grid()) return std::nullopt;
        Position at = now(m_caret);
        at.col = std::min(at.col, m_display.grid().cols());  // the pending wrap shows at the edge
        return at;
    }

private:
    struct Mark {
        Position at;
        std::uint64_t scrolls;
    };

    Mark mark() const { return {m_display.cursor(), m_display.scroll_count()}; }
    Mark mark_last_written() const {
        return {{m_display.cursor().row, m_display.cursor().col - 1}, m_display.scroll_count()};
    }
    Position now(const Mark& mark) const {
        Position at = mark.at;
        at.row -= static_cast<int>(m_display.scroll_count() - mark.scrolls);
        return at;
    }

    Display& m_display;
    Mark m_start;
    Mark m_end;
    Mark m_caret;
    std::size_t m_shown = 0;
};

// The last `count` digits of a value that is not negative, zeros in front. A running
// Clock asks for the time on every pass, and a formatted print costs more than the rest.
void append_digits(std::string& text, int value, int count) {
    const std::size_t first = text.size();
    text.append(static_cast<std::size_t>(count), '0');
    for (std::size_t at = text.size(); at > first && value > 0; value /= 10) {
        text[--at] = static_cast<char>('0' + value % 10);
    }
}

}  // namespace

// While a read runs, a press means what the picture it shows offers; the inputs held since
// the last read are taken as it begins, in order, as if they came then.
class Console::ReadingScope {
public:
    ReadingScope(Console& console, PointerTargets::Reading reading) : m_console(console) {
        m_console.m_targets.begin(reading);
        while (const std::optional<Input> held = m_console.m_held.take()) m_console.accept(*held);
    }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
    ~ReadingScope() { m_console.m_targets.end(); }

private:
    Console& m_console;
};

void Console::present(std::optional<Position> cursor) {
    // A polling screen presents before every poll; most of the time nothing has changed.
    const Grid& grid = m_display.grid();
    if (grid.revision() == m_presented_revision && cursor == m_presented_cursor &&
        m_line == m_presented_line) {
        return;
    }
    m_presented_revision = grid.revision();
    // A pass that cleared and drew the same picture again changed nothing.
    const GridChanges changes = m_presented.present(grid);
    if (!changes.any() && cursor == m_presented_cursor && m_line == m_presented_line) return;
    m_changed_since_poll = m_changed_since_poll || changes.any();
    m_presented_cursor = cursor;
    m_presented_line = m_line;
    m_frontend.present(grid, changes, cursor, m_line);
}

void Console::take_arrived_keys() {
    while (m_keys.size() < kKeyQueueLimit) {
        const Input input = m_frontend.next_key(Micros{0});
        if (input.kind == Input::Kind::Timeout) return;
        accept(input);
    }
}

bool Console::wait_for_key(Micros deadline, std::optional<Position> cursor) {
    present(cursor);
    if (m_keys.size() >= kKeyQueueLimit) return true;
    for (;;) {
        // A refused key or a press on nothing is no key: the wait goes on.
        if (accept(m_frontend.next_key(deadline))) return true;
        if (m_frontend.monotonic_now() >= deadline) return false;
    }
}

void Console::pass_time(Micros deadline) {
    while (m_frontend.monotonic_now() < deadline) {
        if (m_keys.size() < kKeyQueueLimit) {
            wait_for_key(deadline);
        } else if (m_frontend.pass_time(deadline).kind == Input::Kind::Closed) {
            terminate();
        }
    }
}

void Console::queue_key(Key key) {
    // A press's keys all go in: the bound holds since nothing is read beyond it.
    m_keys.push(key);
}

bool Console::accept(const Input& input) {
    const bool held = !m_targets.reading() && input.kind != Input::Kind::Timeout &&
                      input.kind != Input::Kind::Closed &&
                      (input.kind == Input::Kind::Press || !m_held.empty());
    if (held) {
        if (m_held.size() < kKeyQueueLimit) m_held.push(input);
        return false;
    }
    switch (input.kind) {
        case Input::Kind::Timeout: return false;
        case Input::Kind::Closed: terminate();
        case Input::Kind::Refused: refusal_beep(); return false;
        case Input::Kind::Key: queue_key(input.key); return true;
        case Input::Kind::Press: break;
    }
    const Press press = m_targets.at(input.cell);
    if (press.kind == Press::Kind::Keys) {
        for (char c : press.keys) queue_key(Key::character(static_cast<std::uint8_t>(c)));
        queue_key(keys::kEnter);
    }
    return press.kind == Press::Kind::Keys || press.kind == Press::Kind::EndsWait;
}

Key Console::next_queued_key(std::optional<Position> cursor) {
    if (m_keys.empty()) take_arrived_keys();
    while (m_keys.empty()) wait_for_key(kNoDeadline, cursor);
    return *m_keys.take();
}

std::string Console::poll_key() {
    const ReadingScope reading(*this, PointerTargets::Reading::Command);
    present();
    const bool changed = picture_changed_since_last_poll();
    if (m_keys.empty()) look_for_key(changed);
    const std::optional<Key> key = m_keys.take();
    if (!key) return {};
    m_changing_polls = 0;
    return key_text(*key);
}

bool Console::picture_changed_since_last_poll() {
    return std::exchange(m_changed_since_poll, false);
}

void Console::look_for_key(bool picture_changed) {
    if (!picture_changed) {
        m_changing_polls = 0;
        wait_for_key(next_second_turn());
        return;
    }
    take_arrived_keys();
    if (m_keys.empty() && ++m_changing_polls >= kChangingPollsBeforeWait) {
        wait_for_key(m_frontend.monotonic_now() + kChangingPollWait);
    }
}

Micros Console::next_second_turn() {
    const int into_second = m_frontend.local_time().microsecond;
    return m_frontend.monotonic_now() + kOneSecond - Micros{into_second};
}

void Console::tone(int hertz, int ticks) {
    // One tone at a time: a second tone waits for the first, while keys keep queueing.
    pass_time(m_tone_end);
    const Micros duration = ticks_to_micros(ticks);
    m_frontend.start_tone(hertz, duration);
    m_tone_end = m_frontend.monotonic_now() + duration;
}

void Console::refusal_beep() {
    // Dropped while a tone sounds, so that a long paste cannot queue minutes of beeps.
    const Micros now = m_frontend.monotonic_now();
    if (now < m_tone_end) return;
    const Micros duration = ticks_to_micros(kRefusalBeepTicks);
    m_frontend.start_tone(kRefusalBeepHertz, duration);
    m_tone_end = now + duration;
}

void Console::sleep_or_key(int seconds) {
    // Keys already waiting do not end the wait; they are taken before the picture goes
    // out, so that a key typed at the sight of it does.
    take_arrived_keys();
    present();
    const ReadingScope reading(*this, PointerTargets::Reading::Wait);
    const Micros deadline =
        seconds == 0 ? kNoDeadline : m_frontend.monotonic_now() + Micros{seconds * 1'000'000LL};
    wait_for_key(deadline);
}

std::string Console::time_text() {
    const LocalTime now = m_frontend.local_time();
    std::string text;
    append_digits(text, now.hour, 2);
    text += ':';
    append_digits(text, now.minute, 2);
    text += ':';
    append_digits(text, now.second, 2);
    return text;
}

std::string Console::date_text() {
    const LocalTime now = m_frontend.local_time();
    std::string text;
    append_digits(text, now.month, 2);
    text += '-';
    append_digits(text, now.day, 2);
    text += '-';
    append_digits(text, now.year, 4);
    return text;
}

void Console::terminate() {
    m_line.reset();
    present();
    m_frontend.end();
    throw SystemEnded{};
}

void Console::interrupt() {
    m_display.end_line();
    m_display.set_colour(colours::kLightGrey);  // visible even when the line was read in black
    m_display.print_line("*Break*");
    terminate();
}

std::string Console::read_line(std::string_view prompt) {
    return read_any_line(prompt, PointerTargets::Reading::Line);
}

std::string Console::read_command() {
    return read_any_line("", PointerTargets::Reading::Command);
}

std::string Console::read_any_line(std::string_view prompt, PointerTargets::Reading reading) {
    const ReadingScope scope(*this, reading);
    for (;;) {
        if (std::optional<std::string> result = read_one_line(prompt)) return *std::move(result);
        m_display.end_line();
        m_display.print_line("Redo from start");
    }
}

std::optional<std::string> Console::read_one_line(std::string_view prompt) {
    for (char c : prompt) m_display.write_char(static_cast<std::uint8_t>(c));
    m_display.write_char('?');
    m_display.write_char(' ');

    LineEditor editor;
    Echo echo(m_display);
    for (;;) {
        // A line that wraps past the scrolling area moves its start up.
        m_line = LineRead{echo.start(), m_display.colour()};
        const LineEditor::Effect effect = editor.apply(next_queued_key(echo.caret()));
        if (effect.refused) refusal_beep();
        if (effect.interrupted) interrupt();
        if (effect.changed) echo.redraw(editor.text(), editor.insertion());
        if (effect.entered) break;
    }
    m_line.reset();
    m_display.end_line();
    return line_result(editor.text());
}

}  // namespace brix
