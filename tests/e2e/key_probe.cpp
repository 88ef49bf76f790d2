// The real front end and console under a loop that shows each key poll_key gives, as
// "#count code scan" on row 1, until "q". The end-to-end key tests read it back.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "terminal/terminal_frontend.h"

int main() {
    try {
        brix::TerminalFrontend frontend;
        brix::Console console(frontend);
        console.set_mode(brix::Mode::Vga12);
        console.set_colour(7);
        console.locate(1, 1);
        console.print_text("#0");
        for (int count = 1;; ++count) {
            std::string key;
            while (key.empty()) key = console.poll_key();
            if (key == "q") console.terminate();
            const auto code = static_cast<unsigned char>(key[0]);
            const auto scan = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0U;
            char line[32];
            std::snprintf(line, sizeof line, "#%d %d %d      ", count, code, scan);
            console.locate(1, 1);
            console.print_text(line);
        }
    } catch (const brix::SystemEnded&) {
        return 0;
    } catch (const brix::TerminalError&) {
        return 2;
    }
}
