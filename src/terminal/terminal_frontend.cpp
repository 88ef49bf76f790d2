#include "terminal/terminal_frontend.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/key.h"
#include "program/clocks.h"
#include "sdl_audio/sdl_audio_sink.h"
#include "terminal/session_limits.h"
#include "terminal/terminal_io.h"
#include "terminal_picture/picture.h"

namespace brix {
namespace {

constexpr int kSilentHertz = 440;  // any pitch: the tone has no length

// Under sshd, which sets both for every session it starts.
bool over_ssh() {
    for (const char* name : {"SSH_CONNECTION", "SSH_TTY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

TerminalFrontend::TerminalFrontend()
    : m_over_ssh(over_ssh()),
      m_idle_minutes(idle_minutes(std::getenv("BRIX_IDLE_MINUTES"))),
      m_reader(m_over_ssh ? std::optional<ReaderWatch>(std::in_place) : std::nullopt),
      m_tones(std::make_unique<SdlAudioSink>()) {
    // So that a write waits for a client that reads nothing only as long as the stall
    // limit; a terminal that cannot be set so blocks as a local one does.
    if (m_over_ssh) set_blocking(STDOUT_FILENO, false);
}

std::optional<Micros> TerminalFrontend::idle_limit() const {
    if (!m_idle_minutes) return std::nullopt;
    return std::chrono::minutes(*m_idle_minutes);
}

void TerminalFrontend::show(const Grid& grid, const GridChanges& changes,
                            std::optional<Position> cursor) {
    m_shown.reset();
    const bool shown = m_output.show(grid, changes, cursor);
    if (m_reader) write_all(STDOUT_FILENO, m_reader->request_with_output(monotonic_clock()));
    if (!shown) return;
    m_shown = Shown{grid.rows(), grid.cols(), columns_per_cell(grid.mode())};
    // Asked for once, after the first picture.
    m_session.enable_paste();
    picture_shown();
}

Input TerminalFrontend::read_key(Micros deadline) {
    for (;;) {
        const Input input = m_input.next_key(deadline);
        if (input.kind != Input::Kind::Press) return input;
        if (std::optional<Position> cell = grid_cell_at(input.cell)) return Input::press(*cell);
    }
}

std::optional<Position> TerminalFrontend::grid_cell_at(Position terminal_cell) const {
    if (!m_shown) return std::nullopt;
    const Position cell{terminal_cell.row, (terminal_cell.col - 1) / m_shown->columns_per_cell + 1};
    if (cell.row > m_shown->rows || cell.col > m_shown->cols) return std::nullopt;
    return cell;
}

Input TerminalFrontend::pause(Micros deadline) {
    return m_input.pause(deadline);
}

Micros TerminalFrontend::monotonic_now() {
    return monotonic_clock();
}

LocalTime TerminalFrontend::local_time() {
    return local_time_now();
}

void TerminalFrontend::sound(int hertz, Micros duration) {
    if (!m_over_ssh) {
        m_tones.play(hertz, duration);
    } else if (hertz == tones::kFailure && duration > Micros{0}) {
        // The one tone that tells the user something went wrong; the one before nearly
        // every prompt and the greeting's would ring the bell all the time.
        m_output.ring_bell();
    }
}

void TerminalFrontend::open_speaker() {
    if (!m_over_ssh) m_tones.open_in_background();
}

void TerminalFrontend::suspend() {
    // A tone of no length silences the one that sounds.
    m_tones.play(kSilentHertz, Micros{0});
    m_session.suspend();
    TerminalSignals::stop_process();
    resume();
}

void TerminalFrontend::resume() {
    m_session.resume();
    m_output.redraw_after_stop();
}

void TerminalFrontend::close() noexcept {
    const bool modes_restored = m_session.release();
    const int modes_error = errno;
    // Once the terminal's modes are the user's again, so that a sound server that never
    // answers cannot leave it raw; still before standard error is back, since the sound
    // library complains there as it closes.
    m_sound_released = m_tones.close();
    m_session.finish();
    write_all(STDOUT_FILENO, m_output.final_picture());
    if (m_over_ssh) set_blocking(STDOUT_FILENO, true);
    if (!modes_restored) {
        std::fprintf(stderr, "brix: cannot restore the terminal's modes: %s; 'stty sane' does\n",
                     std::strerror(modes_error));
    }
    if (m_input.idle_ended()) {
        std::fprintf(stderr, "brix: no key for %d minute%s: the session has ended\n",
                     *m_idle_minutes, *m_idle_minutes == 1 ? "" : "s");
    }
}

}  // namespace brix
