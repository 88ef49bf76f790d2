#include "terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "keyboard/pc_keyboard.h"

namespace brix {
namespace {

constexpr char32_t kEsc = 27;
constexpr char32_t kDel = 127;
constexpr char32_t kCtrlZ = 26;
// What a malformed or cut-off UTF-8 sequence stands for: a character no code page has.
constexpr char32_t kReplacement = 0xFFFD;
// Longer sequences are noise (or hostile) and are dropped whole.
constexpr std::size_t kMaxSequence = 32;
// An old-form mouse report: ESC [ M, then the button, the column and the row, a byte each.
constexpr int kOldMouseReportBytes = 3;
// Of an SGR report's button number: the first button pressed has no other bits than those
// of Shift, Alt and Ctrl; motion, the wheel and the other buttons set others.
constexpr int kModifierBits = 4 | 8 | 16;

constexpr Modifiers kShift{.shift = true};

// A control code or a new Escape cannot be part of a sequence: it ends the one before it.
bool ends_a_sequence(char32_t c) {
    return c < 0x20 || c == kDel;
}

// Keys of the application keypad (ESC O p is keypad 0, and so on).
std::optional<Key> ss3_key(char32_t c) {
    switch (c) {
        case 'A': return pc_key(PcKey::Up);
        case 'B': return pc_key(PcKey::Down);
        case 'C': return pc_key(PcKey::Right);
        case 'D': return pc_key(PcKey::Left);
        case 'H': return pc_key(PcKey::Home);
        case 'F': return pc_key(PcKey::End);
        case 'E': return pc_key(PcKey::KeypadCentre);
        case 'M': return pc_key(PcKey::Enter);
        case 'P': return pc_key(PcKey::F1);
        case 'Q': return pc_key(PcKey::F2);
        case 'R': return pc_key(PcKey::F3);
        case 'S': return pc_key(PcKey::F4);
        case 'j': return Key::character('*');
        case 'k': return Key::character('+');
        case 'l': return Key::character(',');
        case 'm': return Key::character('-');
        case 'n': return Key::character('.');
        case 'o': return Key::character('/');
        case 'X': return Key::character('=');
        default: break;
    }
    if (c >= 'p' && c <= 'y') return Key::character(static_cast<std::uint8_t>('0' + (c - 'p')));
    return std::nullopt;
}

// The first number of a parameter string such as "1;5", or 1 when there is none.
int first_parameter(const std::string& params) {
    int value = 1;
    const char* end = params.data() + params.size();
    const auto [stop, error] = std::from_chars(params.data(), end, value);
    if (error != std::errc{} || (stop != end && *stop != ';' && *stop != ':')) return -1;
    return value;
}

// The terminal cell of a press of the first button in an SGR report, "<b;x;y" before its
// final M; none for any other button, a motion or a report that is not whole.
std::optional<Position> sgr_press(std::string_view params) {
    int numbers[3] = {};
    const char* at = params.data() + 1;
    const char* end = params.data() + params.size();
    for (int i = 0; i < 3; ++i) {
        const auto [stop, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc{} || (stop != end && *stop != ';') || (stop == end) != (i == 2)) {
            return std::nullopt;
        }
        at = stop + 1;
    }
    const auto [button, col, row] = numbers;
    if ((button & ~kModifierBits) != 0 || col < 1 || row < 1) return std::nullopt;
    return Position{row, col};
}

std::optional<Key> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7: return pc_key(PcKey::Home);
        case 2: return pc_key(PcKey::Insert);
        case 3: return pc_key(PcKey::Delete);
        case 4:
        case 8: return pc_key(PcKey::End);
        case 5: return pc_key(PcKey::PageUp);
        case 6: return pc_key(PcKey::PageDown);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return pc_key(function_key(n - 10));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return pc_key(function_key(n - 11));
        case 23:
        case 24: return pc_key(function_key(n - 12));
        default: return std::nullopt;
    }
}

}  // namespace

bool KeyDecoder::timed_out(Micros now) const {
    return m_state != State::Ground && now - m_escape_at >= m_escape_timeout;
}

void KeyDecoder::feed(std::uint8_t byte, Micros now) {
    expire(now);
    if (m_pasting && now - m_last_input >= kPasteSilence) m_pasting = false;
    m_last_input = now;
    feed_byte(byte, now);
}

