#pragma once

#include <optional>

#include "console/frontend.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_session.h"
#include "tones/tone_player.h"

namespace brix {

// The console's platform in a terminal: the grid written with the terminal's terminfo
// entry, the keys read from it, SDL audio for the tones. In a session over SSH the host's
// speaker is not the user's: no sound library is loaded and no device opened, and only a
// failure's tone sounds, as the terminal's bell, and output that the client's side takes
// nothing of for kOutputStallLimit ends the session as a hang-up would. The host may set an
// idle limit (BRIX_IDLE_MINUTES). Standard input and output must be a terminal.
class TerminalFrontend final : public Frontend {
public:
    TerminalFrontend();
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;
    ~TerminalFrontend() override { end(); }

    Micros monotonic_now() override;
    LocalTime local_time() override;

    // The signal that ended the system, or 0.
    static int ending_signal() { return TerminalSignals::ending_signal(); }
    // Whether the end let go of the sound library; it is not when opening the sound
    // device hung, and then SDL must be left as it is.
    bool sound_released() const { return m_sound_released; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override;
    Input read_key(Micros deadline) override;
    Input pause(Micros deadline) override;
    void sound(int hertz, Micros duration) override;
    void open_speaker() override;
    // Gives the terminal back, then leaves the last picture on its normal screen.
    void close() noexcept override;

private:
    // The grid's cell under a press on a terminal cell; none beside or below the grid, and
    // while the size notice stands in for the picture.
    std::optional<Position> grid_cell_at(Position terminal_cell) const;

    // First, for the input's limits below.
    const bool m_over_ssh;
    const std::optional<int> m_idle_minutes;
    std::optional<ReaderWatch> m_reader;  // over SSH
    TerminalSession m_session;
    TerminalOutput m_output{m_session.capabilities(), m_session.depth(), m_session.charset()};
    // Ctrl+Z: the terminal given back and the tone stopped, as every full-screen program
    // does, then the process stops; once continued, everything as it was.
    void suspend();
    void resume();
    std::optional<Micros> idle_limit() const;

    TerminalInput m_input{m_session.wake_fd(), m_session.wait_signals(),
                          m_session.take_entry_keys(),
                          InputEvents{.resized = [this] { m_output.redraw(); },
                                      .suspend = [this] { suspend(); },
                                      .continued = [this] { resume(); }},
                          InputLimits{idle_limit(), m_reader ? &*m_reader : nullptr}};
    TonePlayer m_tones;
    bool m_sound_released = false;
    struct Shown {
        int rows;
        int cols;
        int columns_per_cell;
    };
    std::optional<Shown> m_shown;
};

}  // namespace brix
