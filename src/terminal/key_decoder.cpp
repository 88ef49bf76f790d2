#include "terminal/key_decoder.h"

#include <curses.h>

#include <array>
#include <charconv>
#include <utility>

#include "console/cp437.h"

namespace brix {
namespace {

constexpr char32_t kEsc = 27;
// Longer sequences are noise (or hostile) and are dropped whole.
constexpr std::size_t kMaxSequence = 32;

Key function_key(int n) {
    if (n <= 10) return Key::scan_code(static_cast<std::uint8_t>(0x3B + n - 1));
    return n == 11 ? keys::kF11 : keys::kF12;
}

// The PC keyboard's Shift+F1..F12.
Key shifted_function_key(int n) {
    if (n <= 10) return Key::scan_code(static_cast<std::uint8_t>(0x54 + n - 1));
    return Key::scan_code(n == 11 ? 0x87 : 0x88);
}

constexpr Key kShiftTab = Key::scan_code(0x0F);
constexpr Key kKeypadCentre = Key::scan_code(0x4C);

// Alt with a letter gives no character on the PC, only the letter key's scan code.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

std::optional<Key> key_of_ncurses_code(int code) {
    switch (code) {
        case KEY_UP:
        case KEY_SR: return keys::kUp;
        case KEY_DOWN:
        case KEY_SF: return keys::kDown;
        case KEY_LEFT:
        case KEY_SLEFT: return keys::kLeft;
        case KEY_RIGHT:
        case KEY_SRIGHT: return keys::kRight;
        case KEY_HOME:
        case KEY_SHOME:
        case KEY_A1: return keys::kHome;
        case KEY_END:
        case KEY_SEND:
        case KEY_LL:
        case KEY_C1: return keys::kEnd;
        case KEY_PPAGE:
        case KEY_SPREVIOUS:
        case KEY_A3: return keys::kPageUp;
        case KEY_NPAGE:
        case KEY_SNEXT:
        case KEY_C3: return keys::kPageDown;
        case KEY_IC:
        case KEY_SIC: return keys::kInsert;
        case KEY_DC:
        case KEY_SDC: return keys::kDelete;
        case KEY_B2: return kKeypadCentre;
        case KEY_BTAB: return kShiftTab;
        case KEY_BACKSPACE: return keys::kBackspace;
        case KEY_ENTER: return keys::kEnter;
        default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(12)) return function_key(code - KEY_F(0));
    if (code >= KEY_F(13) && code <= KEY_F(24)) return shifted_function_key(code - KEY_F(12));
    return std::nullopt;
}

// Keys of the application keypad (ESC O p is keypad 0, and so on).
std::optional<Key> ss3_key(char32_t c) {
    switch (c) {
        case 'A': return keys::kUp;
        case 'B': return keys::kDown;
        case 'C': return keys::kRight;
        case 'D': return keys::kLeft;
        case 'H': return keys::kHome;
        case 'F': return keys::kEnd;
        case 'E': return kKeypadCentre;
        case 'M': return keys::kEnter;
        case 'P': return function_key(1);
        case 'Q': return function_key(2);
        case 'R': return function_key(3);
        case 'S': return function_key(4);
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

std::optional<Key> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7: return keys::kHome;
        case 2: return keys::kInsert;
        case 3: return keys::kDelete;
        case 4:
        case 8: return keys::kEnd;
        case 5: return keys::kPageUp;
        case 6: return keys::kPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return function_key(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return function_key(n - 11);
        case 23:
        case 24: return function_key(n - 12);
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<int> unmodified_key_code(std::string_view terminfo_name) {
    static constexpr std::pair<std::string_view, int> kModified[] = {
        {"kUP", KEY_UP},     {"kDN", KEY_DOWN},   {"kLFT", KEY_LEFT}, {"kRIT", KEY_RIGHT},
        {"kHOM", KEY_HOME},  {"kEND", KEY_END},   {"kIC", KEY_IC},    {"kDC", KEY_DC},
        {"kPRV", KEY_PPAGE}, {"kNXT", KEY_NPAGE},
    };
    // The name is the key's and a modifier digit, 2 to 8.
    if (terminfo_name.size() < 2) return std::nullopt;
    const char modifier = terminfo_name.back();
    if (modifier < '2' || modifier > '8') return std::nullopt;
    terminfo_name.remove_suffix(1);
    for (const auto& [name, code] : kModified) {
        if (terminfo_name == name) return code;
    }
    return std::nullopt;
}

void KeyDecoder::feed(RawInput input, Micros now) {
    if (m_state != State::Ground && now - m_escape_at > m_escape_timeout) expire(now);
    if (input.kind == RawInput::Kind::KeyCode) {
        feed_key_code(static_cast<int>(input.value));
    } else {
        feed_character(input.value, now);
    }
}

void KeyDecoder::expire(Micros now) {
    if (m_state == State::Ground || now - m_escape_at < m_escape_timeout) return;
    // A lone Escape is the Escape key; a sequence cut short is dropped.
    if (m_state == State::Escape) emit(keys::kEscape);
    m_state = State::Ground;
}

std::optional<Micros> KeyDecoder::deadline() const {
    if (m_state == State::Ground) return std::nullopt;
    return m_escape_at + m_escape_timeout;
}

std::optional<DecodedKey> KeyDecoder::next() {
    if (m_out.empty()) return std::nullopt;
    const DecodedKey key = m_out.front();
    m_out.pop_front();
    return key;
}

void KeyDecoder::feed_key_code(int code) {
    // A key that ncurses decoded ends any sequence of ours; Alt with it changes nothing.
    m_state = State::Ground;
    if (std::optional<Key> key = key_of_ncurses_code(code)) emit(*key);
}

void KeyDecoder::feed_character(char32_t c, Micros now) {
    switch (m_state) {
        case State::Ground:
            if (c == kEsc) {
                m_state = State::Escape;
                m_escape_at = now;
                return;
            }
            ground_character(c);
            return;
        case State::Escape:
            if (c == kEsc) {
                emit(keys::kEscape);
                m_escape_at = now;
                return;
            }
            after_escape(c);
            return;
        case State::Csi:
        case State::Overlong:
            m_escape_at = now;
            csi_character(c);
            return;
        case State::Ss3:
            m_escape_at = now;
            ss3_character(c);
            return;
        case State::LinuxFunction:
            m_state = State::Ground;
            if (c >= 'A' && c <= 'E') emit(function_key(static_cast<int>(c - 'A') + 1));
            return;
    }
}

void KeyDecoder::ground_character(char32_t c) {
    if (c == 0) return;
    if (c == 127) return emit(keys::kBackspace);
    if (c == '\n') return emit(keys::kEnter);
    if (c < 127) return emit(Key::character(static_cast<std::uint8_t>(c)));
    // The code page's pictures of control codes are not taken for those codes: a pasted
    // note sign must not press Enter.
    const std::optional<std::uint8_t> code = unicode_to_cp437(c);
    if (code && *code >= 127) return emit(Key::character(*code));
    m_out.push_back(DecodedKey::refused());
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
        emit(keys::kEscape);
        return ground_character(c);
    }
    // Alt with a digit types that character code, as Alt with the keypad digit does.
    if (c >= '1' && c <= '9') return emit(Key::character(static_cast<std::uint8_t>(c - '0')));
    if (c >= 'a' && c <= 'z') return emit(Key::scan_code(kLetterScanCodes[c - 'a']));
    if (c >= 'A' && c <= 'Z') return emit(Key::scan_code(kLetterScanCodes[c - 'A']));
    ground_character(c);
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
    feed_character(c, m_escape_at);
}

void KeyDecoder::finish_csi(char final_byte) {
    const bool private_sequence =
        !m_sequence.empty() && (m_sequence[0] == '<' || m_sequence[0] == '=' ||
                                m_sequence[0] == '>' || m_sequence[0] == '?');
    if (private_sequence) return;  // reports and mouse events: never typed text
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
        case 'Z': key = kShiftTab; break;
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
    if (std::optional<Key> key = ss3_key(c)) emit(*key);
}

}  // namespace brix
