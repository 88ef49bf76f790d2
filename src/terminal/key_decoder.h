#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"
#include "console/key_queue.h"
#include "console/utf8.h"

namespace brix {

// One result of wgetch: a byte of UTF-8, or one of ncurses' key codes (KEY_UP and so on).
struct RawInput {
    enum class Kind { Byte, KeyCode };
    Kind kind = Kind::Byte;
    std::uint32_t value = 0;

    static RawInput byte(std::uint8_t b) { return {Kind::Byte, b}; }
    static RawInput key_code(int code) { return {Kind::KeyCode, static_cast<std::uint32_t>(code)}; }
};

// A decoded key, a typed character that code page 437 cannot show (answered with a beep),
// or Ctrl+Z typed: the terminal's suspend key, which raw mode leaves to the program. (The PC
// key with code 26 is no key of the system; a paste still gives it.)
struct DecodedKey {
    enum class Kind { Key, Refused, Suspend };
    Kind kind = Kind::Key;
    Key key;

    static DecodedKey of(Key key) { return {Kind::Key, key}; }
    static DecodedKey refused() { return {Kind::Refused, {}}; }
    static DecodedKey suspend() { return {Kind::Suspend, {}}; }
    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

inline void wipe(DecodedKey& decoded) {
    wipe(decoded.key);
}

// The ncurses key code of the unmodified key for one of terminfo's modified keys
// ("kRIT5" is Ctrl+Right, whose ncurses code is made up at start): Shift, Alt and Ctrl
// change nothing about a PC key without a character.
std::optional<int> unmodified_key_code(std::string_view terminfo_name);

// Escape alone is told from an Alt combination after this long: short enough to feel
// instant, long enough for a sequence split over a slow link.
inline constexpr Micros kEscapeTimeout{25'000};

// Turns what the terminal sends into PC keys. ncurses already decodes the sequences its
// terminfo entry knows; what reaches us raw (sequences split over a slow link, keys the
// entry lacks, paste markers, reports nobody asked for) is decoded or swallowed here, so
// no escape sequence ever turns into typed text. Escape followed within the timeout by a
// character is an Alt combination; the clock stays outside, passed in with every call.
//
// The bytes are decoded from UTF-8 here too, one at a time by the reader of every front end:
// a malformed stretch, or a character cut off by a key or by the timeout, is one refused
// key, and a byte that cut a character off is read afresh. (ncurses' get_wch keeps
// reading after an invalid byte and drops everything up to its buffer's end with it.)
class KeyDecoder {
public:
    // A paste whose end marker never comes ends once the terminal has been silent this
    // long: a terminal sends a paste in one burst, and until it ends Alt keys are text.
    static constexpr Micros kPasteSilence{100'000};

    explicit KeyDecoder(Micros escape_timeout) : m_escape_timeout(escape_timeout) {}

    void feed(RawInput input, Micros now);
    // Time has passed without input: an Escape older than the timeout stands alone.
    void expire(Micros now);
    // When expire must be called at the latest, while an Escape waits for what follows.
    std::optional<Micros> deadline() const;

    std::optional<DecodedKey> next();
    bool pasting() const { return m_pasting; }

private:
    enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, Overlong };

    // Whether an Escape or a sequence has waited as long as the timeout, or longer: the
    // one comparison for what follows it and for time passing without input.
    bool timed_out(Micros now) const;
    void feed_byte(std::uint8_t b, Micros now);
    // A character cut short (by a key or the timeout) is refused as one that code page 437
    // lacks.
    void cut_off_character(Micros now);
    void start_escape(Micros now);
    void feed_character(char32_t c, Micros now);
    void feed_key_code(int code);
    void ground_character(char32_t c);
    void after_escape(char32_t c);
    void csi_character(char32_t c);
    void finish_csi(char final_byte);
    void ss3_character(char32_t c);
    void emit(Key key) { m_out.push(DecodedKey::of(key)); }

    Micros m_escape_timeout;
    State m_state = State::Ground;
    Micros m_escape_at{0};
    std::string m_sequence;  // parameter and intermediate bytes of a control sequence
    bool m_pasting = false;
    Micros m_last_input{0};
    Utf8Decoder m_utf8;
    Micros m_utf8_at{0};  // when the first byte of the character being read came
    KeyQueue<DecodedKey> m_out;
};

}  // namespace brix
