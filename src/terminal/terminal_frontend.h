#pragma once

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "terminal/colours.h"
#include "terminal/key_decoder.h"
#include "terminal/picture.h"
#include "terminal/terminal_error.h"
#include "terminal/terminal_signals.h"
#include "tones/sdl_audio_sink.h"
#include "tones/tone_player.h"

struct screen;

namespace brix {

// Standard error, sent to /dev/null while the terminal is ours: it is the same
// terminal, and libraries (ALSA above all) write their complaints there.
class QuietStderr {
public:
    QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    ~QuietStderr() { restore(); }
    void restore();

private:
    int m_saved = -1;
};

// The console's platform in a terminal: ncurses (the wide-character build) shows the
// grid, SDL audio sounds the tones. Standard input and output must be a terminal.
class TerminalFrontend final : public Frontend {
public:
    TerminalFrontend();
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;
    ~TerminalFrontend() override { end(); }

    void present(const Grid& grid, std::optional<Position> cursor) override;
    Input next_key(Micros deadline) override;
    Micros monotonic_now() override;
    LocalTime local_time() override;
    void start_tone(int hertz, Micros duration) override;
    void end() override;

    // The signal that ended the system, or 0.
    static int ending_signal() { return TerminalSignals::ending_signal(); }
    // Whether the end let go of the sound library; it is not when opening the sound
    // device hung, and then SDL must be left as it is.
    bool sound_released() const { return m_sound_released; }

private:
    void set_up_colours();
    std::string reset_bytes() const;
    void draw();
    void show_size_notice();
    bool too_small() const;
    void put_cell(int row, int col, const TerminalCell& cell);
    void place_cursor();
    // Feeds the decoder everything ncurses has or can read without waiting.
    void drain_input();
    // Waits for input, a signal or the time-out; notes the end of input.
    void wait_for_input(Micros timeout);

    TerminalSignals m_signals;
    QuietStderr m_quiet_stderr;
    screen* m_screen = nullptr;
    ColourDepth m_depth = ColourDepth::Monochrome;
    KeyDecoder m_decoder{kEscapeTimeout};
    TonePlayer m_tones{std::make_unique<SdlAudioSink>()};

    TerminalPicture m_wanted;  // the last presented grid
    TerminalPicture m_shown;   // what ncurses has been given
    std::vector<ChangedRun> m_runs;
    bool m_presented = false;          // a grid has been given: a resize draws it again
    std::optional<Position> m_cursor;  // terminal cell, 1-based
    int m_per_cell = 1;
    bool m_full_redraw = true;
    bool m_notice_shown = false;
    int m_cursor_visibility = -1;  // 0 hidden, 1 shown, -1 when the terminal cannot say
    bool m_paste_enabled = false;
    bool m_input_closed = false;
    int m_empty_wakeups = 0;
    bool m_may_have_input = true;  // ncurses or the terminal may hold input not yet drained
    sigset_t m_wait_signals{};     // the signal mask during the input wait
    bool m_ended = false;
    bool m_sound_released = false;
};

}  // namespace brix
