#include "e2e/brix_places.h"

#include <string>

namespace brix::e2e {
namespace {

bool cursor_at(PtySession& session, int row, int col) {
    return session.wait_until(
        [&] { return session.cursor_row() == row && session.cursor_col() == col; });
}

// A command typed at the prompt on row 2, until the screen it opens shows its mark and
// waits for the next key.
bool command(PtySession& session, std::string_view line, int row, int col, std::string_view mark) {
    return type_line_at(session, 2, 78, line) && session.wait_for_text(row, col, mark) &&
           session.wait_until_idle();
}

}  // namespace

bool login_box_shown(const PtySession& session) {
    // The cursor is placed last, once the whole box is out.
    return session.text_at(3, 33, 17) == "Kalvorn Inc. Brix" && session.cursor_row() == 7 &&
           session.cursor_col() == 40;
}

bool type_line_at(PtySession& session, int row, int col, std::string_view line) {
    if (!cursor_at(session, row, col)) return false;
    session.send(line);
    return true;
}

bool log_in_as_leader(PtySession& session) {
    // The wait after "APPROVED!" keeps keys that came before it began; the next key must
    // come once the program is in it.
    return session.wait_until([&] { return login_box_shown(session); }) &&
           type_line_at(session, 7, 40, "Vald\r") && type_line_at(session, 8, 40, "Leader\r") &&
           type_line_at(session, 9, 40, "vortex\r") && session.wait_for_text(12, 35, "APPROVED!") &&
           session.wait_until_idle();
}

bool at_desktop_prompt(PtySession& session) {
    // The key after "APPROVED!" is the first of the desktop's line: typed, then taken back.
    if (!log_in_as_leader(session)) return false;
    session.send("x");
    if (!session.wait_for_text(2, 78, "x")) return false;
    session.send("\x7f");
    return session.wait_for_text(2, 78, " ") && session.wait_until_idle();
}

bool in_file_menu(PtySession& session) {
    return at_desktop_prompt(session) && command(session, "f\r", 3, 5, "Find");
}

bool in_find_dialog(PtySession& session) {
    return in_file_menu(session) && command(session, "f\r", 6, 7, "Find what? ") &&
           cursor_at(session, 6, 18);
}

bool in_find_answer_wait(PtySession& session) {
    return in_find_dialog(session) && type_line_at(session, 6, 18, "abc\r") &&
           session.wait_for_text(6, 18, "FILE NOT FOUND") &&
           // Keys that come before the wait begins do not end it.
           session.wait_until([&] { return session.program_waits_with_a_time_limit(); });
}

bool in_clock(PtySession& session) {
    return at_desktop_prompt(session) && command(session, "a\r", 9, 23, "Applications") &&
           type_line_at(session, 2, 78, "c\r") &&
           session.wait_for_text(9, 19, "Hold ALT press 1 then B to go back");
}

int clock_seconds(const PtySession& session) {
    // The time row is 10 or 11 cells long from column 20.
    std::string row = session.text_at(6, 20, 11);
    if (row.ends_with("█")) row.resize(row.size() - std::string_view("█").size());
    if (row.size() < 2) return -1;
    const char tens = row[row.size() - 2];
    const char ones = row.back();
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
    return (tens - '0') * 10 + (ones - '0');
}

bool in_forty_columns(PtySession& session) {
    if (!at_desktop_prompt(session) || !command(session, "i\r", 3, 12, "Re") ||
        !command(session, "f\r", 8, 13, "ound config") ||
        !command(session, "v\r", 8, 13, "SICII graphics") || !type_line_at(session, 2, 78, "v\r") ||
        !session.wait_until([&] { return session.screen_contains("VGA GRAPHICS LOADING..."); })) {
        return false;
    }
    // The loading wait ends by itself after two seconds. A key would end it sooner, but one
    // that came while the tone before it still sounded would only join the queue, and
    // nothing on the screen tells the two waits apart.
    return session.wait_until([&] { return session.text_at(19, 7, 10) == "Ｇａｍｅｓ"; },
                              Millis{10000}) &&
           session.wait_until_idle();
}

}  // namespace brix::e2e
