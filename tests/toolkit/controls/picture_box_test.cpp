// Picture boxes on a real window: the colour bar without a picture, the five drawing modes,
// rotation and overlay at chosen pixels of the layer, and the slideshow on the virtual clock
// (interval floor, cross-fade alphas and timing, slide order, clamping, hiding and timer ids).
#include "toolkit/controls/picture_box.h"

#include "tests/toolkit/controls/box_fixture.h"
#include "toolkit/controls/decoded_image.h"

namespace toolkit::testing {
namespace {

// 0x00BBGGRR colours.
constexpr std::int32_t BLACK_REF = 0x000000;
constexpr std::int32_t RED_REF = 0x0000FF;

// A PNG of w x h whose left half is `left` and right half `right` (straight ARGB).
Bytes halves_png(int w, int h, std::uint32_t left, std::uint32_t right) {
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  gdip::GpGraphics* g = nullptr;
  gdip::GdipGetImageGraphicsContext(bitmap, &g);
  gdip::GdipGraphicsClear(g, left);
  gdip::GpSolidFill* fill = nullptr;
  gdip::GdipCreateSolidFill(right, &fill);
  gdip::GdipFillRectangle(g, fill, static_cast<float>(w) / 2, 0, static_cast<float>(w) / 2, static_cast<float>(h));
  gdip::GdipDeleteBrush(fill);
  gdip::GdipDeleteGraphics(g);
  Bytes png = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  return png;
}


using PictureBoxTest = BoxTest<PictureBox>;

TEST_F(PictureBoxTest, WithoutAPictureTheOverlayIsAPlainColourBar) {
  struct Case {
    std::int32_t colour, alpha;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {BLACK_REF, 255, 0xFF000000},   // a solid black bar over the whole area
      {RED_REF, 255, 0xFFFF0000},     // colours are 0x00BBGGRR
      {RED_REF, 128, 0x80800000},     // the alpha is the window's opacity (premultiplied here)
      {BLACK_REF, 0, 0x00000000},     // alpha 0: nothing of its own
      {-1, 255, 0x00000000},          // no colour: nothing of its own
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "colour " << k.colour << ", alpha " << k.alpha);
    PictureBox bar;
    ASSERT_GT(make(bar, {.place = {.width = 300, .height = 2},
                         .overlay_colour = k.colour,
                         .overlay_alpha = k.alpha}), 0);
    for (const int x : {0, 150, 299}) {
      for (const int y : {0, 1}) {
        const std::uint32_t p = layer_pixel(bar, x, y);
        EXPECT_NEAR(alpha_of(p), alpha_of(k.expected), 1);
        EXPECT_NEAR(red_of(p), red_of(k.expected), 1);
        EXPECT_EQ(green_of(p), 0u);
      }
    }
    bar.destroy();
  }
}

TEST_F(PictureBoxTest, DrawingModesPlaceThePicture) {
  // A 20 x 10 picture, red on the left, blue on the right, in a 100 x 80 box.
  const Bytes picture = halves_png(20, 10, RED, BLUE);
  struct Point {
    int x, y;
    std::uint32_t expected;  // premultiplied; 0 = untouched
  };
  struct Case {
    std::int32_t mode;
    std::vector<Point> points;
  };
  const Case cases[] = {
      {PICTURE_TOP_LEFT, {{2, 2, RED}, {17, 8, BLUE}, {25, 5, 0}, {5, 15, 0}}},
      {PICTURE_TOP_RIGHT, {{82, 2, RED}, {97, 8, BLUE}, {75, 5, 0}, {90, 15, 0}}},
      {PICTURE_CENTRED, {{42, 36, RED}, {57, 43, BLUE}, {38, 40, 0}, {50, 33, 0}}},
      {PICTURE_STRETCHED, {{10, 10, RED}, {10, 70, RED}, {90, 70, BLUE}, {45, 40, RED}, {55, 40, BLUE}}},
      // Tiles repeat from the box's corner across and down.
      {PICTURE_TILED, {{2, 2, RED}, {17, 2, BLUE}, {22, 12, RED}, {37, 72, BLUE}, {82, 75, RED}}},
      {5, {{2, 2, 0}, {50, 40, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << k.mode);
    PictureBox box;
    ASSERT_GT(make(box, {.place = {.width = 100, .height = 80}, .image = picture, .mode = k.mode}), 0);
    for (const Point& p : k.points) {
      SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
      EXPECT_EQ(layer_pixel(box, p.x, p.y), p.expected);
    }
    box.destroy();
  }
}

TEST_F(PictureBoxTest, APictureWiderThanTheBoxStartsLeftOfItInTheRightAndCentredModes) {
  const Bytes picture = halves_png(200, 10, RED, BLUE);
  PictureBox right, centred;
  make(right, {.place = {.width = 100, .height = 20}, .image = picture, .mode = PICTURE_TOP_RIGHT});
  make(centred, {.place = {.top = 60, .width = 100, .height = 20}, .image = picture, .mode = PICTURE_CENTRED});
  // Right-aligned: only the blue right half shows. Centred: red left of the middle, blue right.
  EXPECT_EQ(layer_pixel(right, 1, 2), BLUE);
  EXPECT_EQ(layer_pixel(right, 98, 2), BLUE);
  EXPECT_EQ(layer_pixel(centred, 48, 7), RED);
  EXPECT_EQ(layer_pixel(centred, 52, 7), BLUE);
  EXPECT_EQ(layer_pixel(centred, 50, 2), 0u);  // (20 - 10) / 2 from the top
}

TEST_F(PictureBoxTest, TheOverlayCoversThePicture) {
  const Bytes picture = solid_png(40, 40, GREEN);
  PictureBox opaque, half, none;
  make(opaque, {.place = {.width = 40, .height = 40},
                .image = picture,
                .overlay_colour = RED_REF,
                .overlay_alpha = 255});
  make(half, {.place = {.left = 80, .width = 40, .height = 40},
              .image = picture,
              .overlay_colour = RED_REF,
              .overlay_alpha = 128});
  make(none, {.place = {.left = 140, .width = 40, .height = 40},
              .image = picture,
              .overlay_colour = -1,
              .overlay_alpha = 255});
  EXPECT_EQ(layer_pixel(opaque, 20, 20), RED);
  const std::uint32_t mix = layer_pixel(half, 20, 20);
  EXPECT_EQ(alpha_of(mix), 0xFFu);
  EXPECT_NEAR(red_of(mix), 128, 2);
  EXPECT_NEAR(green_of(mix), 127, 2);
  EXPECT_EQ(layer_pixel(none, 20, 20), GREEN);
}

TEST_F(PictureBoxTest, PicturesThatDoNotDecodeStillGetTheOverlay) {
  PictureBox box;
  make(box, {.place = {.width = 50, .height = 50},
             .image = Bytes{1, 2, 3, 4},
             .mode = PICTURE_STRETCHED,
             .overlay_colour = BLACK_REF,
             .overlay_alpha = 255});
  EXPECT_EQ(layer_pixel(box, 25, 25), BLACK);
  EXPECT_EQ(box.image_surface().dc(), 0);
}

TEST_F(PictureBoxTest, AFrameSkinClipsThePictureToItsInsideAndIsPaintedOverIt) {
  SkinState frame;
  ASSERT_NE(frame.set_colours(GREEN, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4, 0.0f), 0);
  PictureBox box;
  make(box, {.place = {.width = 60, .height = 40},
             .image = solid_png(8, 8, RED),
             .mode = PICTURE_STRETCHED,
             .skin = &frame});
  EXPECT_EQ(layer_pixel(box, 30, 20), RED);
  EXPECT_EQ(layer_pixel(box, 5, 20), RED);
  // The border band: the picture is clipped away under the frame's line, which is painted.
  for (const auto& [x, y] : {std::pair{0, 20}, std::pair{30, 0}}) {
    const std::uint32_t p = layer_pixel(box, x, y);
    EXPECT_EQ(red_of(p), 0u) << std::hex << p;
    EXPECT_GT(green_of(p), 0x40u) << std::hex << p;
  }
  EXPECT_NE(layer_pixel(box, 3, 20), RED);
}

TEST_F(PictureBoxTest, RotationTurnsThePictureWithinItsOwnBox) {
  // 200 x 100, red left and blue right: a quarter turn clockwise puts red on top, blue below, in
  // the middle 100 columns; the 50-column strips either side stay transparent.
  PictureBox box;
  make(box, {.place = {.width = 200, .height = 100}, .image = halves_png(200, 100, RED, BLUE)});
  EXPECT_FLOAT_EQ(box.set_rotation(90), 90.0f);
  EXPECT_EQ(box.image_surface().width(), 200);
  EXPECT_EQ(box.image_surface().height(), 100);
  EXPECT_EQ(layer_pixel(box, 100, 20), RED);
  EXPECT_EQ(layer_pixel(box, 100, 80), BLUE);
  EXPECT_EQ(layer_pixel(box, 60, 50) >> 24, 0xFFu);
  EXPECT_EQ(layer_pixel(box, 20, 50), 0u);
  EXPECT_EQ(layer_pixel(box, 180, 50), 0u);
  // A new picture shows unturned while the rotation is still reported.
  box.set_image(halves_png(200, 100, BLUE, RED));
  EXPECT_FLOAT_EQ(box.rotation(), 90.0f);
  EXPECT_EQ(layer_pixel(box, 20, 50), BLUE);
  EXPECT_EQ(layer_pixel(box, 180, 50), RED);
}

TEST_F(PictureBoxTest, MouseMovesReachTheHandlerWithTheControlAndPosition) {
  PictureBox box;
  const std::int32_t index = make(box, {.place = {.width = 100, .height = 60},
                                        .overlay_colour = BLACK_REF,
                                        .overlay_alpha = 255});
  box.set_mouse_move_handler(logger("move"));
  mouse_to(50, 40);
  const std::vector<std::string> log = take_log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("move w " + std::to_string(index) + " ", 0), 0u) << log.back();
  box.set_mouse_move_handler({});
  mouse_to(60, 40);
  EXPECT_TRUE(take_log().empty());
}

// --- Slideshow ----------------------------------------------------------------------------------

class SlideshowTest : public PictureBoxTest {
 protected:
  // A 60 x 40 box with a black own picture and red, green and blue slides.
  void make_show(PictureBox& box, std::int32_t left = 20) {
    ASSERT_GT(make(box, {.place = {.left = left, .width = 60, .height = 40},
                         .overlay_colour = BLACK_REF,
                         .overlay_alpha = 255}),
              0);
    for (const std::uint32_t c : {RED, GREEN, BLUE}) box.add_slide(solid_png(60, 40, c));
  }
};

TEST_F(SlideshowTest, TheIntervalHasAFloor) {
  struct Case {
    std::optional<std::int32_t> given;
    std::int32_t used;
  };
  const Case cases[] = {{std::nullopt, 3000}, {500, 1000}, {1000, 1000}, {2500, 2500}};
  for (const Case& k : cases) {
    PictureBox box;
    make_show(box);
    box.set_slideshow(k.given);
    EXPECT_EQ(box.interval(), k.used);
    EXPECT_TRUE(box.is_slideshow_running());
    box.destroy();
  }
}

TEST_F(SlideshowTest, ASlideFadesInTwelveStepsEvery100MsOverTheOwnPicture) {
  PictureBox box;
  make_show(box);
  box.set_slideshow();
  EXPECT_EQ(box.current_slide(), 1);
  EXPECT_EQ(layer_pixel(box, 30, 20), BLACK);
  wait(99);
  EXPECT_EQ(box.fade_alpha(), 0);
  std::vector<std::int32_t> alphas;
  std::vector<std::uint32_t> reds;
  for (int step = 0; step < SLIDE_FADE_STEPS; ++step) {
    wait(100);
    alphas.push_back(box.fade_alpha());
    reds.push_back(red_of(layer_pixel(box, 30, 20)));
  }
  EXPECT_EQ(alphas, (std::vector<std::int32_t>{21, 42, 63, 84, 105, 126, 147, 168, 189, 210, 231, 255}));
  // Each step blends the slide over what the layer shows: red rises, and is whole at the last.
  EXPECT_NEAR(reds[0], 21, 2);
  EXPECT_GT(reds[1], reds[0]);
  EXPECT_GT(reds[4], reds[1]);
  for (std::size_t i = 1; i < reds.size(); ++i) EXPECT_GE(reds[i], reds[i - 1]);
  EXPECT_EQ(layer_pixel(box, 30, 20), RED);
  EXPECT_EQ(screen_pixel(50, 40), RED);
  // The thirteenth tick ends the fade and forgets its timer.
  EXPECT_NE(box.fade_timer(), 0u);
  wait(100);
  EXPECT_EQ(box.fade_timer(), 0u);
  EXPECT_EQ(box.fade_alpha(), 0);
  EXPECT_EQ(box.fade_ticks(), 0);
  EXPECT_EQ(layer_pixel(box, 30, 20), RED);
}

TEST_F(SlideshowTest, SlidesFollowInOrderEveryIntervalAndWrapAround) {
  PictureBox box;
  make_show(box);
  box.set_slideshow(2000);
  std::vector<std::int32_t> order{box.current_slide()};
  std::vector<std::uint32_t> shown;
  wait(2050);
  for (int i = 0; i < 4; ++i) {
    // 50 ms past a change.
    order.push_back(box.current_slide());
    wait(1300);  // the new slide's fade is complete
    shown.push_back(layer_pixel(box, 30, 20));
    wait(700);
  }
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3, 1, 2}));
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{GREEN, BLUE, RED, GREEN}));
}