void KeyDecoder::feed_byte(std::uint8_t b, Micros now) {
    if (!m_utf8.pending()) m_utf8_at = now;
    const Utf8Reading reading = m_utf8.feed(b);
    switch (reading.kind) {
        case Utf8Reading::Kind::Pending: return;
        case Utf8Reading::Kind::Character: return feed_character(reading.character, now);
        case Utf8Reading::Kind::Invalid:
            feed_character(kReplacement, now);
            if (reading.byte_left) feed_byte(b, now);
            return;
    }
}

void KeyDecoder::cut_off_character(Micros now) {
    if (m_utf8.cut_short()) feed_character(kReplacement, now);
}

void KeyDecoder::expire(Micros now) {
    if (now - m_utf8_at >= m_escape_timeout) cut_off_character(now);
    if (!timed_out(now)) return;
    // A lone Escape is the Escape key; a sequence cut short is dropped, and a string, which
    // ends in an Escape where its terminator was cut short, gives its keys.
    if (m_state == State::String) {
        const bool escape = m_string.ends_in_escape();
        type_unterminated_string();
        if (escape) emit(keys::kEscape);
    }
    if (m_state == State::Escape) emit(keys::kEscape);
    m_state = State::Ground;
}

std::optional<Micros> KeyDecoder::deadline() const {
    std::optional<Micros> at;
    if (m_state != State::Ground) at = m_escape_at + m_escape_timeout;
    if (m_utf8.pending()) {
        const Micros character_at = m_utf8_at + m_escape_timeout;
        at = at ? std::min(*at, character_at) : character_at;
    }
    return at;
}

std::optional<DecodedKey> KeyDecoder::next() {
    return m_out.take();
}

bool KeyDecoder::emit_entry_key(std::string_view start, char32_t last) {
    // Every byte of an escape sequence is ASCII.
    if (last >= 0x80) return false;
    for (const KeySequence& entry : m_entry_keys) {
        if (entry.bytes.size() == start.size() + 1 && entry.bytes.starts_with(start) &&
            entry.bytes.back() == static_cast<char>(last)) {
            emit(entry.key);
            return true;
        }
    }
    return false;
}

void KeyDecoder::feed_character(char32_t c, Micros now) {
    if (m_state == State::Ground) {
        if (c == kEsc) return start_escape(now);
        return ground_character(c);
    }
    if (m_state == State::Escape) {
        if (c == kEsc) {
            emit(pc_key(PcKey::Escape));
            return start_escape(now);
        }
        return after_escape(c);
    }
    if (m_state == State::String) return string_character(c, now);
    // Inside a sequence: a control code or a new Escape drops it and is read afresh.
    if (ends_a_sequence(c)) {
        m_state = State::Ground;
        return feed_character(c, now);
    }
    m_escape_at = now;
    switch (m_state) {
        case State::Csi:
        case State::Overlong: return csi_character(c);
        case State::Ss3: return ss3_character(c);
        case State::OldMouseReport:
            if (--m_report_bytes_left == 0) m_state = State::Ground;
            return;
        case State::LinuxFunction:
            m_state = State::Ground;
            if (emit_entry_key("\x1b[[", c)) return;
            if (c >= 'A' && c <= 'E') emit(pc_key(function_key(static_cast<int>(c - 'A') + 1)));
            return;
        case State::Ground:
        case State::Escape:
        case State::String: return;
    }
}

void KeyDecoder::start_escape(Micros now) {
    m_state = State::Escape;
    m_escape_at = now;
}

void KeyDecoder::ground_character(char32_t c) {
    if (c == kCtrlZ && !m_pasting) return m_out.push(DecodedKey::suspend());
    // Control codes arrive as typed: Ctrl+A is code 1, Ctrl+C code 3, Enter code 13.
    const std::optional<Input> input = text_character_input(c);
    if (!input) return;
    m_out.push(input->kind == Input::Kind::Key ? DecodedKey::of(input->key)
                                               : DecodedKey::refused());
}

