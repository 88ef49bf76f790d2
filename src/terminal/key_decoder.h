#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cell.h"
#include "console/key.h"
#include "console/key_queue.h"
#include "console/utf8.h"
#include "terminal/control_string.h"

namespace brix {

// A decoded key, a typed character that code page 437 cannot show (answered with a beep),
// Ctrl+Z typed: the terminal's suspend key, which raw mode leaves to the program (the PC
// key with code 26 is no key of the system; a paste still gives it), a press of the
// mouse's first button on a terminal cell, 1-based, or the terminal's report of its
// status, which it sends when asked: nobody typed it.
struct DecodedKey {
    enum class Kind { Key, Refused, Suspend, Press, StatusReport };
    Kind kind = Kind::Key;
    Key key;
    Position cell;

    static DecodedKey of(Key key) { return {Kind::Key, key, {}}; }
    static DecodedKey refused() { return {Kind::Refused, {}, {}}; }
    static DecodedKey suspend() { return {Kind::Suspend, {}, {}}; }
    static DecodedKey press(Position cell) { return {Kind::Press, {}, cell}; }
    static DecodedKey status_report() { return {Kind::StatusReport, {}, {}}; }
    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

inline void wipe(DecodedKey& decoded) {
    wipe(decoded.key);
}

// A key's escape sequence as the terminal's terminfo entry names it (kcuu1, kf5 ...).
struct KeySequence {
    std::string bytes;
    Key key;
};

// Escape alone is told from an Alt combination after this long: short enough to feel
// instant, long enough for a sequence split over a slow link.
inline constexpr Micros kEscapeTimeout{25'000};

// Turns the bytes the terminal sends into PC keys. An escape sequence is read to its end
// in the common forms (CSI, SS3 and the Linux console's function keys), even when it comes
// split over a slow link; one that the terminal's entry names is its key, any other is
// decoded by its form or swallowed (paste markers, reports nobody asked for). A control
// string (OSC, DCS, SOS, PM, APC) is swallowed whole, as a terminal's parser swallows it,
// when it comes in one burst, each character within the timeout of the one before, up to
// its terminator; one that falls silent first, or that a control code breaks, was typed
// (Alt with ] or P, then letters) and gives its keys. So outside a paste no escape
// sequence turns into typed text, and no typed key is lost. Of the mouse's reports only a
// press of its first button in the SGR form is taken; the older form, whose three bytes
// after ESC [ M could be text, is read to its end and dropped. Escape followed within the
// timeout by a character is an Alt combination; the clock stays outside, passed in with
// every call.
//
// The bytes are decoded from UTF-8 here too, one at a time by the reader of every front end:
// a malformed stretch, or a character cut off by a byte that does not fit it or by the
// timeout, is one refused key, and a byte that cut a character off is read afresh.
class KeyDecoder {
public:
    // A paste whose end marker never comes ends once the terminal has been silent this
    // long: a terminal sends a paste in one burst, and until it ends Alt keys are text.
    static constexpr Micros kPasteSilence{100'000};

    KeyDecoder(Micros escape_timeout, std::vector<KeySequence> entry_keys)
        : m_escape_timeout(escape_timeout), m_entry_keys(std::move(entry_keys)) {}

    void feed(std::uint8_t byte, Micros now);
    // Time has passed without input: an Escape older than the timeout stands alone.
    void expire(Micros now);
    // When expire must be called at the latest, while an Escape waits for what follows.
    std::optional<Micros> deadline() const;

    std::optional<DecodedKey> next();
    // How many decoded keys wait to be taken.
    std::size_t waiting() const { return m_out.size(); }
    bool pasting() const { return m_pasting; }

private:
    enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, Overlong, String, OldMouseReport };

    // Whether an Escape or a sequence has waited as long as the timeout, or longer: the
    // one comparison for what follows it and for time passing without input.
    bool timed_out(Micros now) const;
    void feed_byte(std::uint8_t b, Micros now);
    // A character cut short by the timeout is refused as one that code page 437
    // lacks.
    void cut_off_character(Micros now);
    void start_escape(Micros now);
    void feed_character(char32_t c, Micros now);
    void ground_character(char32_t c);
    void after_escape(char32_t c);
    void alt_combination(char32_t c);
    void string_character(char32_t c, Micros now);
    // A control string that ended without its terminator: its keys, as they were typed.
    void type_unterminated_string();
    void csi_character(char32_t c);
    void finish_csi(char final_byte);
    void ss3_character(char32_t c);
    void emit(Key key) { m_out.push(DecodedKey::of(key)); }
    // The entry's key for the escape sequence `start` then `last`, emitted; false when the
    // entry names no such key.
    bool emit_entry_key(std::string_view start, char32_t last);

    Micros m_escape_timeout;
    std::vector<KeySequence> m_entry_keys;
    State m_state = State::Ground;
    Micros m_escape_at{0};
    std::string m_sequence;  // parameter and intermediate bytes of a control sequence
    ControlString m_string;
    int m_report_bytes_left = 0;  // of an old-form mouse report
    bool m_pasting = false;
    Micros m_last_input{0};
    Utf8Decoder m_utf8;
    Micros m_utf8_at{0};  // when the first byte of the character being read came
    KeyQueue<DecodedKey> m_out;
};

}  // namespace brix
