#include <gtest/gtest.h>

#include "platform/win/user.h"
#include "tests/toolkit/core/test_objects.h"
#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/graphics/skin_helpers.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {
namespace {

using testing::BitmapCanvas;
using testing::make_image;
using testing::ManagedWindow;

constexpr gdip::ARGB NORMAL = 0xFFFF0000, HOVER = 0xFF00FF00, PRESSED = 0xFF0000FF, DISABLED = 0xFF808080;

Bytes solid(gdip::ARGB colour, int w = 8, int h = 8) {
  return make_image(w, h, [=](int, int) { return colour; });
}

TEST(SkinStateColours, ARefusedSetUpChangesNothing) {
  SkinState s;
  s.set_radius_width(4, 6);
  s.clear();
  const SkinState before = s;
  EXPECT_EQ(s.set_colours(0, HOVER), 0);
  EXPECT_FALSE(s.is_ready());
  EXPECT_EQ(s.colour_mode(), before.colour_mode());
  EXPECT_EQ(s.record(0), before.record(0));
}

TEST(SkinStateColours, ZeroColoursStandForTheNormalOneAndValuesAreKeptInRange) {
  struct Case {
    std::optional<std::int32_t> border;
    std::optional<float> radius;
    std::int32_t stored_border, stored_radius;
  };
  const Case cases[] = {{0, 2.9f, 1, 2}, {-3, -0.5f, 1, 0}, {std::nullopt, std::nullopt, 1, 0}, {4, 150.0f, 4, 150}};
  for (const Case& k : cases) {
    SkinState s;
    EXPECT_EQ(s.set_colours(NORMAL, 0, std::nullopt, 0, 2, k.border, k.radius, 42), 1);
    EXPECT_TRUE(s.is_ready());
    EXPECT_TRUE(s.colour_mode());
    EXPECT_FALSE(s.buffer_mode());
    EXPECT_EQ(s.state_window(), 42u);
    const auto n = static_cast<std::int32_t>(NORMAL);
    EXPECT_EQ(s.record(0).band_rect, (Int4Record{n, n, n, n}));
    EXPECT_EQ(s.record(0).target_window, 2);
    EXPECT_EQ(s.border_width(), k.stored_border);
    EXPECT_EQ(s.corner_radius(), k.stored_radius);
  }
}

TEST(SkinStateColours, RoundRectPathCornersAndThePlainRectangle) {
  struct Case {
    std::int32_t corner;
    gdip::INT points;
  };
  for (const Case& k : {Case{0, 4}, Case{-1, 4}}) {
    gdip::GpPath* path = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
    EXPECT_EQ(add_round_rect_path(path, 10, 10, 100, 50, k.corner), gdip::Ok);
    gdip::INT count = 0;
    gdip::GdipGetPointCount(path, &count);
    EXPECT_EQ(count, k.points) << k.corner;
    gdip::GdipDeletePath(path);
  }
  gdip::GpPath* path = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
  EXPECT_EQ(add_round_rect_path(path, 10, 10, 100, 50, 20), gdip::Ok);
  gdip::GpRectF bounds;
  gdip::GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr);
  EXPECT_NEAR(bounds.X, 10, 0.01);
  EXPECT_NEAR(bounds.Y, 10, 0.01);
  EXPECT_NEAR(bounds.Width, 100, 0.01);
  EXPECT_NEAR(bounds.Height, 50, 0.01);
  gdip::INT count = 0;
  gdip::GdipGetPointCount(path, &count);
  std::vector<gdip::GpPointF> points(static_cast<std::size_t>(count));
  gdip::GdipGetPathPoints(path, points.data(), count);
  // The closing top line runs from (30, 10) to (100, 10).
  ASSERT_GE(count, 2);
  EXPECT_NEAR(points[static_cast<std::size_t>(count - 2)].X, 30, 0.01);
  EXPECT_NEAR(points[static_cast<std::size_t>(count - 1)].X, 100, 0.01);
  EXPECT_NEAR(points[static_cast<std::size_t>(count - 1)].Y, 10, 0.01);
  gdip::GdipDeletePath(path);
}

TEST(SkinStateColours, TheOutlineIsStrokedOnTheBoundsLessOneAndTheInsideStays) {
  SkinState s;
  s.set_colours(NORMAL, HOVER, PRESSED, DISABLED, std::nullopt, 1, 0.0f);
  s.set_bounds(2, 2, 20, 12);
  BitmapCanvas target(30, 20);
  s.paint_pressed(target.canvas());
  EXPECT_PIXEL_NEAR(target.pixel(2, 8), PRESSED);
  EXPECT_PIXEL_NEAR(target.pixel(21, 8), PRESSED);
  EXPECT_PIXEL_NEAR(target.pixel(10, 13), PRESSED);
  EXPECT_PIXEL_NEAR(target.pixel(10, 8), 0);
  EXPECT_PIXEL_NEAR(target.pixel(22, 8), 0);
  EXPECT_PIXEL_NEAR(target.pixel(10, 14), 0);
}

