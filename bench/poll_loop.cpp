// A stand-in for a screen that polls the keyboard in a loop without pause, as the Clock
// does: it redraws the time on every pass until the key with code 1 arrives. The process
// benchmark runs it in a pseudo-terminal to measure the processor time such a loop costs
// and how closely the display follows the seconds.
#include <string>

#include "console/console.h"
#include "terminal/terminal_frontend.h"

int main() {
    try {
        brix::TerminalFrontend frontend;
        brix::Console console(frontend);
        console.set_mode(brix::Mode::Vga12);
        for (;;) {
            if (console.poll_key() == std::string(1, '\x01')) break;
            console.locate(6, 20);
            console.set_colour(11);
            console.print_text(console.time_text());
            console.locate(6, 34);
            console.print_line(console.date_text());
        }
        console.terminate();
    } catch (const brix::SystemEnded&) {
        return 0;
    } catch (const brix::TerminalError&) {
        return 2;
    }
}
