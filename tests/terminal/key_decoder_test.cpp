#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "keyboard/pc_keyboard.h"
#include "support/utf8_cases.h"

namespace brix {
namespace {

using namespace std::chrono_literals;

// Cases written in terms of kTimeout follow the constant if it changes. Those with plain figures
// do not: 10ms must stay below it and 40ms above it.
constexpr Micros kTimeout = kEscapeTimeout;

// What arrives, and when: a run of bytes, as the terminal sends them.
struct Arrival {
    std::string bytes;
    // Counted from an arbitrary zero. The arrivals of a case are listed in time order, because
    // decode feeds them as they stand and takes the last one's time as the latest.
    Micros at{0};
};

// Characters, sent in UTF-8.
Arrival chars(const std::u32string& text, Micros at = 0ms) {
    std::string bytes;
    for (char32_t c : text) append_utf8(bytes, c);
    return {std::move(bytes), at};
}
// For input that chars cannot produce. From U+0080 up, chars sends several bytes, so U+009B
// arrives as C2 9B; a lone byte such as FF or 80 has to be given here.
Arrival bytes(std::string raw, Micros at = 0ms) {
    return {std::move(raw), at};
}

// Feeds without draining, so that a test can look at the deadline or the paste state before any
// key is taken out. All the bytes share one time.
void feed_text(KeyDecoder& decoder, const std::u32string& text, Micros at) {
    for (const char c : chars(text).bytes) {
        decoder.feed(static_cast<std::uint8_t>(c), at);
    }
}

// With no entry_keys the decoder has only the common forms to go by, which is how the table runs.
std::vector<DecodedKey> decode(const std::vector<Arrival>& arrivals,
                               std::vector<KeySequence> entry_keys = {}) {
    KeyDecoder decoder(kTimeout, std::move(entry_keys));
    Micros last{0};
    std::vector<DecodedKey> out;
    // Each call of next hands out one key, and an empty result means that none is ready. Bytes
    // that are still undecided, such as a lone Escape, stay in the decoder for the next arrival.
    auto take = [&] {
        while (std::optional<DecodedKey> key = decoder.next()) out.push_back(*key);
    };
    // Only what the front end feeds, with the time it arrived: time passing without input
    // is looked at once, after the last arrival.
    for (const Arrival& arrival : arrivals) {
        for (const char c : arrival.bytes) decoder.feed(static_cast<std::uint8_t>(c), arrival.at);
        take();
        last = arrival.at;
    }
    // A second is far beyond the 25ms timeout, so whatever still waits for more input is settled
    // here: an Escape that arrived at 0ms, with nothing after it, comes out as the Escape key only
    // through this call.
    decoder.expire(last + 1s);
    take();
    return out;
}

DecodedKey key(Key k) {
    return DecodedKey::of(k);
}
DecodedKey ch(std::uint8_t c) {
    return DecodedKey::of(Key::character(c));
}
DecodedKey scan(std::uint8_t s) {
    return DecodedKey::of(Key::scan_code(s));
}
DecodedKey press(int row, int col) {
    return DecodedKey::press({row, col});
}

struct DecoderCase {
    const char* name;
    // Split in two or more where the gap matters. A 1 that comes 10ms after Escape makes Alt+1; at
    // 40ms it is a key of its own. The limit itself counts as too late: at kTimeout there are two
    // keys, one microsecond earlier there is one.
    std::vector<Arrival> arrivals;
    // For malformed UTF-8 the number of refusals matters. E2 96 cut off by a letter is the start
    // of a valid character and gives one. C0 AF gives two, and E0 80 AF and ED A0 80 three each,
    // because no valid character starts that way, so each byte is refused alone: eight in all
    // before the b.
    std::vector<DecodedKey> expected;
};

std::string describe(const std::vector<DecodedKey>& keys) {
    std::string text;
    for (const DecodedKey& k : keys) {
        if (k.kind == DecodedKey::Kind::Refused) {
            text += "refused ";
        } else if (k.kind == DecodedKey::Kind::StatusReport) {
            text += "status ";
        } else if (k.kind == DecodedKey::Kind::Press) {
            text += "press@" + std::to_string(k.cell.row) + "," + std::to_string(k.cell.col) + " ";
        } else {
            text += "(" + std::to_string(k.key.code) + "," + std::to_string(k.key.scan) + ") ";
        }
    }
    return text;
}

class KeyDecoderTable : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(KeyDecoderTable, DecodesToPcKeys) {
    const DecoderCase& c = GetParam();
    // The whole lists are compared, so a key too many, one missing or two swapped fail the case as
    // well as a wrong one.
    const std::vector<DecodedKey> got = decode(c.arrivals);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << describe(got) << ", expected "
                               << describe(c.expected);
}

const DecoderCase decoder_cases[] = {
    {"ctrl_a_is_code_1", {chars(U"\x01")}, {ch(1)}},
    {"alt_1_is_code_1",
     {chars(U"\x1b"
            U"1")},
     {ch(1)}},
    {"alt_1_split_within_timeout", {chars(U"\x1b", 0ms), chars(U"1", 10ms)}, {ch(1)}},
    {"escape_alone", {chars(U"\x1b")}, {key(keys::kEscape)}},
    {"escape_then_1_after_timeout",
     {chars(U"\x1b", 0ms), chars(U"1", 40ms)},
     {key(keys::kEscape), ch('1')}},
    {"two_escapes", {chars(U"\x1b\x1b")}, {key(keys::kEscape), key(keys::kEscape)}},
    {"alt_letter_is_its_scan_code",
     {chars(U"\x1b"
            U"a\x1b"
            U"Z")},
     {scan(0x1E), scan(0x2C)}},
    {"ctrl_c_is_code_3", {chars(U"\x03")}, {ch(3)}},
    {"backspace_both_ways", {chars(U"\x7f\x08")}, {key(keys::kBackspace), key(keys::kBackspace)}},
    {"enter_three_ways",
     {chars(U"\r\n\x1bOM")},
     {key(keys::kEnter), key(keys::kEnter), key(keys::kEnter)}},
    {"tab", {chars(U"\t")}, {key(keys::kTab)}},
    {"printable", {chars(U"Vald ~")}, {ch('V'), ch('a'), ch('l'), ch('d'), ch(' '), ch('~')}},
    {"raw_arrows_normal_application_and_modified",
     {chars(U"\x1b[A\x1bOB\x1b[1;5C\x1b[D")},
     {key(keys::kUp), key(keys::kDown), key(keys::kRight), key(keys::kLeft)}},
    {"raw_arrow_split_over_a_slow_link",
     {chars(U"\x1b", 0ms), chars(U"[", 10ms), chars(U"A", 20ms)},
     {key(keys::kUp)}},
    {"raw_editing_keys",
     {chars(U"\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[H\x1b[F\x1b[7~\x1b[8~")},
     {key(keys::kHome), key(keys::kEnd), key(keys::kInsert), key(keys::kDelete), key(keys::kHome),
      key(keys::kEnd), key(keys::kHome), key(keys::kEnd)}},
    {"raw_function_keys_of_xterm_and_the_linux_console",
     {chars(U"\x1bOP\x1b[15~\x1b[21~\x1b[24~\x1b[[A\x1b[[E")},
     {key(keys::kF1), scan(0x3F), scan(0x44), key(keys::kF12), key(keys::kF1), scan(0x3F)}},
    {"application_keypad_digits", {chars(U"\x1bOq\x1bOM")}, {ch('1'), key(keys::kEnter)}},
    {"utf8_to_code_page_437",
     {chars(U"\u00e9\u00c7\u2588\u2592\u00a0\u00bd")},
     {ch(130), ch(128), ch(219), ch(177), ch(255), ch(171)}},
    {"characters_without_a_code_page_form_are_refused",
     {chars(U"\u4e2d\u20ac")},
     {DecodedKey::refused(), DecodedKey::refused()}},
    {"pictures_of_control_codes_do_not_press_them",
     {chars(U"\u266a\u2190\u263a")},
     {DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused()}},
    {"c1_controls_are_refused", {chars(U"\u009b")}, {DecodedKey::refused()}},
    {"reports_are_swallowed",
     {chars(U"\x1b[?1;2c\x1b[I\x1b[O\x1b[12;40R"
            U"x")},
     {ch('x')}},
    // The answer to a status request, in order or not, is no key; a private one is a report.
    {"status_reports_are_told_apart",
     {chars(U"\x1b[0n\x1b[3nx\x1b[?10n")},
     {DecodedKey::status_report(), DecodedKey::status_report(), ch('x')}},
    // The mouse: an SGR report of the first button's press is a press on the terminal cell
    // at its column and row; every other report is swallowed.
    {"sgr_press_of_the_first_button", {chars(U"\x1b[<0;10;5M\x1b[<0;10;5m")}, {press(5, 10)}},
    {"sgr_press_with_ctrl_or_alt_and_far_out",
     {chars(U"\x1b[<16;1;1M\x1b[<8;300;200M")},
     {press(1, 1), press(200, 300)}},
    {"sgr_other_buttons_motion_and_the_wheel_are_no_press",
     {chars(U"\x1b[<1;2;2M\x1b[<2;2;2M\x1b[<32;2;2M\x1b[<64;2;2M\x1b[<65;2;2M"
            U"x")},
     {ch('x')}},
    {"sgr_reports_not_whole_are_no_press",
     {chars(U"\x1b[<0;10M\x1b[<0;;5M\x1b[<0;1;2;3M\x1b[<;1;1M\x1b[<0;0;5M"
            U"x")},
     {ch('x')}},
    {"sgr_report_cut_in_the_middle_types_nothing",
     {chars(U"\x1b[<0;1", 0ms), chars(U"x", 100ms)},
     {ch('x')}},
    {"sgr_report_split_over_a_slow_link",
     {chars(U"\x1b[<0;1", 0ms), chars(U"2;3M", 10ms)},
     {press(3, 12)}},
    {"old_form_mouse_report_types_nothing", {chars(U"\x1b[M !!\x1b[M#~~x")}, {ch('x')}},
    {"old_form_mouse_report_beyond_ascii_types_nothing",
     {bytes("\x1b[M\xe0\x80\x80"
            "x")},
     {ch('x')}},
    {"sequence_cut_short_is_dropped", {chars(U"\x1b[12", 0ms), chars(U"x", 100ms)}, {ch('x')}},
    {"overlong_sequence_is_dropped",
     {chars(U"\x1b[" + std::u32string(60, U'1') + U"~y")},
     {ch('y')}},
    {"sequence_broken_by_a_control_keeps_the_control", {chars(U"\x1b[1\r")}, {key(keys::kEnter)}},
    {"paste_arrives_as_typed_keys",
     {chars(U"\x1b[200~ab\r\x1b[201~")},
     {ch('a'), ch('b'), key(keys::kEnter)}},
    {"pasted_escape_is_no_alt_key",
     {chars(U"\x1b[200~\x1b"
            U"1\x1b[201~")},
     {key(keys::kEscape), ch('1')}},
    {"pasted_title_sequence_becomes_plain_keys",
     {chars(U"\x1b[200~\x1b]0;x\x07\x1b[201~")},
     {key(keys::kEscape), ch(']'), ch('0'), ch(';'), ch('x'), ch(7)}},
    // A control string, a terminal's answer or report, in one burst: swallowed whole
    // whatever its kind, ended by BEL or ST, also when it comes split over a slow link.
    {"title_report_ended_by_bel_is_swallowed", {chars(U"\x1b]l\u00e9t\u00e9\x07x")}, {ch('x')}},
    {"colour_report_ended_by_st_is_swallowed",
     {chars(U"\x1b]11;rgb:0000/0000/0000\x1b\\x")},
     {ch('x')}},
    {"device_control_sos_pm_and_apc_strings_are_swallowed",
     {chars(U"\x1bP1$r0m\x1b\\\x1bXab\x1b\\\x1b^ab\x1b\\\x1b_ab\x07y")},
     {ch('y')}},
    {"string_split_over_a_slow_link",
     {chars(U"\x1b]0;", 0ms), chars(U"ab", 20ms), chars(U"\x1b", 40ms), chars(U"\\", 60ms),
      chars(U"z", 80ms)},
     {ch('z')}},
    {"string_past_the_bound_is_swallowed_to_its_end",
     {chars(U"\x1b]" + std::u32string(ControlString::kHeldLimit + 1, U'a') + U"\x07y")},
     {ch('y')}},
    // Typed by a person: the Alt combination, then each key after it, whether the keys come
    // after the timeout or within it; only a terminator makes them a string.
    {"alt_bracket_then_letters_typed_later",
     {chars(U"\x1b]", 0ms), chars(U"a", 100ms), chars(U"b", 200ms)},
     {ch(']'), ch('a'), ch('b')}},
    {"alt_p_then_letters_typed_quickly",
     {chars(U"\x1bP", 0ms), chars(U"a", 10ms), chars(U"b", 20ms)},
     {scan(0x19), ch('a'), ch('b')}},
    {"string_broken_by_enter",
     {chars(U"\x1b_ab\r")},
     {ch('_'), ch('a'), ch('b'), key(keys::kEnter)}},
    {"string_broken_by_an_arrow",
     {chars(U"\x1b^ab\x1b[A")},
     {ch('^'), ch('a'), ch('b'), key(keys::kUp)}},
    {"string_whose_terminator_is_cut_short",
     {chars(U"\x1b]ab\x1b", 0ms), chars(U"c", 100ms)},
     {ch(']'), ch('a'), ch('b'), key(keys::kEscape), ch('c')}},
    {"string_at_the_bound_that_falls_silent_is_typed",
     {chars(U"\x1bX" + std::u32string(ControlString::kHeldLimit, U'a'))},
     [] {
         std::vector<DecodedKey> typed(ControlString::kHeldLimit + 1, ch('a'));
         typed.front() = scan(0x2D);  // Alt+X
         return typed;
     }()},
    {"string_past_the_bound_that_falls_silent_is_dropped",
     {chars(U"\x1bX" + std::u32string(ControlString::kHeldLimit + 1, U'a'), 0ms),
      chars(U"y", 100ms)},
     {ch('y')}},
    {"alt_with_other_digits_types_nothing",
     {chars(U"\x1b"
            U"3\x1b"
            U"2\x1b"
            U"0")},
     {scan(0x7A), scan(0x79), scan(0x81)}},
    {"escape_then_1_at_exactly_the_timeout",
     {chars(U"\x1b", 0ms), chars(U"1", kTimeout)},
     {key(keys::kEscape), ch('1')}},
    {"alt_1_just_within_the_timeout", {chars(U"\x1b", 0ms), chars(U"1", kTimeout - 1us)}, {ch(1)}},
    {"alt_with_enter_or_backspace_is_that_key",
     {chars(U"\x1b\r\x1b\x7f")},
     {key(keys::kEnter), key(keys::kBackspace)}},
    {"ss3_cut_by_an_arrow", {chars(U"\x1bO\x1b[A")}, {key(keys::kUp)}},
    {"ss3_cut_by_enter", {chars(U"\x1bO\r")}, {key(keys::kEnter)}},
    {"ss3_cut_by_del", {chars(U"\x1bO\x7f")}, {key(keys::kBackspace)}},
    {"linux_function_key_cut_by_an_arrow", {chars(U"\x1b[[\x1b[B")}, {key(keys::kDown)}},
    {"linux_function_key_cut_by_enter", {chars(U"\x1b[[\r")}, {key(keys::kEnter)}},
    {"csi_with_parameters_cut_by_escape",
     {chars(U"\x1b[1;5\x1b"
            U"a")},
     {scan(0x1E)}},
    {"csi_with_parameters_cut_by_del", {chars(U"\x1b[12\x7f")}, {key(keys::kBackspace)}},
    {"csi_cut_by_enter", {chars(U"\x1b[\r")}, {key(keys::kEnter)}},
    {"modified_editing_keys",
     {chars(U"\x1b[3;5~\x1b[2;2~\x1b[5;3~\x1b[1;5H")},
     {key(keys::kDelete), key(keys::kInsert), key(keys::kPageUp), key(keys::kHome)}},
    {"shift_tab", {chars(U"\x1b[Z")}, {scan(0x0F)}},
    {"a_paste_whose_end_never_comes_ends_when_the_terminal_falls_silent",
     {chars(U"\x1b[200~a\x1b"
            U"1",
            0ms),
      chars(U"\x1b"
            U"1",
            KeyDecoder::kPasteSilence)},
     {ch('a'), key(keys::kEscape), ch('1'), ch(1)}},
    {"nul_is_dropped", {chars(std::u32string(1, U'\0'))}, {}},
    // Bytes that are no UTF-8: each bad run is one refused key, and what follows it is read
    // afresh, in the same burst or later.
    {"byte_ff_then_a_letter",
     {bytes("\xff"
            "f")},
     {DecodedKey::refused(), ch('f')}},
    {"byte_ff_then_a_letter_later",
     {bytes("\xff", 0ms), bytes("f", 1s)},
     {DecodedKey::refused(), ch('f')}},
    {"cut_off_two_byte_character_then_a_letter",
     {bytes("\xc3"
            "f")},
     {DecodedKey::refused(), ch('f')}},
    {"cut_off_three_byte_character_then_a_letter",
     {bytes("\xe2\x96"
            "f")},
     {DecodedKey::refused(), ch('f')}},
    {"cut_off_character_then_escape_sequence",
     {bytes("\xe2\x1b[A")},
     {DecodedKey::refused(), key(keys::kUp)}},
    {"cut_off_character_then_a_whole_one",
     {bytes("\xc3\xc3\xa9")},
     {DecodedKey::refused(), ch(130)}},
    {"cut_off_character_at_the_end_is_refused_after_the_timeout",
     {bytes("\xe2\x96")},
     {DecodedKey::refused()}},
    {"character_split_over_a_slow_link", {bytes("\xe2", 0ms), bytes("\x96\x88", 10ms)}, {ch(219)}},
    {"stray_continuation_bytes",
     {bytes("\x80\xbf"
            "a")},
     {DecodedKey::refused(), DecodedKey::refused(), ch('a')}},
    {"overlong_and_surrogate_forms",
     {bytes("\xc0\xaf"
            "\xe0\x80\xaf"
            "\xed\xa0\x80"
            "b")},
     {DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused(),
      DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused(),
      ch('b')}},
    {"beyond_the_last_code_point",
     {bytes("\xf4\x90\x80\x80"
            "c")},
     {DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused(), DecodedKey::refused(),
      ch('c')}},
    {"four_byte_character_outside_the_code_page",
     {bytes("\xf0\x9f\x98\x80"
            "d")},
     {DecodedKey::refused(), ch('d')}},
    {"invalid_byte_after_escape_is_no_alt_key_and_no_escape",
     {bytes("\x1b\xff"
            "e")},
     {DecodedKey::refused(), ch('e')}},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, so the name of a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(decoder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The terminal reads UTF-8 as every front end does: each character is its code page 437 key
// or refused, each malformed stretch one refused key, and a character cut short by the end
// of the bytes is refused once the timeout has passed.
TEST(KeyDecoder, ReadsUtf8AsEveryFrontEndDoes) {
    for (const testing::Utf8Case& c : testing::utf8_cases()) {
        std::vector<DecodedKey> expected;
        // A reading is a code point, or empty for a malformed stretch. Each one stands for exactly
        // one expected key, in order.
        for (const std::optional<char32_t>& reading : c.readings) {
            // Two things lead to a refusal: a reading that is empty, and a code point for which
            // typed_key gives no key.
            const std::optional<Key> typed = reading ? typed_key(*reading) : std::nullopt;
            expected.push_back(typed ? DecodedKey::of(*typed) : DecodedKey::refused());
        }
        const std::vector<DecodedKey> got = decode({bytes(std::string(c.bytes))});
        EXPECT_EQ(got, expected) << c.name << ": got " << describe(got);
    }
}

TEST(KeyDecoder, EscapeWaitsForTheTimeoutBeforeStandingAlone) {
    KeyDecoder decoder(kTimeout, {});
    feed_text(decoder, U"\x1b", 100ms);
    // The deadline counts from the arrival of the Escape: 100ms + 25ms. Expiring at 124ms must
    // leave it waiting, and expiring at exactly 125ms must release it.
    ASSERT_EQ(decoder.deadline(), Micros{125ms});
    decoder.expire(124ms);
    EXPECT_FALSE(decoder.next());
    decoder.expire(125ms);
    EXPECT_EQ(decoder.next(), key(keys::kEscape));
    // Nothing is pending any more, so there is no time left to wait for.
    EXPECT_FALSE(decoder.deadline());
}

// An entry's keys come first, and the common forms read every key it does not name: a
// made-up entry with keys of the Linux console (its keypad's centre, Shift+Tab), of the
// vt100 (keypad keys in application mode), of xterm (the shifted function keys) and of
// the vt52 (F1 as Escape and P, which otherwise starts a control string).
TEST(KeyDecoder, TheEntrysKeysComeBeforeTheCommonForms) {
    constexpr Key kKeypadCentre = Key::scan_code(0x4C);
    const std::vector<KeySequence> entry = {
        {"\x1b[G", kKeypadCentre},
        {"\x1b\t", Key::scan_code(0x0F)},  // Shift+Tab
        {"\x1bOq", keys::kHome},
        {"\x1bOt", Key::scan_code(0x3F)},      // F5
        {"\x1b[1;2P", Key::scan_code(0x54)},   // Shift+F1
        {"\x1b[15;2~", Key::scan_code(0x58)},  // Shift+F5
        {"\x1bP", keys::kF1},
    };
    const std::vector<Arrival> arrivals = {
        chars(U"\x1b[G\x1b\t\x1bOq\x1bOt\x1b[1;2P\x1b[15;2~", 0ms),
        chars(U"\x1b", 100ms),
        chars(U"[G", 110ms),
        chars(U"\x1b[A\x1b[1;2Q\x1bOr\x1b[15~", 200ms),
        chars(U"\x1bPa", 300ms),
    };
    // The entry's six keys and the centre split over a slow link, then four it lacks, then
    // its seventh.
    const std::vector<DecodedKey> expected = {
        scan(0x4C), scan(0x0F),     key(keys::kHome), scan(0x3F), scan(0x54),
        scan(0x58), scan(0x4C),     key(keys::kUp),   scan(0x3C), ch('2'),
        scan(0x3F), key(keys::kF1), ch('a')};
    const std::vector<DecodedKey> got = decode(arrivals, entry);
    EXPECT_EQ(got, expected) << describe(got);
    // The same bytes without the entry, in their common forms.
    const std::vector<DecodedKey> common = {
        key(keys::kTab), ch('1'), ch('4'),    key(keys::kF1), scan(0x3F), key(keys::kUp),
        scan(0x3C),      ch('2'), scan(0x3F), scan(0x19),     ch('a')};
    const std::vector<DecodedKey> without = decode(arrivals);
    EXPECT_EQ(without, common) << describe(without);
}

// The state follows the bytes fed, not the keys taken: next is never called, and the pasted letter
// is still waiting when the end marker switches pasting off.
TEST(KeyDecoder, TracksBracketedPaste) {
    KeyDecoder decoder(kTimeout, {});
    feed_text(decoder, U"\x1b[200~a", 0ms);
    EXPECT_TRUE(decoder.pasting());
    feed_text(decoder, U"\x1b[201~", 0ms);
    EXPECT_FALSE(decoder.pasting());
}

}  // namespace
}  // namespace brix
