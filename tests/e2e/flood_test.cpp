#include "e2e/flood.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/brix_session.h"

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

class FloodAtTheLoginBox : public ::testing::TestWithParam<Flood> {};

// Sent as fast as the terminal takes it, as sshd sends what arrives, to the login box of a
// public host's session; then Ctrl+C, which comes after the flood and ends the program.
TEST_P(FloodAtTheLoginBox, CostsAFewMegabytesAtMostAndTheNextKeyStillCounts) {
    SessionOptions options;
    options.environment = {"SSH_CONNECTION=192.0.2.7 50022 192.0.2.1 22"};
    Brix brix(options);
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
    ASSERT_TRUE(s.wait_exit(Millis{3000}));
    EXPECT_NE(s.output().find("*Break*"), std::string::npos);
    EXPECT_EQ(terminal_not_restored(s), "");
}

INSTANTIATE_TEST_SUITE_P(Floods, FloodAtTheLoginBox, ::testing::ValuesIn(floods),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brix::e2e
