// The frame tables of the show and hide effects and the geometry of the 3D flip, on a window at
// (100, 100) of 650 x 320 unless a case says otherwise.
#include "toolkit/render/effect_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "toolkit/render/flip_animation.h"

namespace toolkit {
namespace {

// Pins down the numbers behind the window effects without playing them. For the show and hide
// effects, a table of ten places, alphas and pauses is turned into EffectFrame values and compared
// with what the frame functions return for an effect number. For the flip, the tests follow the
// geometry in its working order: rotate_point projects a point, flip_frame_corners gives the
// card's four corners, trace_edge walks its top and bottom edges, and flip_bands cuts the area
// between them into upright bands.
constexpr win::RECT kWindow{100, 100, 750, 420};

struct Place {
  std::int32_t x, y, w, h;
};

using Places = std::array<Place, 10>;
using Numbers = std::array<std::int32_t, 10>;

// 25 x i for frames 1 to 9; the tenth is 255 instead of 250, so the window ends fully opaque.
constexpr Numbers kShowAlphas{25, 50, 75, 100, 125, 150, 175, 200, 225, 255};
// 255 - 25 x i, which ends at 5, not 0. FadeOut needs its own list because it does reach 0.
constexpr Numbers kHideAlphas{230, 205, 180, 155, 130, 105, 80, 55, 30, 5};

// Pauses that grow with the frame number: a factor of 2 gives 2, 4 and so on up to 20 ms. Frames
// count from 1, hence the i - 1 in the index.
constexpr Numbers sleeps_times(std::int32_t factor) {
  Numbers n{};
  for (std::int32_t i = 1; i <= 10; ++i) n[static_cast<std::size_t>(i - 1)] = factor * i;
  return n;
}
// 20 - i for frame i, so the pauses get shorter as the window closes.
constexpr Numbers kTwentyLessI{19, 18, 17, 16, 15, 14, 13, 12, 11, 10};

// Zips the three lists into frames. The source height equals the frame's own height, and the wash
// and line fields keep their defaults, so a comparison also fails if an ordinary effect sets
// either of them.
std::vector<EffectFrame> frames_of(const Places& places, const Numbers& alphas, const Numbers& sleeps) {
  std::vector<EffectFrame> frames;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    frames.push_back({.x = p.x, .y = p.y, .width = p.w, .height = p.h, .alpha = alphas[i], .sleep_ms = sleeps[i],
                      .source_height = p.h});
  }
  return frames;
}

// One row for both the show and the hide suite. The name becomes part of the test's name, so it
// must be unique within a suite and hold only letters, digits and underscores.
struct TableCase {
  std::string name;
  std::int32_t effect;
  Places places;
  Numbers alphas;
  Numbers sleeps;
};

class ShowEffectFramesTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ShowEffectFramesTest, PlacesAlphasAndSleepsPerFrame) {
  const TableCase& c = GetParam();
  EXPECT_EQ(show_effect_frames(c.effect, kWindow), frames_of(c.places, c.alphas, c.sleeps));
}

