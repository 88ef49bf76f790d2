#include "pixels/letterbox.h"

#include <gtest/gtest.h>

namespace brix {
namespace {

TEST(Letterbox, ScalesByWholeNumbersAndCentresWithBars) {
    struct Case {
        int window_width, window_height, picture_width, picture_height;
        int scale;
        PixelRect picture;
    };
    const Case cases[] = {
        {640, 480, 640, 480, 1, {0, 0, 640, 480}},        // exactly the picture
        {800, 600, 640, 480, 1, {80, 60, 640, 480}},      // bars all round
        {1280, 960, 640, 480, 2, {0, 0, 1280, 960}},      // twice, no bars
        {1920, 1080, 640, 480, 2, {320, 60, 1280, 960}},  // the height decides
        {1280, 2000, 640, 480, 2, {0, 520, 1280, 960}},   // the width decides
        {1279, 959, 640, 480, 1, {319, 239, 640, 480}},   // just short of twice
        {643, 483, 640, 480, 1, {1, 1, 640, 480}},        // the odd pixel right and below
        {640, 480, 320, 200, 2, {0, 40, 640, 400}},       // mode 13 in the usual window
        {1000, 700, 320, 200, 3, {20, 50, 960, 600}},     // mode 13 three times
        {640, 480, 640, 400, 1, {0, 40, 640, 400}},       // the start mode
        {600, 400, 640, 480, 1, {-20, -40, 640, 480}},    // too small: the middle shows
        {0, 0, 640, 480, 1, {-320, -240, 640, 480}},      // no window at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window_width << "x" << c.window_height << " for "
                                        << c.picture_width << "x" << c.picture_height);
        const Letterbox box =
            fit_picture(c.window_width, c.window_height, c.picture_width, c.picture_height);
        EXPECT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.picture, c.picture);
    }
}

TEST(Letterbox, PlacesAPartOfThePictureAtItsScaleAndOffset) {
    // Mode 12 three times in 2000x1500: bars of 40 and 30.
    const Letterbox box = fit_picture(2000, 1500, 640, 480);
    EXPECT_EQ(box.place({616, 30, 8, 2}), (PixelRect{1888, 120, 24, 6}));
    EXPECT_EQ(box.place({0, 0, 640, 480}), box.picture);
    // Cropped: the part's place is beyond the window's edge.
    EXPECT_EQ(fit_picture(600, 400, 640, 480).place({0, 0, 8, 16}), (PixelRect{-20, -40, 8, 16}));
}

}  // namespace
}  // namespace brix
