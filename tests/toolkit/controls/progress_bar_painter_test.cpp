// The progress-bar painter: the filled width and the percentage, the text, the filled part of each
// outline at chosen pixels, and bars with nothing to divide by.
#include "toolkit/controls/progress_bar_painter.h"

#include <gtest/gtest.h>

#include "../graphics/graphics_test_support.h"
#include "toolkit/base/color.h"

namespace toolkit {
namespace {

using testing::BitmapCanvas;

constexpr gdip::ARGB CLEAR = 0;
constexpr std::int32_t RED = 0x0000FF;
constexpr std::int32_t BLUE = 0xFF0000;
constexpr std::int32_t GREY = 0x808080;

// A 200 x 20 bar at (10, 10), half full of opaque red, on a transparent 240 x 40 bitmap.
ProgressBarLook half_bar(std::int32_t shape) {
  ProgressBarLook bar;
  bar.x = 10;
  bar.y = 10;
  bar.width = 200;
  bar.height = 20;
  bar.maximum = 100;
  bar.position = 50;
  bar.fill_colour = RED;
  bar.shape = shape;
  return bar;
}

constexpr std::int32_t RECTANGLE = static_cast<std::int32_t>(ProgressShape::Rectangle);
constexpr std::int32_t CAPSULE = static_cast<std::int32_t>(ProgressShape::Capsule);
constexpr std::int32_t ROUNDED = static_cast<std::int32_t>(ProgressShape::Rounded);
constexpr std::int32_t ROUNDED_WITH_BACKGROUND = static_cast<std::int32_t>(ProgressShape::RoundedWithBackground);

std::vector<gdip::ARGB> pixels(BitmapCanvas& b, int w, int h) {
  std::vector<gdip::ARGB> all;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) all.push_back(b.pixel(x, y));
  return all;
}

TEST(ProgressBarPainter, FilledWidthAndPercentageRoundHalvesUpward) {
  struct Case {
    std::int32_t maximum, position, width, filled, percentage;
  };
  for (const Case& c : {Case{100, 50, 200, 100, 50}, Case{3, 1, 10, 3, 33}, Case{3, 2, 10, 7, 67},
                        Case{100, 150, 200, 300, 150}, Case{100, 0, 200, 0, 0}, Case{200, 1, 100, 1, 1},
                        Case{8, 1, 100, 13, 13}}) {
    EXPECT_EQ(progress_filled_width(c.maximum, c.position, c.width), c.filled) << c.maximum << " " << c.position;
    EXPECT_EQ(progress_percentage(c.maximum, c.position), c.percentage) << c.maximum << " " << c.position;
  }
}

TEST(ProgressBarPainter, NothingToDivideByFillsNothingAndReadsZero) {
  EXPECT_EQ(progress_filled_width(0, 50, 200), 0);
  EXPECT_EQ(progress_filled_width(100, 50, 0), 0);
  EXPECT_EQ(progress_percentage(0, 50), 0);
  EXPECT_EQ(progress_text("", progress_percentage(0, 50)), "0%");
}

TEST(ProgressBarPainter, TextFormatReplacesEveryDollar) {
  struct Case {
    const char* format;
    const char* text;
  };
  for (const Case& c : {Case{"", "50%"}, Case{"$%", "50%"}, Case{"done", "done"}, Case{"$ / $", "50 / 50"}})
    EXPECT_EQ(progress_text(c.format, 50), c.text) << c.format;
}

TEST(ProgressBarPainter, RectangleFillStartsBelowTheBorderOrAtTheTopWithout) {
  for (const bool no_border : {false, true}) {
    BitmapCanvas b(240, 40);
    ProgressBarLook bar = half_bar(RECTANGLE);
    bar.no_border = no_border;
    draw_progress_bar(b.canvas(), bar);
    const gdip::ARGB red = color_to_argb(RED, 255);
    EXPECT_PIXEL_NEAR(b.pixel(60, 20), red);
    EXPECT_PIXEL_NEAR(b.pixel(109, 20), red);  // the last filled column: 100 pixels from 10
    EXPECT_EQ(b.pixel(111, 20), CLEAR) << "no background behind a rectangle";
    EXPECT_PIXEL_NEAR(b.pixel(60, 11), red);
    if (no_border) {
      EXPECT_PIXEL_NEAR(b.pixel(60, 10), red);
      EXPECT_PIXEL_NEAR(b.pixel(60, 28), red);
    } else {
      EXPECT_EQ(b.pixel(60, 10), color_to_argb(0, 100)) << "the border's row";
      EXPECT_PIXEL_NEAR(b.pixel(60, 28), red);
      EXPECT_EQ(b.pixel(60, 29), color_to_argb(0, 100)) << "the border's row";
    }
  }
}

TEST(ProgressBarPainter, OnlyTheRoundedShapeZeroAndTheCapsuleHaveABackground) {
  struct Case {
    std::int32_t shape;
    bool background;
  };
  for (const Case& c : {Case{ROUNDED_WITH_BACKGROUND, true}, Case{CAPSULE, true}, Case{RECTANGLE, false},
                        Case{ROUNDED, false}, Case{7, false}}) {
    BitmapCanvas b(240, 40);
    ProgressBarLook bar = half_bar(c.shape);
    bar.background_colour = GREY;
    bar.background_alpha = 255;
    bar.solid_style = PROGRESS_SOLID_STYLE;  // opaque from top to bottom
    draw_progress_bar(b.canvas(), bar);
    if (c.background)
      EXPECT_PIXEL_NEAR(b.pixel(160, 20), color_to_argb(GREY, 255)) << c.shape;
    else
      EXPECT_EQ(b.pixel(160, 20), CLEAR) << c.shape;
    EXPECT_NE(b.pixel(60, 20), CLEAR) << c.shape;
  }
}

TEST(ProgressBarPainter, APositionAboveTheMaximumIsCutAtTheOutline) {
  BitmapCanvas b(240, 40);
  ProgressBarLook bar = half_bar(RECTANGLE);
  bar.position = 150;
  draw_progress_bar(b.canvas(), bar);
  EXPECT_PIXEL_NEAR(b.pixel(200, 20), color_to_argb(RED, 255));
  EXPECT_EQ(b.pixel(212, 20), CLEAR);
  EXPECT_EQ(b.pixel(230, 20), CLEAR);
}

TEST(ProgressBarPainter, AZeroMaximumDrawsTheEmptyBar) {
  for (const std::int32_t shape : {ROUNDED_WITH_BACKGROUND, RECTANGLE, CAPSULE, ROUNDED}) {
    ProgressBarLook empty = half_bar(shape);
    empty.background_colour = GREY;
    empty.position = 0;
    ProgressBarLook no_maximum = half_bar(shape);
    no_maximum.background_colour = GREY;
    no_maximum.maximum = 0;
    BitmapCanvas a(240, 40);
    BitmapCanvas b(240, 40);
    draw_progress_bar(a.canvas(), empty);
    draw_progress_bar(b.canvas(), no_maximum);
    EXPECT_EQ(pixels(a, 240, 40), pixels(b, 240, 40)) << shape;
  }
}

TEST(ProgressBarPainter, AZeroWidthDrawsNoFill) {
  BitmapCanvas b(240, 40);
  ProgressBarLook bar = half_bar(RECTANGLE);
  bar.width = 0;
  bar.no_border = true;
  draw_progress_bar(b.canvas(), bar);
  for (const gdip::ARGB p : pixels(b, 240, 40)) EXPECT_NE(p, color_to_argb(RED, 255));
}

TEST(ProgressBarPainter, EachCapsuleUsesItsOwnFillColour) {
  // The blue bar drawn alone and right after a red one comes out the same.
  ProgressBarLook red = half_bar(CAPSULE);
  red.y = 0;
  ProgressBarLook blue = half_bar(CAPSULE);
  blue.fill_colour = BLUE;
  blue.y = 20;
  BitmapCanvas alone(240, 40);
  draw_progress_bar(alone.canvas(), blue);
  BitmapCanvas after(240, 40);
  draw_progress_bar(after.canvas(), red);
  draw_progress_bar(after.canvas(), blue);
  for (int x = 20; x < 100; x += 10) {
    EXPECT_EQ(after.pixel(x, 30), alone.pixel(x, 30)) << x;
    const gdip::ARGB p = after.pixel(x, 30);
    EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF) << std::hex << p << " should be blue, not red";
  }
}

