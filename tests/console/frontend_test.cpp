/*
 * Checks the rules that Frontend's public calls keep around a platform's own overrides, by
 * counting which calls get through. The calls present, start_tone and next_key lead to show, sound
 * and read_key until end() closes the platform; after that nothing is drawn or sounded and input
 * reads as closed. The speaker opens once, when the platform first reports a picture on the screen
 * through picture_shown(). The last test checks time_to_wait, which turns a deadline into the
 * length of one wait.
 */
#include "console/frontend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>

namespace brix {
namespace {

// A platform that counts what the front end's lifecycle lets through to it. Its pictures
// reach the screen as they are shown, unless told that they wait for a frame of their own.
class CountingPlatform final : public Frontend {
public:
    int shown = 0;
    int reads = 0;
    int sounded = 0;
    int speaker_openings = 0;
    int closings = 0;
    // When false, show() only counts, and the test reports the picture later through
    // frame_shown(), like a platform that draws in a frame callback.
    bool shows_at_once = true;
    // What read_key and pause answer until a test changes it; the default is a wait that ran out
    // with no key.
    Input next_input = Input::timeout();

    // The clock stands still, so nothing in these tests depends on real time.
    Micros monotonic_now() override { return Micros{0}; }
    LocalTime local_time() override { return {}; }
    // A frame of the platform's own has put the picture on the screen.
    void frame_shown() { picture_shown(); }

protected:
    void show(const Grid& /*grid*/, const GridChanges& /*changes*/,
              std::optional<Position> /*cursor*/) override {
        ++shown;
        if (shows_at_once) picture_shown();
    }
    Input read_key(Micros /*deadline*/) override {
        ++reads;
        return next_input;
    }
    Input pause(Micros /*deadline*/) override { return next_input; }
    void sound(int /*hertz*/, Micros /*duration*/) override { ++sounded; }
    void open_speaker() override { ++speaker_openings; }
    void close() noexcept override { ++closings; }
};

// Its contents do not matter here, as show() ignores the grid it is given.
const Grid any_grid;

TEST(FrontendLifecycle, TheEndMayComeAgainAndClosesThePlatformOnce) {
    static_assert(noexcept(std::declval<Frontend&>().end()), "the end also runs while unwinding");
    CountingPlatform platform;
    EXPECT_FALSE(platform.ended());
    platform.end();
    platform.end();
    EXPECT_TRUE(platform.ended());
    EXPECT_EQ(platform.closings, 1);
}

TEST(FrontendLifecycle, NothingIsDrawnOrSoundedAfterTheEnd) {
    CountingPlatform platform;
    // The same two calls are made before and after the end. The first pair proves that they do
    // reach the platform, so counts that stay at 1 afterwards are the end's doing.
    platform.present(any_grid, GridChanges::everything(), Position{1, 1});
    platform.start_tone(440, Micros{1000});
    ASSERT_EQ(platform.shown, 1);
    ASSERT_EQ(platform.sounded, 1);
    platform.end();
    platform.present(any_grid, GridChanges::everything(), std::nullopt);
    platform.start_tone(440, Micros{1000});
    EXPECT_EQ(platform.shown, 1);
    EXPECT_EQ(platform.sounded, 1);
}

TEST(FrontendLifecycle, TheInputIsClosedAfterTheEndAndForGoodOnceThePlatformClosedIt) {
    CountingPlatform ended;
    // The platform keeps offering this key for the whole first half, so a Closed answer after
    // end() can only come from the front end itself.
    ended.next_input = Input::of(Key::character('v'));
    EXPECT_EQ(ended.next_key(kNoDeadline).kind, Input::Kind::Key);
    ended.end();
    EXPECT_EQ(ended.next_key(kNoDeadline).kind, Input::Kind::Closed);
    EXPECT_EQ(ended.next_key(Micros{0}).kind, Input::Kind::Closed);
    EXPECT_EQ(ended.reads, 1) << "a key the platform still has is not taken after the end";

    CountingPlatform hung_up;
    hung_up.next_input = Input::closed();
    EXPECT_EQ(hung_up.next_key(Micros{0}).kind, Input::Kind::Closed);
    // The platform offers a key again after it has said closed. The front end must remember the
    // close and not ask: reads stays at 1.
    hung_up.next_input = Input::of(Key::character('v'));
    EXPECT_EQ(hung_up.next_key(Micros{0}).kind, Input::Kind::Closed);
    EXPECT_EQ(hung_up.reads, 1);
}

TEST(FrontendLifecycle, TheSpeakerOpensOnceAfterTheFirstPictureReachesTheScreen) {
    CountingPlatform platform;
    // A tone alone must not open the speaker, even though it comes first.
    platform.start_tone(440, Micros{1000});
    EXPECT_EQ(platform.speaker_openings, 0) << "a tone before any picture";
    platform.present(any_grid, GridChanges::everything(), std::nullopt);
    EXPECT_EQ(platform.speaker_openings, 1);
    platform.present(any_grid, GridChanges::everything(), std::nullopt);
    // Reports a further picture directly, as a late frame would; the count must stay at 1 for this
    // path as well as for present().
    platform.frame_shown();
    EXPECT_EQ(platform.speaker_openings, 1);

    CountingPlatform framed;
    framed.shows_at_once = false;
    framed.present(any_grid, GridChanges::everything(), std::nullopt);
    EXPECT_EQ(framed.speaker_openings, 0) << "the picture waits for its frame";
    framed.frame_shown();
    EXPECT_EQ(framed.speaker_openings, 1);

    CountingPlatform ended_first;
    // The picture is still waiting for its frame when the end comes, so the frame arrives at a
    // closed platform and must not open the speaker.
    ended_first.shows_at_once = false;
    ended_first.present(any_grid, GridChanges::everything(), std::nullopt);
    ended_first.end();
    ended_first.frame_shown();
    EXPECT_EQ(ended_first.speaker_openings, 0) << "no speaker after the end";
}

// Only kNoDeadline waits without an end; every other deadline, however far off, ends its
// wait, in waits no longer than the platform's longest.
TEST(NoDeadline, IsTheOneDeadlineThatIsNone) {
    using std::chrono::hours;
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    constexpr Micros kNow = seconds(5);
    constexpr Micros kDay = hours(24);
    struct Case {
        const char* what;
        Micros deadline;
        Micros longest;
        std::optional<Micros> wait;
    };
    // An empty wait means wait without end, and the longest wait does not cap it. Otherwise the
    // wait is the deadline less now, held between zero and the longest: at 5 s, a deadline of 4 s
    // gives 0 and one 25 hours ahead gives 24 hours, after which the caller has to wait again. The
    // last two rows sit one microsecond below kNoDeadline, to show that only the exact value
    // counts as none.
    const Case cases[] = {
        {"no deadline", kNoDeadline, Micros::max(), std::nullopt},
        {"no deadline on a platform with a longest wait", kNoDeadline, kDay, std::nullopt},
        {"passed", seconds(4), kDay, Micros{0}},
        {"now", kNow, kDay, Micros{0}},
        {"soon", kNow + milliseconds(3), kDay, milliseconds(3)},
        {"beyond the longest wait", kNow + hours(25), kDay, kDay},
        {"the latest deadline there is", kNoDeadline - Micros{1}, kDay, kDay},
        {"the latest deadline without a longest wait", kNoDeadline - Micros{1}, Micros::max(),
         kNoDeadline - Micros{1} - kNow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(time_to_wait(c.deadline, kNow, c.longest), c.wait) << c.what;
    }
}

}  // namespace
}  // namespace brix
