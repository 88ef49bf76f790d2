#pragma once

#include <string_view>

#include "e2e/pty_session.h"

// The places of brix that the end-to-end tests and the process benchmark take it to, and
// the keys that take it there, typed as a user types them: each key once the program has
// shown that it is ready for it. Each returns false when the place did not come.
namespace brix::e2e {

// The login box is drawn whole and the cursor waits in its name field.
bool login_box_shown(const PtySession& session);
// Types a line at the prompt the cursor stands at, once the cursor is there.
bool type_line_at(PtySession& session, int row, int col, std::string_view line);
// The leader's login up to the wait after "APPROVED!", which the next key ends.
bool log_in_as_leader(PtySession& session);
// The leader at the member desktop's prompt, with nothing typed.
bool at_desktop_prompt(PtySession& session);
// The File menu open over the desktop, its prompt waiting.
bool in_file_menu(PtySession& session);
// The File menu's Find dialog, waiting for what to find.
bool in_find_dialog(PtySession& session);
// Its answer, "FILE NOT FOUND", in the two-second wait that follows it.
bool in_find_answer_wait(PtySession& session);
// The Clock running, from the Applications window.
bool in_clock(PtySession& session);
// The seconds the running Clock shows, -1 while its time row holds none.
int clock_seconds(const PtySession& session);
// The 40-column mode after Options, Config, Video config, VGA graphics: the desktop drawn
// again in it, then, every screen above it ended, the login's guest notice over it,
// waiting for a key.
bool in_forty_columns(PtySession& session);

}  // namespace brix::e2e