// The state painted for each value of the window property, in colour mode and image-buffer mode.
TEST(SkinStateOverride, TheWindowPropertyChoosesTheStatePainted) {
  ManagedWindow window;
  struct Case {
    const char* name;
    std::optional<std::int32_t> property;
    bool window_given;
    std::int32_t state;
    gdip::ARGB expected;
  };
  const Case cases[] = {
      {"disabled look over hover", SKIN_LOOK_DISABLED, true, SKIN_STATE_HOVER, DISABLED},
      {"hover look over pressed", SKIN_LOOK_HOVER, true, SKIN_STATE_PRESSED, HOVER},
      {"normal look over disabled", SKIN_LOOK_NORMAL, true, SKIN_STATE_DISABLED, NORMAL},
      {"another value keeps the state", 113, true, SKIN_STATE_HOVER, HOVER},
      {"no property keeps the state", std::nullopt, true, SKIN_STATE_PRESSED, PRESSED},
      {"no state window: the property is not read", SKIN_LOOK_DISABLED, false, SKIN_STATE_HOVER, HOVER},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    win::RemovePropA(window.hwnd(), PROP_SKIN_LOOK);
    if (k.property) win::SetPropA(window.hwnd(), PROP_SKIN_LOOK, static_cast<win::HANDLE>(*k.property));
    const std::optional<win::HWND> state_window =
        k.window_given ? std::optional<win::HWND>(window.hwnd()) : std::nullopt;

    SkinState colours;
    colours.set_colours(NORMAL, HOVER, PRESSED, DISABLED, std::nullopt, 2, 0.0f, state_window);
    colours.set_bounds(0, 0, 10, 10);
    BitmapCanvas outline(10, 10);
    colours.paint(outline.canvas(), colours.record(k.state), k.state);
    EXPECT_PIXEL_NEAR(outline.pixel(0, 5), k.expected);

    SkinState images;
    images.set_image_bytes(solid(NORMAL), solid(HOVER), solid(PRESSED), solid(DISABLED), std::nullopt, std::nullopt,
                           {}, state_window);
    images.set_bounds(0, 0, 10, 10);
    BitmapCanvas filled(10, 10);
    images.paint(filled.canvas(), images.record(k.state), k.state);
    EXPECT_PIXEL_NEAR(filled.pixel(5, 5), k.expected);
  }
}

TEST(SkinStateImages, OneNormalImagePaintsEveryStateAndMarginsChooseNineSlicing) {
  SkinState s;
  EXPECT_EQ(s.set_image_bytes({}), 0);
  EXPECT_FALSE(s.is_ready());
  ASSERT_EQ(s.set_image_bytes(solid(NORMAL), {}, {}, {}, 0, 3.7f), 1);
  EXPECT_EQ(s.border_width(), 1);
  EXPECT_EQ(s.corner_radius(), 3);
  EXPECT_FALSE(s.colour_mode());
  EXPECT_TRUE(s.buffer_mode());
  s.set_bounds(30, 30, 6, 6);
  for (int state = 0; state < 4; ++state) {
    BitmapCanvas target(10, 10);
    s.paint(target.canvas(), s.record(state), state);
    // Image-buffer painting starts at the canvas origin whatever the bounds say.
    EXPECT_PIXEL_NEAR(target.pixel(5, 5), NORMAL) << state;
    EXPECT_PIXEL_NEAR(target.pixel(7, 7), 0) << state;
  }

  // Left half red, right half blue, drawn twice as wide: left and top margins alone scale the
  // whole image; a right margin nine-slices with a fixed right column.
  const Bytes halves = make_image(16, 16, [](int x, int) { return x < 8 ? NORMAL : PRESSED; });
  struct Case {
    Int4Record margins;
    gdip::ARGB at_20;
  };
  for (const Case& k : {Case{{8, 8, 0, 0}, PRESSED}, Case{{0, 0, 8, 0}, NORMAL}}) {
    SkinState m;
    m.set_image_bytes(halves, {}, {}, {}, std::nullopt, std::nullopt, k.margins);
    m.set_bounds(0, 0, 32, 16);
    BitmapCanvas target(32, 16);
    m.paint_normal(target.canvas());
    EXPECT_PIXEL_NEAR(target.pixel(20, 8), k.at_20);
    EXPECT_PIXEL_NEAR(target.pixel(28, 8), PRESSED);
  }
}

