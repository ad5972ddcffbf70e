// Slider painting read back at chosen pixels of the control's layer: the filled part up to the
// thumb's centre, the disc growing while hot, the seek mark and the panel in colour mode; the fill,
// track and thumb images, their hover images and the track image's stretch band in image mode.
#include "toolkit/controls/slider.h"

#include "tests/toolkit/controls/controls_fixture.h"

namespace toolkit::testing {
namespace {

// Premultiplied channels of a layer pixel.
int alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }
int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

// The default fill colour (0xDDCA22: much blue, little red) shows where blue leads red by far.
bool is_filled(std::uint32_t p) { return blue(p) - red(p) > 0x60; }
// Near an opaque straight colour (0xAARRGGBB).
bool is_colour(std::uint32_t p, std::uint32_t argb) {
  const auto near = [](int a, int b) { return std::abs(a - b) < 0x18; };
  return near(alpha(p), alpha(argb)) && near(red(p), red(argb)) && near(green(p), green(argb)) &&
         near(blue(p), blue(argb));
}

constexpr std::uint32_t RED_ARGB = 0xFFFF0000;
constexpr std::uint32_t GREEN_ARGB = 0xFF00FF00;
constexpr std::uint32_t BLUE_ARGB = 0xFF0000FF;
constexpr std::uint32_t YELLOW_ARGB = 0xFFFFFF00;
constexpr std::uint32_t CYAN_ARGB = 0xFF00FFFF;

// A PNG of w x h whose first and last `end` columns are one colour and the others another.
Bytes ends_png(int w, int h, int end, std::uint32_t end_argb, std::uint32_t middle_argb) {
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      gdip::GdipBitmapSetPixel(bitmap, x, y, x < end || x >= w - end ? end_argb : middle_argb);
    }
  }
  Bytes png = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  return png;
}

class SliderPaintTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200, 0x00FFFFFF); }

  // A slider of the range 0..10, 120 x 16 with its margins (track 4..116, band 6..10 in colour
  // mode; track 0..120 and images from 15 to 105 in image mode), or standing 16 x 120.
  void make(TrackBar& slider, TrackBar::CreateOptions o = {}) {
    o.place = o.settings.vertical ? Placement{.left = 40, .top = 50, .width = 16, .height = 90}
                                  : Placement{.left = 50, .top = 40, .width = 90, .height = 16};
    o.settings.minimum = 0;
    ASSERT_GT(slider.create(m_hwnd, o), 0);
  }
  // A layer pixel given along and across the slider's axis.
  static std::uint32_t pixel(TrackBar& slider, int along, int across) {
    return slider.vertical() ? layer_pixel(slider, across, along) : layer_pixel(slider, along, across);
  }
  // The rows (or columns, standing) of opaque pixels in a line across the axis at `along`.
  static int opaque_run(TrackBar& slider, int along) {
    int run = 0;
    for (int across = 0; across < 16; ++across) run += alpha(pixel(slider, along, across)) > 0x80 ? 1 : 0;
    return run;
  }
  void hover(TrackBar& slider) {
    const win::RECT b = slider.get_bounds();
    mouse_to(b.left + 2, b.top + 2);
  }
};