void KeyDecoder::after_escape(char32_t c) {
    m_state = State::Ground;
    if (c == '[') {
        m_state = State::Csi;
        m_sequence.clear();
        return;
    }
    if (c == 'O') {
        m_state = State::Ss3;
        return;
    }
    if (m_pasting) {
        // Pasted text has no Alt key: its Escape is the key, and what follows is text.
        emit(pc_key(PcKey::Escape));
        return ground_character(c);
    }
    if (emit_entry_key("\x1b", c)) return;
    if (ControlString::introduces(c)) {
        m_state = State::String;
        m_string.start(c);
        return;
    }
    // Alt with Enter, Backspace or another control key is that key.
    if (ends_a_sequence(c)) return ground_character(c);
    alt_combination(c);
}

void KeyDecoder::alt_combination(char32_t c) {
    if (std::optional<Key> key = alt_key(c)) return emit(*key);
    m_out.push(DecodedKey::refused());
}

void KeyDecoder::string_character(char32_t c, Micros now) {
    m_escape_at = now;
    switch (m_string.feed(c)) {
        case ControlString::Step::Inside: return;
        case ControlString::Step::Terminated:
            m_state = State::Ground;
            m_string.clear();
            return;
        case ControlString::Step::Broken: {
            // What broke it is read afresh, after an Escape that came before it.
            const bool escape = m_string.ends_in_escape();
            type_unterminated_string();
            if (escape) start_escape(now);
            return feed_character(c, now);
        }
    }
}

void KeyDecoder::type_unterminated_string() {
    m_state = State::Ground;
    // Too long to have been typed within the timeouts: a terminal's, and dropped.
    if (!m_string.too_long()) {
        alt_combination(m_string.introducer());
        for (const char32_t c : m_string.held()) ground_character(c);
    }
    m_string.clear();
}

void KeyDecoder::csi_character(char32_t c) {
    if (m_state == State::Csi && m_sequence.empty() && c == '[') {
        m_state = State::LinuxFunction;
        return;
    }
    if (c >= 0x20 && c <= 0x3F) {
        if (m_sequence.size() == kMaxSequence) {
            m_state = State::Overlong;
            return;
        }
        if (m_state == State::Csi) m_sequence += static_cast<char>(c);
        return;
    }
    const bool complete = m_state == State::Csi;
    m_state = State::Ground;
    if (c >= 0x40 && c <= 0x7E) {
        if (complete) finish_csi(static_cast<char>(c));
        return;
    }
    // Anything else cannot be part of a sequence: the sequence is dropped, the key stays.
    ground_character(c);
}

void KeyDecoder::finish_csi(char final_byte) {
    if (emit_entry_key("\x1b[" + m_sequence, static_cast<char32_t>(final_byte))) return;
    if (final_byte == 'M' && m_sequence.empty()) {
        m_state = State::OldMouseReport;
        m_report_bytes_left = kOldMouseReportBytes;
        return;
    }
    if (final_byte == 'M' && m_sequence.starts_with('<')) {
        if (std::optional<Position> cell = sgr_press(m_sequence)) {
            m_out.push(DecodedKey::press(*cell));
        }
        return;
    }
    const bool private_sequence =
        !m_sequence.empty() && (m_sequence[0] == '<' || m_sequence[0] == '=' ||
                                m_sequence[0] == '>' || m_sequence[0] == '?');
    if (private_sequence) return;  // reports and mouse events: never typed text
    if (final_byte == 'n') return m_out.push(DecodedKey::status_report());
    const int n = first_parameter(m_sequence);
    const bool plain = m_sequence.empty() || n == 1;
    std::optional<Key> key;
    switch (final_byte) {
        // Arrows, Home, End, the keypad's centre and F1 to F4, as SS3 gives them too; a
        // modifier (1;5 for Ctrl) changes nothing.
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F':
        case 'E':
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            if (plain) key = ss3_key(static_cast<char32_t>(final_byte));
            break;
        case 'Z': key = pc_key(PcKey::Tab, kShift); break;
        case '~':
            if (n == 200) m_pasting = true;
            if (n == 201) m_pasting = false;
            key = tilde_key(n);
            break;
        default: break;
    }
    if (key) emit(*key);
}

void KeyDecoder::ss3_character(char32_t c) {
    // Old terminals put a modifier digit between ESC O and the key.
    if (c >= '0' && c <= '9') return;
    m_state = State::Ground;
    if (emit_entry_key("\x1bO", c)) return;
    if (std::optional<Key> key = ss3_key(c)) emit(*key);
}

}  // namespace brix
