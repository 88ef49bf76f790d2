/*
 * Turns bytes into a list of keys in one pass, then plays that list into a scripted front end. A
 * wait is held until the next key takes it, while the hang-up and the clock's start belong to the
 * whole script. script_keys does not apply the start time, so that is left to its caller.
 */
#include "key_script.h"

#include <array>
#include <optional>

namespace brix::fuzz {
namespace {

// Bytes pick entries by position, so reordering or inserting changes what saved inputs replay.
constexpr std::array kNamedKeys = {
    keys::kLeft,
    keys::kRight,
    keys::kHome,
    keys::kEnd,
    keys::kInsert,
    keys::kDelete,
    keys::kUp,
    keys::kDown,
    keys::kPageUp,
    keys::kPageDown,
    keys::kF1,
    Key::scan_code(0x3C),
    Key::scan_code(0x3D),
    Key::scan_code(0x3E),
    Key::scan_code(0x3F),
    Key::scan_code(0x40),
    Key::scan_code(0x41),
    Key::scan_code(0x42),
    Key::scan_code(0x43),
    Key::scan_code(0x44),
    keys::kF11,
    keys::kF12,
};

}  // namespace

KeyScript decode_keys(std::span<const std::uint8_t> bytes) {
    KeyScript script;
    // Optional, because a wait of zero (0x80) still makes a key arrive during a wait, unlike no
    // wait at all.
    std::optional<Micros> wait;
    auto add = [&](Key key) {
        script.keys.push_back(
            {ScriptedKey::Kind::Key, key, wait.has_value(), wait.value_or(Micros{0})});
        wait.reset();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        const bool has_next = i + 1 < bytes.size();
        if (byte == 0x0A) {
            add(keys::kEnter);
        } else if (byte == 0x00) {
            // A zero second byte adds no key but is still consumed, and a pending wait stays for
            // the next key.
            if (has_next && bytes[i + 1] != 0) add(Key::scan_code(bytes[i + 1]));
            ++i;
        } else if (byte >= 0x80 && byte < 0xC0) {
            // A second wait byte replaces the first: 0x82 then 0x83 gives 150 ms, not 250.
            wait = kWaitStep * (byte - 0x80);
        } else if (byte >= 0xC0 && byte < 0xE0) {
            // The 32 byte values wrap over 22 entries, so 0xD6 gives 22 % 22 = 0, kLeft again.
            add(kNamedKeys[(byte - 0xC0) % kNamedKeys.size()]);
        } else if (byte == 0xE0) {
            if (has_next && bytes[i + 1] != 0) add(Key::character(bytes[i + 1]));
            ++i;
        } else if (byte == 0xE1) {
            script.keys.push_back({ScriptedKey::Kind::Refused, {}, false, Micros{0}});
            wait.reset();
        } else if (byte == 0xE2) {
            script.hangs_up = true;
            break;
        } else if (byte == 0xE3) {
            if (has_next) script.start = {1999, 12, 31, bytes[i + 1] % 24, 59, 58};
            ++i;
        } else {
            add(Key::character(byte));  // 0x01 to 0x7F, 0xE4 to 0xFF
        }
    }
    return script;
}

void script_keys(const KeyScript& script, testing::ScriptedFrontend& frontend) {
    for (const ScriptedKey& key : script.keys) {
        if (key.kind == ScriptedKey::Kind::Refused) {
            frontend.type_refused();
        } else if (key.on_wait) {
            frontend.press_during_wait(key.key, key.after);
        } else {
            frontend.type(key.key);
        }
    }
    if (script.hangs_up) frontend.close_input();
}

}  // namespace brix::fuzz