TEST_F(SliderPaintTest, TheFilledPartReachesTheThumbsCentreAndTheWholeTrackAtTheMaximum) {
  struct Case {
    bool vertical;
    std::int32_t position;
    int filled_at;
    int empty_at;
  };
  // The thumb at v starts at 4 + 10 v; the fill reaches its centre, 10 v + 5 pixels from the track
  // start, and the disc covers the thumb's middle ten pixels.
  const Case cases[] = {
      {false, 2, 15, 50}, {false, 5, 30, 90}, {false, 10, 100, -1},
      {true, 2, 15, 50},  {true, 5, 30, 90},  {true, 10, 100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vertical " << c.vertical << " position " << c.position);
    TrackBar slider;
    make(slider, {.position = c.position, .settings = {.vertical = c.vertical}});
    EXPECT_TRUE(is_filled(pixel(slider, c.filled_at, 8)));
    if (c.empty_at >= 0) {
      // Past the thumb the track shows: a light grey band.
      const std::uint32_t track = pixel(slider, c.empty_at, 8);
      EXPECT_FALSE(is_filled(track));
      EXPECT_GT(alpha(track), 0xC0);
      EXPECT_NEAR(red(track), blue(track), 4);
    }
    // Nothing outside the band but the disc.
    EXPECT_EQ(alpha(pixel(slider, 90, 1)), 0);
    EXPECT_EQ(alpha(pixel(slider, 2, 8)), 0);
    slider.fire_destroy();
  }
}

TEST_F(SliderPaintTest, TheDiscIsWhiteAndGrowsWhileThePointerIsOver) {
  TrackBar slider;
  make(slider, {.position = 5});
  // The disc sits over the thumb, 54 to 66, centred on the band's centre line.
  const int centre = 60;
  EXPECT_TRUE(is_colour(pixel(slider, centre, 8), 0xFFFFFFFF));
  const int normal = opaque_run(slider, centre);
  EXPECT_NEAR(normal, 10, 1);
  hover(slider);
  ASSERT_TRUE(slider.hot());
  EXPECT_EQ(opaque_run(slider, centre), normal + 2);
  mouse_to(200, 150);
  EXPECT_FALSE(slider.hot());
  EXPECT_EQ(opaque_run(slider, centre), normal);
  EXPECT_EQ(slider.thumb_rect().left, 54);
}

TEST_F(SliderPaintTest, TheSeekMarkAndThePanelShowOnlyWhenAskedFor) {
  // The mark starts 20 pixels into the track and is 5 of 10 units long: track x 25 to 78.
  const SliderColours red_mark{.mark = 0x0000FF};
  for (const bool seek : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "seek " << seek);
    TrackBar slider;
    make(slider, {.colours = red_mark, .settings = {.seek_mode = seek, .mark_start = 20, .mark_length = 5}});
    const std::uint32_t inside = pixel(slider, 50, 8);
    EXPECT_EQ(red(inside) - blue(inside) > 0x60, seek);
    EXPECT_FALSE(red(pixel(slider, 85, 8)) - blue(pixel(slider, 85, 8)) > 0x60);
    slider.fire_destroy();
  }
  for (const bool panel : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "panel " << panel);
    TrackBar slider;
    make(slider, {.settings = {.show_panel = panel}});
    // Light at the top, clear where the panel is not.
    const std::uint32_t top = pixel(slider, 90, 2);
    EXPECT_EQ(alpha(top) > 0x60, panel);
    if (panel) {
      EXPECT_GT(green(top), 0x60);
    }
    slider.fire_destroy();
  }
}

