#include "pixel_picture/letterbox.h"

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

// A pointer's pixel in the room names the cell of the picture under it: the first and last
// room pixels of a cell at every scale, whole or not, and nothing on the bars.
TEST(Letterbox, APixelOfTheRoomNamesTheCellUnderIt) {
    constexpr ModeGeometry kDesktop = geometry_of(Mode::Vga12);
    constexpr ModeGeometry kForty = geometry_of(Mode::Vga13);
    struct PixelCase {
        Letterbox box;
        ModeGeometry geometry;
        int x, y;
        std::optional<Position> cell;
    };
    const Letterbox twice = fit_whole_scale(1400, 1000, 640, 480);  // at 60, 20
    const Letterbox phone = fit_picture(1170, 2460, 640, 480);      // 1.828 times
    const Letterbox forty = fit_whole_scale(1000, 700, 320, 200);   // three times, at 20, 50
    const PixelCase cases[] = {
        {twice, kDesktop, 60, 20, Position{1, 1}},
        {twice, kDesktop, 75, 51, Position{1, 1}},
        {twice, kDesktop, 76, 52, Position{2, 2}},
        {twice, kDesktop, 1339, 979, Position{30, 80}},
        {twice, kDesktop, 59, 500, std::nullopt},
        {twice, kDesktop, 1340, 500, std::nullopt},
        {twice, kDesktop, 700, 19, std::nullopt},
        {twice, kDesktop, 700, 980, std::nullopt},
        {phone, kDesktop, 0, phone.placed.y, Position{1, 1}},
        {phone, kDesktop, 1169, phone.placed.y + phone.placed.height - 1, Position{30, 80}},
        {phone, kDesktop, 600, phone.placed.y - 1, std::nullopt},
        {forty, kForty, 20, 50, Position{1, 1}},
        {forty, kForty, 43, 73, Position{1, 1}},
        {forty, kForty, 44, 74, Position{2, 2}},
        {forty, kForty, 979, 649, Position{25, 40}},
        {forty, kForty, 980, 649, std::nullopt},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(c.box.cell_at(c.x, c.y, c.geometry), c.cell) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace brix
