#include "e2e/flood.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "e2e/brix_session.h"
#include "support/proc_files.h"

namespace brix::e2e {
namespace {

constexpr std::size_t kLongSequence = std::size_t{100} * 1024;
// What the program may take beyond its memory before a flood, whatever the flood's size:
// before the reader had a bound, each of these took tens of MB.
constexpr long kFloodAllowanceKb = 2048;

struct Flood {
    const char* name;
    std::string bytes;
    friend std::ostream& operator<<(std::ostream& os, const Flood& f) { return os << f.name; }
};

const Flood floods[] = {
    {"random_bytes", random_flood(8 * kMegabyte, 25)},
    {"long_paste", "\x1b[200~" + std::string(4 * kMegabyte, 'x') + "\x1b[201~"},
    {"long_control_sequence", "\x1b[" + std::string(kLongSequence, '1') + "m"},
    {"long_title_string", "\x1b]0;" + std::string(kLongSequence, 't') + "\x07"},
};

// A public host's session: sshd's variable tells the program it serves a visitor far away,
// so no sound library loads in the background while the memory is watched.
SessionOptions public_host_session() {
    SessionOptions options;
    options.environment = {"SSH_CONNECTION=192.0.2.7 50022 192.0.2.1 22"};
    return options;
}

class FloodAtTheLoginBox : public ::testing::TestWithParam<Flood> {};

// Sent as fast as the terminal takes it, as sshd sends what arrives, to the login box of a
// public host's session; then Ctrl+C, which comes after the flood and ends the program.
TEST_P(FloodAtTheLoginBox, CostsAFewMegabytesAtMostAndTheNextKeyStillCounts) {
    Brix brix(public_host_session());
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    const FloodFigures figures = flood(s, GetParam().bytes, Millis{40'000});
    ASSERT_TRUE(figures.taken) << "the program did not take the flood, or ended";
#ifndef BRIX_SANITIZED  // AddressSanitizer keeps freed memory back for a while
    EXPECT_LE(figures.peak_kb - figures.start_kb, kFloodAllowanceKb)
        << "from " << figures.start_kb << " KB to " << figures.peak_kb << " KB";
#endif
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kPatience));
    EXPECT_NE(s.output().find("*Break*"), std::string::npos);
    EXPECT_EQ(terminal_not_restored(s), "");
}

INSTANTIATE_TEST_SUITE_P(Floods, FloodAtTheLoginBox, ::testing::ValuesIn(floods),
                         [](const auto& info) { return std::string(info.param.name); });

// Sizes no window has, told the program as a terminal tells them, over and over: from none
// at all to the largest the kernel holds. The test's own screen keeps its size; the program
// shows its notice or its picture, and keeps its memory. As a public host's session, as the
// floods above: elsewhere the sound library's pages, loaded after the first picture, would be
// counted as what the sizes cost.
TEST(HeldInput, WindowSizesFromNoneToTheLargestCostNoMemory) {
    Brix brix(public_host_session());
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    const long start_kb = testing::private_kb(s.pid()).value_or(0);
    long peak_kb = start_kb;
    constexpr unsigned short kLargest = 65535;
    const winsize sizes[] = {
        {0, 0, 0, 0},        {1, 1, 0, 0},        {kLargest, kLargest, 0, 0},
        {kLargest, 1, 0, 0}, {1, kLargest, 0, 0}, {29, 79, 0, 0},
    };
    for (int round = 0; round < 200; ++round) {
        for (const winsize& size : sizes) ioctl(s.terminal_fd(), TIOCSWINSZ, &size);
        s.pump(Millis{1});
        peak_kb = std::max(peak_kb, testing::private_kb(s.pid()).value_or(0));
    }
    EXPECT_TRUE(s.wait_until([&] {
        return s.output().find("Please make the terminal at least 80x30.") != std::string::npos;
    })) << "the sizes never reached the program";
    const winsize usual{30, 80, 0, 0};
    ioctl(s.terminal_fd(), TIOCSWINSZ, &usual);
    EXPECT_TRUE(s.wait_until([&] { return not_the_login_box(s).empty(); }, Millis{10000}))
        << not_the_login_box(s);
#ifndef BRIX_SANITIZED
    EXPECT_LE(peak_kb - start_kb, kFloodAllowanceKb) << "from " << start_kb << " KB to " << peak_kb;
#endif
}

}  // namespace
}  // namespace brix::e2e