TEST_F(SliderPaintTest, ImagesShowTheFillBeforeTheThumbsCentreAndTheTrackAfterIt) {
  struct Case {
    bool vertical;
    std::int32_t position;
    bool hot;
    // Along the axis: where the fill, the thumb and the track show.
    int fill_at;
    int thumb_at;
    int track_at;
  };
  // With a 12-pixel thumb image the thumb at 5 starts at trunc(5 * 10.8) = 54, its centre at 60.
  const Case cases[] = {
      {false, 5, false, 30, 60, 90}, {true, 5, false, 30, 60, 90}, {false, 5, true, 30, 60, 90},
      {false, 10, false, 100, 114, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vertical " << c.vertical << " position " << c.position << " hot " << c.hot);
    TrackBar slider;
    make(slider, {.position = c.position, .settings = {.vertical = c.vertical}});
    // Track and fill images as long as the caller's rectangle, lying along the axis.
    const auto band = [&](std::uint32_t argb) { return c.vertical ? solid_png(4, 90, argb) : solid_png(90, 4, argb); };
    slider.set_images({.thumb = solid_png(12, 12, RED_ARGB),
                       .thumb_hover = solid_png(12, 12, YELLOW_ARGB),
                       .track = band(GREEN_ARGB),
                       .track_hover = band(CYAN_ARGB),
                       .fill = band(BLUE_ARGB)});
    ASSERT_EQ(slider.track_rect(), (win::RECT{0, 6, 120, 10}));
    if (c.hot) hover(slider);
    EXPECT_EQ(slider.hot(), c.hot);
    EXPECT_TRUE(is_colour(pixel(slider, c.fill_at, 8), BLUE_ARGB));
    EXPECT_TRUE(is_colour(pixel(slider, c.thumb_at, 8), c.hot ? YELLOW_ARGB : RED_ARGB));
    if (c.track_at >= 0) {
      EXPECT_TRUE(is_colour(pixel(slider, c.track_at, 8), c.hot ? CYAN_ARGB : GREEN_ARGB));
      // The images span the caller's rectangle, not the margins.
      EXPECT_EQ(alpha(pixel(slider, 110, 8)), 0);
    }
    EXPECT_EQ(alpha(pixel(slider, 10, 8)), 0);
    slider.fire_destroy();
    mouse_to(200, 150);
  }
}

TEST_F(SliderPaintTest, TrackImagesKeepTheirEndsAndTheirThickness) {
  // A 200-pixel fill image with red 5-pixel ends over the 90 pixels of the caller's rectangle,
  // 15 to 105: its ends keep their 5 pixels unless the whole image stretches (to 2.25 pixels).
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "stretch whole " << whole);
    TrackBar slider;
    make(slider, {.position = 10});
    slider.set_images({.thumb = solid_png(12, 12, RED_ARGB),
                       .track = solid_png(90, 10, GREEN_ARGB),
                       .fill = ends_png(200, 4, 5, RED_ARGB, BLUE_ARGB),
                       .stretch_whole = whole});
    EXPECT_TRUE(is_colour(pixel(slider, 15, 8), RED_ARGB));
    EXPECT_TRUE(is_colour(pixel(slider, 18, 8), whole ? BLUE_ARGB : RED_ARGB));
    EXPECT_TRUE(is_colour(pixel(slider, 60, 8), BLUE_ARGB));
    EXPECT_TRUE(is_colour(pixel(slider, 101, 8), whole ? BLUE_ARGB : RED_ARGB));
    EXPECT_TRUE(is_colour(pixel(slider, 104, 8), RED_ARGB));
    // A track image thicker than the band keeps its thickness, centred on the band: 3 to 13.
    slider.set_position(0);
    EXPECT_TRUE(is_colour(pixel(slider, 60, 3), GREEN_ARGB));
    EXPECT_TRUE(is_colour(pixel(slider, 60, 12), GREEN_ARGB));
    EXPECT_EQ(alpha(pixel(slider, 60, 2)), 0);
    EXPECT_EQ(alpha(pixel(slider, 60, 13)), 0);
    slider.fire_destroy();
  }
}

TEST_F(SliderPaintTest, EveryDrawingStepIsOfferedWithThePositionAndTheRange) {
  TrackBar slider;
  make(slider, {.position = 3});
  std::vector<CustomDrawArgs> offered;
  const support::Routine routine = support::make_routine([&] {
    offered.push_back(window_record_of(m_hwnd)->control(slider.get_index())->custom_draw_args);
    return 0;
  });
  slider.set_custom_draw(routine, true);
  slider.set_position(7);
  // The layers' operations carry the labels; the paint's closing call comes after they are cleared.
  ASSERT_GT(offered.size(), 2u);
  for (std::size_t i = 0; i + 1 < offered.size(); ++i) {
    EXPECT_EQ(offered[i], (CustomDrawArgs{7, 10, 0, 0, SLIDER_DRAW_ARG_NAMES})) << i;
  }
  EXPECT_EQ(offered.back(), CustomDrawArgs{});
  EXPECT_EQ(window_record_of(m_hwnd)->control(slider.get_index())->custom_draw_args, CustomDrawArgs{});
  slider.set_custom_draw({}, false);
}

}  // namespace
}  // namespace toolkit::testing