TEST_F(SlideshowTest, TheCurrentSlideIsClamped) {
  PictureBox box;
  make_show(box);
  EXPECT_EQ(box.current_slide(), 0);
  EXPECT_EQ(box.set_current_slide(2), 2);
  EXPECT_EQ(box.set_current_slide(0), 2);
  EXPECT_EQ(box.set_current_slide(4), 2);
  EXPECT_EQ(box.set_current_slide(-1), 2);
  box.set_slideshow();
  EXPECT_EQ(box.current_slide(), 2);
  // Without slides nothing starts.
  PictureBox empty;
  make(empty, {.place = {.left = 200, .width = 40, .height = 40}});
  empty.set_slideshow();
  EXPECT_EQ(empty.current_slide(), 0);
  EXPECT_EQ(empty.slideshow_timer(), 0u);
  EXPECT_EQ(empty.fade_timer(), 0u);
}

TEST_F(SlideshowTest, EndingRestoresTheOwnPictureAndClearingForgetsTheSlides) {
  PictureBox box;
  make_show(box);
  box.set_slideshow();
  wait(1300);
  EXPECT_EQ(layer_pixel(box, 30, 20), RED);
  box.end_slideshow();
  EXPECT_FALSE(box.is_slideshow_running());
  EXPECT_EQ(box.slideshow_timer(), 0u);
  EXPECT_EQ(layer_pixel(box, 30, 20), BLACK);
  EXPECT_EQ(screen_pixel(50, 40), BLACK);
  wait(4000);
  EXPECT_EQ(layer_pixel(box, 30, 20), BLACK);
  box.set_slideshow();
  box.clear_slides();
  EXPECT_EQ(box.slide_count(), 0);
  EXPECT_EQ(box.current_slide(), 0);
  EXPECT_FALSE(box.is_slideshow_running());
}