TEST(ProgressBarPainter, TheCallersClipIsGoneAfterTheCall) {
  BitmapCanvas b(240, 40);
  gdip::GdipSetClipRectI(b.canvas().graphics(), 0, 0, 5, 5, gdip::CombineModeReplace);
  ProgressBarLook bar = half_bar(RECTANGLE);
  bar.show_text = true;
  draw_progress_bar(b.canvas(), bar);
  gdip::GpSolidFill* fill = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(BLUE, 255), &fill);
  gdip::GdipFillRectangleI(b.canvas().graphics(), fill, 0, 0, 240, 40);
  gdip::GdipDeleteBrush(fill);
  EXPECT_PIXEL_NEAR(b.pixel(230, 35), color_to_argb(BLUE, 255));
}

TEST(ProgressBarPainter, TheTextIsDrawnInsideTheBarPlainOrGlowing) {
  for (const bool glow : {false, true}) {
    BitmapCanvas plain(240, 40);
    BitmapCanvas text(240, 40);
    ProgressBarLook bar = half_bar(RECTANGLE);
    bar.text_colour = BLUE;
    bar.font_face = "宋体";
    bar.glow = glow;
    draw_progress_bar(plain.canvas(), bar);
    bar.show_text = true;
    draw_progress_bar(text.canvas(), bar);
    bool changed = false;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 240; ++x)
        if (plain.pixel(x, y) != text.pixel(x, y)) {
          changed = true;
          EXPECT_TRUE(x >= 90 && x <= 130 && y >= 10 && y <= 30) << x << "," << y << " glow " << glow;
        }
    EXPECT_TRUE(changed) << "glow " << glow;
  }
}

}  // namespace
}  // namespace toolkit