TEST(SkinStateRecords, LoadImagesDefaultsAndCopiesTheNormalRecord) {
  SkinState s;
  const Bytes normal = make_image(10, 6, [](int, int) { return NORMAL; });
  ASSERT_EQ(s.load_images(normal, {}, solid(PRESSED, 4, 4)), 1);
  EXPECT_TRUE(s.is_ready());
  EXPECT_EQ(s.corner_radius(), 10);
  EXPECT_EQ(s.border_width(), 3);
  EXPECT_EQ(s.hover_image_size(), (win::SIZE{10, 6}));
  EXPECT_EQ(s.pressed_image_size(), (win::SIZE{4, 4}));
  EXPECT_EQ(s.record(1), s.record(0));
  s.record(1).image.clear();
  EXPECT_FALSE(s.record(0).image.empty());

  SkinState refused;
  refused.set_radius_width(5, 5);
  EXPECT_EQ(refused.load_images({}, {}, {}, {}, 4, 4, 1, {1, 2, 3, 4}, {0, 0, 9, 9}, 77, 3), 0);
  EXPECT_FALSE(refused.is_ready());
  EXPECT_EQ(refused.corner_radius(), 0);
  for (int state = 0; state < 4; ++state) {
    const SkinStateRecord& r = refused.record(state);
    EXPECT_TRUE(r.image.empty());
    EXPECT_EQ(r.corner_mode, 1);
    EXPECT_EQ(r.band_rect, (Int4Record{1, 2, 3, 4}));
    EXPECT_EQ(r.target_rect, (RectF{0, 0, 9, 9}));
    EXPECT_EQ(r.target_window, 77);
    EXPECT_EQ(r.target_control, 3);
  }
}

TEST(SkinStateRecords, UpdateImagesChangesOnlyWhatIsGiven) {
  SkinState s;
  s.load_images(solid(NORMAL, 10, 6), {}, {}, {}, 8, 2, 0, {1, 1, 4, 4}, {0, 0, 30, 30});
  const SkinStateRecord normal_before = s.record(0);
  s.update_images(0, 0, {}, solid(HOVER, 5, 5), {}, {}, std::nullopt, 0, 0, {9, 9, 0, 9}, {0, 0, 5e-8f, 12});
  EXPECT_EQ(s.border_width(), 2);
  EXPECT_EQ(s.corner_radius(), 8);
  EXPECT_EQ(s.record(0), normal_before);
  EXPECT_EQ(s.hover_image_size(), (win::SIZE{5, 5}));
  EXPECT_EQ(s.normal_image_size(), (win::SIZE{10, 6}));
  EXPECT_EQ(s.record(1).band_rect, (Int4Record{1, 1, 4, 4}));
  EXPECT_EQ(s.record(1).target_rect, (RectF{0, 0, 30, 30}));

  s.update_images(5, 12, {}, {}, {}, {}, 1, 99, 2, {2, 2, 6, 6}, {0, 0, 40, 20});
  SkinStateSettings got;
  s.get_settings(got);
  EXPECT_EQ(got.border_width, 5);
  EXPECT_EQ(got.radius, 12);
  EXPECT_EQ(got.corner_mode, 1);
  EXPECT_EQ(got.target_window, 99);
  EXPECT_EQ(got.target_control, 2);
  EXPECT_EQ(got.band_rect, (Int4Record{2, 2, 6, 6}));
  EXPECT_EQ(got.target_rect, (RectF{0, 0, 40, 20}));
  EXPECT_EQ(got.images[1], s.record(1).image);
}

TEST(SkinStateRecords, CornerModeFitsTheImageToTheTargetWindow) {
  ManagedWindow window;  // 200 x 100
  const auto plain = [](int x, int y) {
    return 0xFF000000u | static_cast<gdip::ARGB>(x * 20) << 16 | static_cast<gdip::ARGB>(y * 20) << 8;
  };
  SkinState s;
  ASSERT_EQ(s.load_images(make_image(12, 12, plain), {}, {}, {}, std::nullopt, 3, 1, {}, {}, 
                          static_cast<std::int32_t>(window.hwnd())),
            1);
  BitmapCanvas target(200, 100);
  s.paint_normal(target.canvas());
  EXPECT_EQ(s.record(0).target_rect, (RectF{0, 0, 200, 100}));
  EXPECT_PIXEL_NEAR(target.pixel(0, 0), plain(0, 0));
  EXPECT_PIXEL_NEAR(target.pixel(199, 99), plain(11, 11));
  EXPECT_PIXEL_NEAR(target.pixel(198, 0), plain(10, 0));
}

}  // namespace
}  // namespace toolkit