TEST_F(SlideshowTest, TheWindowsEndEndsTheShowAndEmptiesTheBoxButKeepsTheTurn) {
  PictureBox box;
  make_show(box);
  box.set_image(solid_png(60, 40, GREEN), PICTURE_STRETCHED);
  box.set_rotation(30);
  box.set_slideshow(2000, true);
  wait(1300);
  ASSERT_NE(box.slideshow_timer(), 0u);
  box.fire_destroy();
  EXPECT_FALSE(box.is_slideshow_running());
  EXPECT_EQ(box.slideshow_timer(), 0u);
  EXPECT_EQ(box.fade_timer(), 0u);
  EXPECT_EQ(box.fade_alpha(), 0);
  EXPECT_EQ(box.slide_count(), 0);
  EXPECT_EQ(box.current_slide(), 0);
  EXPECT_EQ(box.interval(), 0);
  EXPECT_EQ(box.mode(), PICTURE_TOP_LEFT);
  EXPECT_TRUE(box.image_bytes().empty());
  EXPECT_EQ(box.image_surface().dc(), 0);
  EXPECT_EQ(box.rotation(), 30.0f);
  // Made again, the box starts from the options alone: no show runs on.
  make_show(box);
  wait(4000);
  EXPECT_EQ(box.current_slide(), 0);
  EXPECT_EQ(box.slideshow_timer(), 0u);
}

