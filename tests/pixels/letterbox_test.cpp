#include "pixels/letterbox.h"

#include <gtest/gtest.h>

namespace brix {
namespace {

struct Case {
    int room_width, room_height, picture_width, picture_height;
    PixelRect placed;
};

void expect_fits(Letterbox (*fit)(int, int, int, int), const Case& c) {
    SCOPED_TRACE(testing::Message() << c.room_width << "x" << c.room_height << " for "
                                    << c.picture_width << "x" << c.picture_height);
    const Letterbox box = fit(c.room_width, c.room_height, c.picture_width, c.picture_height);
    EXPECT_EQ(box.picture_width, c.picture_width);
    EXPECT_EQ(box.picture_height, c.picture_height);
    EXPECT_EQ(box.placed, c.placed);
}

TEST(Letterbox, TheWindowScalesByWholeNumbersAndCentresWithBars) {
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},        // exactly the picture
        {800, 600, 640, 480, {80, 60, 640, 480}},      // bars all round
        {1280, 960, 640, 480, {0, 0, 1280, 960}},      // twice, no bars
        {1920, 1080, 640, 480, {320, 60, 1280, 960}},  // the height decides
        {1280, 2000, 640, 480, {0, 520, 1280, 960}},   // the width decides
        {1279, 959, 640, 480, {319, 239, 640, 480}},   // just short of twice
        {643, 483, 640, 480, {1, 1, 640, 480}},        // the odd pixel right and below
        {640, 480, 320, 200, {0, 40, 640, 400}},       // mode 13 in the usual window
        {1000, 700, 320, 200, {20, 50, 960, 600}},     // mode 13 three times
        {600, 400, 640, 480, {-20, -40, 640, 480}},    // too small: the middle shows
        {0, 0, 640, 480, {-320, -240, 640, 480}},      // no window at all
    };
    for (const Case& c : cases) expect_fits(fit_whole_scale, c);
}

// The page's rooms in device pixels: the viewport times its ratio, less the status line's
// 24 CSS pixels, for the login's 640x400. A whole scale is kept where it reaches three
// quarters of the room's width or height; otherwise the picture fills the side that runs
// out first, the other side rounded down.
TEST(Letterbox, ThePageFitsThePictureWhollyAtAWholeScaleOnlyWhereItFillsTheRoom) {
    const Case cases[] = {
        {1080, 1848, 640, 400, {0, 586, 1080, 675}},    // 360x640 at 3: 1 would fill 59 %
        {1170, 2460, 640, 400, {0, 864, 1170, 731}},    // 390x844 at 3, upright
        {2532, 1098, 640, 400, {388, 0, 1756, 1098}},   // 844x390 at 3: 2 fills 73 % high
        {1536, 2000, 640, 400, {128, 600, 1280, 800}},  // 768x1024 at 2: 2 fills 83 % wide
        {1707, 930, 640, 400, {213, 65, 1280, 800}},    // 1366x768 at 1.25: 86 % high
        {1920, 1056, 640, 400, {320, 128, 1280, 800}},  // 1920x1080 at 1
        {1920, 1056, 640, 480, {320, 48, 1280, 960}},   // the member desktop: 2 fills 91 %
        {1707, 930, 640, 480, {233, 0, 1240, 930}},     // at 1.25: 1 would fill 52 % high
        {2560, 1600, 640, 400, {0, 0, 2560, 1600}},     // exactly four times
        {853, 700, 640, 480, {106, 110, 640, 480}},     // 1 reaches 75 % of 853 wide
        {854, 700, 640, 480, {0, 30, 854, 640}},        // but only 74.9 % of 854
        {854, 640, 640, 480, {107, 80, 640, 480}},      // where it fills 75 % high
        {500, 300, 640, 400, {10, 0, 480, 300}},        // smaller than the picture
        {320, 200, 640, 400, {0, 0, 320, 200}},         // half, exactly
        {0, 0, 640, 400, {0, 0, 0, 0}},                 // no room at all
    };
    for (const Case& c : cases) expect_fits(fit_picture, c);
}

TEST(Letterbox, PlacesAPartOfThePictureAtItsScaleAndOffset) {
    // Mode 12 three times in 2000x1500: bars of 40 and 30.
    const Letterbox box = fit_whole_scale(2000, 1500, 640, 480);
    EXPECT_EQ(box.place({616, 30, 8, 2}), (PixelRect{1888, 120, 24, 6}));
    EXPECT_EQ(box.place({0, 0, 640, 480}), box.placed);
    // Cropped: the part's place is beyond the window's edge.
    EXPECT_EQ(fit_whole_scale(600, 400, 640, 480).place({0, 0, 8, 16}),
              (PixelRect{-20, -40, 8, 16}));
    // At 1170/640 a cell takes the room's pixels whose centres fall on it, as the
    // browser's nearest-pixel enlargement shows it: the edge at 8 pixels lies at 14.625,
    // so pixel 14's centre is still left of it; neighbours meet without a gap or an overlap.
    const Letterbox upright = fit_picture(1170, 2460, 640, 400);
    EXPECT_EQ(upright.place({8, 16, 8, 16}), (PixelRect{15, 893, 14, 29}));
    EXPECT_EQ(upright.place({16, 16, 8, 16}), (PixelRect{29, 893, 15, 29}));
    EXPECT_EQ(upright.place({0, 0, 640, 400}), upright.placed);
}

}  // namespace
}  // namespace brix
