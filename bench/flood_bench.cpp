// What a flood of input costs one brix, over SSH as a public host serves it (SSH_CONNECTION
// set): 50 MB of random bytes at the login box, none of them a key that ends a line or the
// program, and a 10 MB paste into its name field. Prints the private memory before, at its
// most while the bytes came and after, and the processor time the flood cost.
#include <cstdio>
#include <string>

#include "e2e/brix_places.h"
#include "e2e/flood.h"
#include "e2e/pty_session.h"

namespace {

using brix::e2e::FloodFigures;
using brix::e2e::kMegabyte;
using brix::e2e::login_box_shown;
using brix::e2e::Millis;
using brix::e2e::PtySession;
using brix::e2e::SessionOptions;

constexpr Millis kLimit{600'000};

void report(const char* program, const char* name, const std::string& bytes) {
    SessionOptions options;
    options.environment = {"SSH_CONNECTION=192.0.2.7 50022 192.0.2.1 22"};
    PtySession session(program, options);
    if (!session.wait_until(
            [&] { return login_box_shown(session) && session.program_waits_for_input(); })) {
        std::printf("%s: the login box never came\n", name);
        return;
    }
    const FloodFigures figures = brix::e2e::flood(session, bytes, kLimit);
    std::printf(
        "%s: private memory %.1f MB before, %.1f MB at most, %.1f MB after; %.2f s of "
        "processor time%s\n",
        name, static_cast<double>(figures.start_kb) / 1024,
        static_cast<double>(figures.peak_kb) / 1024, static_cast<double>(figures.end_kb) / 1024,
        figures.cpu_seconds, figures.taken ? "" : " (not all taken in time)");
}

}  // namespace

// Another build of brix may be named, to compare it with this one.
int main(int argc, char** argv) {
    const char* program = argc > 1 ? argv[1] : BRIX_PROGRAM;
    report(program, "50 MB of random bytes", brix::e2e::random_flood(50 * kMegabyte, 25));
    report(program, "a 10 MB paste", "\x1b[200~" + std::string(10 * kMegabyte, 'x') + "\x1b[201~");
    return 0;
}