TEST_F(SlideshowTest, HidingPausesTheShowAndShowingStartsItAgain) {
  PictureBox box;
  make_show(box);
  box.set_slideshow();
  wait(250);
  box.set_visible(0);
  EXPECT_TRUE(box.is_slideshow_running());
  EXPECT_EQ(box.slideshow_timer(), 0u);
  EXPECT_EQ(box.fade_timer(), 0u);
  const std::int32_t alpha = box.fade_alpha();
  wait(5000);
  EXPECT_EQ(box.fade_alpha(), alpha);
  box.set_visible(1);
  EXPECT_NE(box.slideshow_timer(), 0u);
  EXPECT_NE(box.fade_timer(), 0u);
  wait(100);
  EXPECT_EQ(box.fade_alpha(), alpha + SLIDE_FADE_ALPHA_STEP);  // the fade goes on where it stopped
}

TEST_F(SlideshowTest, AnEndedFadeCannotStopAnotherControlsTimer) {
  PictureBox first, second;
  make_show(first);
  make_show(second, 200);
  first.set_slideshow();
  wait(1350);  // the first box's fade is over and its timer killed
  EXPECT_EQ(first.fade_timer(), 0u);
  second.set_slideshow();
  first.end_slideshow();
  first.clear_slides();
  wait(300);
  EXPECT_EQ(second.fade_alpha(), 3 * SLIDE_FADE_ALPHA_STEP);
  wait(1000);
  EXPECT_EQ(layer_pixel(second, 30, 20), RED);
}

TEST_F(SlideshowTest, ACaptureDuringAFadeAnswersWithTheFrameAndLeavesTheLayer) {
  PictureBox box;
  make_show(box);
  box.set_slideshow();
  wait(100);
  const std::uint32_t before = layer_pixel(box, 30, 20);
  box.set_background_image(Bytes{CAPTURE_REQUEST_MARKER});
  box.draw_transition();
  EXPECT_FALSE(box.capture_pending());
  const DecodedImage frame(box.captured_image());
  ASSERT_EQ(frame.width, 60);
  ASSERT_EQ(frame.height, 40);
  EXPECT_EQ(layer_pixel(box, 30, 20), before);
}

}  // namespace
}  // namespace toolkit::testing