// Growth goes in whole-pixel steps, and the last frame is the exact window rather than one more
// step. ZoomIn adds 45 x 22 a frame, so a tenth step would give 645 x 316 where the table has 650
// x 320. OpenHorizontal moves x by 33 a frame from 392 to 128; another step would land on 95, not
// 100. UnfoldLeft holds the right edge at 750 (685 + 65) and UnfoldUp the bottom at 420 (388 +
// 32). ZoomBounce overshoots to 99, 98 in frame 6, then shrinks 6 pixels a frame before the final
// full size.
INSTANTIATE_TEST_SUITE_P(
    Effects, ShowEffectFramesTest,
    ::testing::Values(
        TableCase{"ZoomIn", 1,
                  {{{304, 201, 240, 118}, {281, 190, 285, 140}, {258, 179, 330, 162}, {235, 168, 375, 184},
                    {212, 157, 420, 206}, {189, 146, 465, 228}, {166, 135, 510, 250}, {143, 124, 555, 272},
                    {120, 113, 600, 294}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)},
        TableCase{"FadeIn", 2,
                  {{{100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320},
                    {100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320},
                    {100, 100, 650, 320}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(4)},
        TableCase{"ZoomBounce", 3,
                  {{{289, 193, 270, 133}, {251, 174, 345, 170}, {213, 155, 420, 207}, {175, 136, 495, 244},
                    {137, 117, 570, 281}, {99, 98, 649, 319}, {102, 101, 643, 313}, {105, 104, 637, 307},
                    {108, 107, 631, 301}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(5)},
        TableCase{"UnfoldRight", 4,
                  {{{100, 100, 65, 320}, {100, 100, 130, 320}, {100, 100, 195, 320}, {100, 100, 260, 320},
                    {100, 100, 325, 320}, {100, 100, 390, 320}, {100, 100, 455, 320}, {100, 100, 520, 320},
                    {100, 100, 585, 320}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)},
        TableCase{"UnfoldLeft", 5,
                  {{{685, 100, 65, 320}, {620, 100, 130, 320}, {555, 100, 195, 320}, {490, 100, 260, 320},
                    {425, 100, 325, 320}, {360, 100, 390, 320}, {295, 100, 455, 320}, {230, 100, 520, 320},
                    {165, 100, 585, 320}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)},
        TableCase{"UnfoldUp", 6,
                  {{{100, 388, 650, 32}, {100, 356, 650, 64}, {100, 324, 650, 96}, {100, 292, 650, 128},
                    {100, 260, 650, 160}, {100, 228, 650, 192}, {100, 196, 650, 224}, {100, 164, 650, 256},
                    {100, 132, 650, 288}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)},
        TableCase{"UnfoldDown", 7,
                  {{{100, 100, 650, 32}, {100, 100, 650, 64}, {100, 100, 650, 96}, {100, 100, 650, 128},
                    {100, 100, 650, 160}, {100, 100, 650, 192}, {100, 100, 650, 224}, {100, 100, 650, 256},
                    {100, 100, 650, 288}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)},
        TableCase{"OpenVertical", 8,
                  {{{100, 244, 650, 32}, {100, 228, 650, 64}, {100, 212, 650, 96}, {100, 196, 650, 128},
                    {100, 180, 650, 160}, {100, 164, 650, 192}, {100, 148, 650, 224}, {100, 132, 650, 256},
                    {100, 116, 650, 288}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)},
        TableCase{"OpenHorizontal", 9,
                  {{{392, 100, 65, 320}, {359, 100, 130, 320}, {326, 100, 195, 320}, {293, 100, 260, 320},
                    {260, 100, 325, 320}, {227, 100, 390, 320}, {194, 100, 455, 320}, {161, 100, 520, 320},
                    {128, 100, 585, 320}, {100, 100, 650, 320}}},
                  kShowAlphas, sleeps_times(2)}),
    [](const auto& test) { return test.param.name; });

class HideEffectFramesTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(HideEffectFramesTest, PlacesAlphasAndSleepsPerFrame) {
  const TableCase& c = GetParam();
  EXPECT_EQ(hide_effect_frames(c.effect, kWindow), frames_of(c.places, c.alphas, c.sleeps));
}

// Most rows take a tenth of the size, 65 or 32, off per frame. RollDown and FoldRight move the
// origin by the same amount, which keeps the bottom at 420 and the right edge at 750. PopShrink
// adds 6 to x five times and then takes 7 off five times: 100 + 30 - 35 = 95. FadeOut's pause
// drops by 3 x i and stops at 1: from 80 it goes 77, 71, 62, 50, 35, 17, and the next drop of 21
// would make it negative.
INSTANTIATE_TEST_SUITE_P(
    Effects, HideEffectFramesTest,
    ::testing::Values(
        // A width and height that are multiples of 10 leave a last frame of no area.
        TableCase{"Shrink", 1,
                  {{{132, 116, 585, 288}, {164, 132, 520, 256}, {196, 148, 455, 224}, {228, 164, 390, 192},
                    {260, 180, 325, 160}, {292, 196, 260, 128}, {324, 212, 195, 96}, {356, 228, 130, 64},
                    {388, 244, 65, 32}, {420, 260, 0, 0}}},
                  kHideAlphas, kTwentyLessI},
        // Ends at the full size, 5 pixels left of where it started.
        TableCase{"PopShrink", 2,
                  {{{106, 103, 637, 314}, {112, 106, 624, 308}, {118, 109, 611, 302}, {124, 112, 598, 296},
                    {130, 115, 585, 290}, {123, 112, 598, 296}, {116, 109, 611, 302}, {109, 106, 624, 308},
                    {102, 103, 637, 314}, {95, 100, 650, 320}}},
                  kHideAlphas, {28, 26, 24, 22, 20, 18, 16, 14, 12, 10}},
        TableCase{"FadeOut", 3,
                  {{{100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320},
                    {100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320}, {100, 100, 650, 320},
                    {100, 100, 650, 320}, {100, 100, 650, 320}}},
                  {230, 205, 180, 155, 130, 105, 80, 55, 30, 0}, {77, 71, 62, 50, 35, 17, 1, 1, 1, 1}},
        TableCase{"CloseVertical", 4,
                  {{{100, 116, 650, 288}, {100, 132, 650, 256}, {100, 148, 650, 224}, {100, 164, 650, 192},
                    {100, 180, 650, 160}, {100, 196, 650, 128}, {100, 212, 650, 96}, {100, 228, 650, 64},
                    {100, 244, 650, 32}, {100, 260, 650, 0}}},
                  kHideAlphas, kTwentyLessI},
        TableCase{"RollUp", 5,
                  {{{100, 100, 650, 288}, {100, 100, 650, 256}, {100, 100, 650, 224}, {100, 100, 650, 192},
                    {100, 100, 650, 160}, {100, 100, 650, 128}, {100, 100, 650, 96}, {100, 100, 650, 64},
                    {100, 100, 650, 32}, {100, 100, 650, 0}}},
                  kHideAlphas, kTwentyLessI},
        TableCase{"RollDown", 6,
                  {{{100, 132, 650, 288}, {100, 164, 650, 256}, {100, 196, 650, 224}, {100, 228, 650, 192},
                    {100, 260, 650, 160}, {100, 292, 650, 128}, {100, 324, 650, 96}, {100, 356, 650, 64},
                    {100, 388, 650, 32}, {100, 420, 650, 0}}},
                  kHideAlphas, kTwentyLessI},
        TableCase{"FoldLeft", 7,
                  {{{100, 100, 585, 320}, {100, 100, 520, 320}, {100, 100, 455, 320}, {100, 100, 390, 320},
                    {100, 100, 325, 320}, {100, 100, 260, 320}, {100, 100, 195, 320}, {100, 100, 130, 320},
                    {100, 100, 65, 320}, {100, 100, 0, 320}}},
                  kHideAlphas, kTwentyLessI},
        TableCase{"FoldRight", 8,
                  {{{165, 100, 585, 320}, {230, 100, 520, 320}, {295, 100, 455, 320}, {360, 100, 390, 320},
                    {425, 100, 325, 320}, {490, 100, 260, 320}, {555, 100, 195, 320}, {620, 100, 130, 320},
                    {685, 100, 65, 320}, {750, 100, 0, 320}}},
                  kHideAlphas, kTwentyLessI},
        TableCase{"CloseHorizontal", 9,
                  {{{132, 100, 585, 320}, {164, 100, 520, 320}, {196, 100, 455, 320}, {228, 100, 390, 320},
                    {260, 100, 325, 320}, {292, 100, 260, 320}, {324, 100, 195, 320}, {356, 100, 130, 320},
                    {388, 100, 65, 320}, {420, 100, 0, 320}}},
                  kHideAlphas, kTwentyLessI}),
    [](const auto& test) { return test.param.name; });

// The first seven frames have the places, alphas and pauses of CloseVertical; the last three set
// the wash and line fields, which frames_of cannot fill, so they are written out by hand.
TEST(HideEffectFrames, SwitchOffEndsInAWhiteBandWithAShorteningLine) {
  std::vector<EffectFrame> want =
      frames_of({{{100, 116, 650, 288}, {100, 132, 650, 256}, {100, 148, 650, 224}, {100, 164, 650, 192},
                  {100, 180, 650, 160}, {100, 196, 650, 128}, {100, 212, 650, 96}, {}, {}, {}}},
                {230, 205, 180, 155, 130, 105, 80}, {19, 18, 17, 16, 15, 14, 13});
  // Drops the three empty rows that only pad the list to ten. In the frames added next, the source
  // height is the previous height less 32, and the height is two thirds of that, cut toward zero:
  // 96 - 32 = 64 gives 42.
  want.resize(7);
  // A third of the height goes at once; the source is scaled to the height before that.
  want.push_back({.x = 100, .y = 228, .width = 650, .height = 42, .alpha = 255, .sleep_ms = 42, .source_height = 64,
                  .wash_alpha = 50, .line_width = 650});
  // Same rule again: 42 - 32 = 10 gives 6, and then 6 - 32 = -26 gives -17. Meanwhile the wash
  // alpha drops by 20 a frame and the line is 650 divided by 1, 2 and 3, so 650, 325, 216.
  want.push_back({.x = 100, .y = 244, .width = 650, .height = 6, .alpha = 255, .sleep_ms = 41, .source_height = 10,
                  .wash_alpha = 30, .line_width = 325});
  // A negative height: the push changes nothing.
  want.push_back({.x = 100, .y = 260, .width = 650, .height = -17, .alpha = 255, .sleep_ms = 40,
                  .source_height = -26, .wash_alpha = 10, .line_width = 216});
  EXPECT_EQ(hide_effect_frames(11, kWindow), want);
}

// The third argument is the delay that the growing drops are taken from: 40 - 3 = 37, - 6 = 31, -
// 9 = 22, - 12 = 10. The next drop, 15, would go below zero, so the pause stays at 1 from there
// on.
TEST(HideEffectFrames, FadeOutPausesStartFromTheFirstDelay) {
  std::vector<std::int32_t> sleeps;
  for (const EffectFrame& f : hide_effect_frames(3, kWindow, 40)) sleeps.push_back(f.sleep_ms);
  EXPECT_EQ(sleeps, (std::vector<std::int32_t>{37, 31, 22, 10, 1, 1, 1, 1, 1, 1}));
}

// The two lists differ by 11, which has frames only as a hide effect. Effect 10 is the flip, whose
// pictures come from the geometry tested further down and not from a table.
TEST(EffectFrames, NumbersWithoutFramesGiveNone) {
  for (std::int32_t effect : {0, 10, 11, 12, -1}) {
    EXPECT_TRUE(show_effect_frames(effect, kWindow).empty()) << effect;
  }
  for (std::int32_t effect : {0, 10, 12, -1}) {
    EXPECT_TRUE(hide_effect_frames(effect, kWindow).empty()) << effect;
  }
}

// The width step is 9 / 10 = 0 in whole numbers, so nine frames have no width, yet they stay in
// the list. The last frame takes the window's own width, which is why something appears at all.
TEST(ShowEffectFrames, WindowNarrowerThanTenPixelsUnfoldsOnlyInTheLastFrame) {
  const win::RECT narrow{100, 100, 109, 140};
  for (std::int32_t effect : {4, 5, 9}) {
    const std::vector<EffectFrame> frames = show_effect_frames(effect, narrow);
    // Stops the test on a wrong count before back() and the index loop rely on it.
    ASSERT_EQ(frames.size(), 10u);
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i].width, 0) << effect << " " << i;
    EXPECT_EQ(frames.back(), (EffectFrame{.x = 100, .y = 100, .width = 9, .height = 40, .alpha = 255,
                                          .sleep_ms = 20, .source_height = 40}))
        << effect;
  }
}

// 337 x 201 does not divide by ten: ten steps of 33 and 20 would reach only 330 x 200.
TEST(ShowEffectFrames, LastFrameIsTheWindowAtFullOpacityWhateverTheRounding) {
  const win::RECT odd{-7, 13, 330, 214};
  for (std::int32_t effect = 1; effect <= 9; ++effect) {
    const EffectFrame last = show_effect_frames(effect, odd).back();
    // The pause is copied from the result itself, so it is not checked here; it differs between
    // effects.
    EXPECT_EQ(last, (EffectFrame{.x = -7, .y = 13, .width = 337, .height = 201, .alpha = 255,
                                 .sleep_ms = last.sleep_ms, .source_height = 201}))
        << effect;
  }
}

// --- The 3D flip ---------------------------------------------------------------------------------

struct FlipCase {
  std::int32_t angle;
  std::array<FlipPoint, 4> corners;
  std::size_t edge_points;  // 0: not checked
};

// Corners run top left, bottom left, bottom right, top right as seen on screen, before and after
// the card passes edge-on. The nearer side may reach past the window, as y = -4 does. The edge
// count is one point per change of y plus the two ends: at angle 9 the top falls from 28 to 37, so
// 9 + 2 = 11.
TEST(FlipAnimation, CornersOfTheWorkedFrames) {
  const FlipCase cases[] = {
      {9, {{{68, 28}, {68, 292}, {582, 283}, {582, 37}}}, 11},
      {45, {{{137, 8}, {137, 312}, {513, 270}, {513, 50}}}, 44},
      {90, {{{325, -4}, {325, 324}, {325, 264}, {325, 56}}}, 0},  // edge-on: no width
      {99, {{{282, 56}, {282, 264}, {367, 324}, {367, -4}}}, 0},
      {180, {{{65, 32}, {65, 288}, {585, 288}, {585, 32}}}, 2},
  };
  for (const FlipCase& c : cases) {
    const std::array<FlipPoint, 4> corners = flip_frame_corners(650, 320, c.angle);
    EXPECT_EQ(corners, c.corners) << "angle " << c.angle;
    if (c.edge_points == 0) continue;
    const std::vector<FlipPoint> top = trace_edge(corners[0], corners[3]);
    const std::vector<FlipPoint> bottom = trace_edge(corners[1], corners[2]);
    EXPECT_EQ(top.size(), c.edge_points) << "angle " << c.angle;
    // The loop below indexes both edges by the top's count, so a shorter bottom edge must end the
    // test here.
    ASSERT_EQ(bottom.size(), top.size()) << "angle " << c.angle;
    // Top and bottom points must share their x, because a band takes its upper and lower limits
    // from the two lists.
    for (std::size_t k = 0; k < top.size(); ++k) EXPECT_EQ(bottom[k].x, top[k].x) << "angle " << c.angle;
  }
}

TEST(FlipAnimation, FaceOnCardIsOneBandOfTheCardsSize) {
  const std::array<FlipPoint, 4> p = flip_frame_corners(650, 320, 180);
  // The band starts at x = 65, but its last number is 0: that number counts from the edge's first
  // x, not from the window's left side.
  EXPECT_EQ(flip_bands(trace_edge(p[0], p[3]), trace_edge(p[1], p[2])),
            (std::vector<FlipBand>{{65, 32, 520, 256, 0}}));
}

// The edge falls 3 in 10 pixels, and a point is kept where the rounded y changes: 0.6 at x = 2,
// 1.5 at x = 5 and 2.7 at x = 9. The end point is added even though y is already 7 there.
TEST(FlipAnimation, EdgesAndBandsOfTheWorkedSteps) {
  const std::vector<FlipPoint> top = trace_edge({0, 10}, {10, 7});
  const std::vector<FlipPoint> bottom = trace_edge({0, 20}, {10, 23});
  EXPECT_EQ(top, (std::vector<FlipPoint>{{0, 10}, {2, 9}, {5, 8}, {9, 7}, {10, 7}}));
  EXPECT_EQ(bottom, (std::vector<FlipPoint>{{0, 20}, {2, 21}, {5, 22}, {9, 23}, {10, 23}}));
  // A band runs from one point to the next, with its top taken at its own point and its bottom at
  // the following one: the first is 2 - 0 wide and 21 - 10 = 11 high.
  EXPECT_EQ(flip_bands(top, bottom),
            (std::vector<FlipBand>{{0, 10, 2, 11, 0}, {2, 9, 3, 13, 2}, {5, 8, 4, 15, 5}, {9, 7, 1, 16, 9}}));
}

// In the steep case x grows by a third per row, so it rounds to 1 at y = 2 and to 2 at y = 5.
TEST(FlipAnimation, SteepAndDegenerateEdges) {
  // A steep edge steps in y and keeps a point where x changes.
  EXPECT_EQ(trace_edge({0, 0}, {2, 6}), (std::vector<FlipPoint>{{0, 0}, {1, 2}, {2, 5}, {2, 6}}));
  // A vertical edge keeps only its ends; a point is itself twice.
  EXPECT_EQ(trace_edge({4, 0}, {4, 5}), (std::vector<FlipPoint>{{4, 0}, {4, 5}}));
  EXPECT_EQ(trace_edge({4, 4}, {4, 4}), (std::vector<FlipPoint>{{4, 4}, {4, 4}}));
  // Leftwards and upwards.
  EXPECT_EQ(trace_edge({10, 7}, {0, 10}), (std::vector<FlipPoint>{{10, 7}, {8, 8}, {5, 9}, {1, 10}, {0, 10}}));
}

// 6.283184 falls just short of a full turn, so sine and cosine are not exactly 0 and 1, yet the
// whole coordinates must come back. At depth 0 the projection does not scale, so 100, 50 is
// unchanged. In the last case the quarter turn puts the point 2000 deep against a viewer distance
// of 1000, and the answer is 0, 0.
TEST(FlipAnimation, RotatePointSnapsAFullTurnAndDropsPointsBehindTheViewer) {
  EXPECT_EQ(rotate_point({-260, -128, 0}, 6.283184, 0, 1164), (FlipPoint{-260, -128}));
  EXPECT_EQ(rotate_point({100, 50, 0}, 0, 0, 1000), (FlipPoint{100, 50}));
  // Tilted a quarter turn about the horizontal axis, y moves into depth.
  EXPECT_EQ(rotate_point({0, 100, 0}, 0, 1.570796, 1000), (FlipPoint{0, 0}));
  // Farther back than the viewer is in front: no projection.
  EXPECT_EQ(rotate_point({-2000, 10, 0}, 1.570796, 0, 1000), (FlipPoint{0, 0}));
}

}  // namespace
}  // namespace toolkit
