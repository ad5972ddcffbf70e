// Labels on a real window: where their text lands for each alignment, one line against wrapped
// lines, the background and its alpha, and a capture of their own drawing.
#include "toolkit/controls/label.h"

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/decoded_image.h"

namespace toolkit::testing {
namespace {

constexpr std::int32_t WHITE_REF = 0xFFFFFF;

class LabelTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(400, 300); }

  // A label of w x h at (20, 20) with an opaque white background.
  std::int32_t make(Label& label, const std::string& caption, int w, int h, Label::CreateOptions o = {}) {
    o.place.left = 20;
    o.place.top = 20;
    o.place.width = w;
    o.place.height = h;
    o.caption = caption;
    // A back colour of -1 counts as not given and gets opaque white. A test that sets its own
    // colour must set the alpha with it, as nothing is filled in then.
    if (o.back_colour == -1) {
      o.back_colour = WHITE_REF;
      o.background_alpha = 255;
    }
    return label.create(m_hwnd, o);
  }
};

TEST_F(LabelTest, AlignmentsPlaceTheTextInTheirCornerOrCentre) {
  struct Case {
    std::int32_t horizontal, vertical;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  constexpr int W = 240;
  constexpr int H = 90;
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "horizontal " << k.horizontal << ", vertical " << k.vertical);
    Label label;
    ASSERT_GT(
        make(label, "Velmora", W, H, {.vertical_align = k.vertical, .layout = {.horizontal_align = k.horizontal}}), 0);
    const win::RECT box = ink(label);
    // More than 20 columns of ink show that text was drawn. Less than half the label's width keeps
    // the cases apart: ink under 120 wide cannot start before 10 and also end after 230.
    ASSERT_GT(box.right - box.left, 20);
    ASSERT_LT(box.right - box.left, W / 2);
    const int centre_x = (box.left + box.right) / 2;
    const int centre_y = (box.top + box.bottom) / 2;
    switch (k.horizontal) {
      case LABEL_ALIGN_NEAR: EXPECT_LT(box.left, 10); break;
      case LABEL_ALIGN_CENTRE: EXPECT_NEAR(centre_x, W / 2, 4); break;
      default: EXPECT_GT(box.right, W - 10); break;
    }
    switch (k.vertical) {
      case LABEL_ALIGN_NEAR: EXPECT_LT(box.top, 12); break;
      case LABEL_ALIGN_CENTRE: EXPECT_NEAR(centre_y, H / 2, 5); break;
      default: EXPECT_GT(box.bottom, H - 12); break;
    }
    label.destroy();
  }
}

TEST_F(LabelTest, OneLineEndsInAnEllipsisWhereWrappedLinesGoOn) {
  const std::string caption = "A caption far too long for the label to hold on one line";
  Label single, wrapped;
  make(single, caption, 150, 80);
  make(wrapped, caption, 150, 80, {.layout = {.multi_line = true}});
  // The first label covers columns 20 to 169 of the window, so at 200 the second one lies clear of
  // it.
  wrapped.set_left(200);
  const win::RECT one = ink(single);
  const win::RECT many = ink(wrapped);
  // One line reaching the right edge; the wrapped text takes several lines.
  EXPECT_LT(one.bottom - one.top, 22);
  EXPECT_GT(one.right, 150 - 16);
  EXPECT_GT(many.bottom - many.top, 2 * (one.bottom - one.top));
  // The last few inked columns of the single line are the ellipsis: dots, no letter.
  int dots_top = 80;
  int dots_bottom = 0;
  for (int x = one.right - 6; x < one.right; ++x) {
    for (int y = one.top; y < one.bottom; ++y) {
      if (!is_dark(layer_pixel(single, x, y))) continue;
      dots_top = std::min(dots_top, y);
      // The + 1 makes the bottom exclusive, as in a RECT, so the difference is the number of rows.
      // A letter would be taller than the 3 rows allowed.
      dots_bottom = std::max(dots_bottom, y + 1);
    }
  }
  EXPECT_GT(dots_bottom, dots_top);
  EXPECT_LE(dots_bottom - dots_top, 3);
}

TEST_F(LabelTest, OneLineJoinsTheWordsAroundALineBreak) {
  Label single, wrapped, joined;
  make(single, "One\r\nTwo", 200, 80);
  make(wrapped, "One\r\nTwo", 200, 80, {.layout = {.multi_line = true}});
  make(joined, "OneTwo", 200, 80);
  // Each label is 80 tall, so tops of 20, 110 and 200 keep the three apart within the window's 300
  // rows.
  wrapped.set_top(110);
  joined.set_top(200);
  const win::RECT one = ink(single);
  const win::RECT two = ink(wrapped);
  // The line break goes without leaving a space, so the ink matches that of "OneTwo". The
  // rectangles can be equal although the labels stand at different heights, because ink is
  // measured from the label's own corner.
  EXPECT_EQ(one, ink(joined));
  EXPECT_GT(two.bottom - two.top, 3 * (one.bottom - one.top) / 2);
  EXPECT_LT(two.right - two.left, one.right - one.left);
}

TEST_F(LabelTest, TheBackgroundNeedsAnAlphaAndTheTextIsNeverQuiteOpaque) {
  Label none, faint, opaque;
  make(none, "", 60, 30, {.back_colour = 0x0000FF, .background_alpha = 0});
  make(faint, "", 60, 30, {.back_colour = 0x0000FF, .background_alpha = 128});
  make(opaque, "", 60, 30, {.back_colour = 0x0000FF, .background_alpha = 255});
  EXPECT_EQ(layer_pixel(none, 30, 15), 0u);
  // The colour 0x0000FF is red, with red in the lowest byte, while layer pixels are ARGB with
  // colour multiplied by alpha: 255 * 128 / 255 = 128, so alpha and red are both 0x80.
  EXPECT_EQ(layer_pixel(faint, 30, 15), 0x80800000u);
  EXPECT_EQ(layer_pixel(opaque, 30, 15), 0xFFFF0000u);

  // Without a background the text's darkest pixels keep the brush's alpha of 254.
  Label text;
  // Created directly, because make would add an opaque white background and every alpha would then
  // be 255.
  text.create(m_hwnd, {.place = {.left = 20, .top = 100, .width = 200, .height = 60}, .caption = "IIII HHHH"});
  text.set_font({.colour = 0x000000, .size = 40, .style = 1});
  text.redraw();
  std::uint32_t strongest = 0;
  for (int y = 0; y < 60; ++y) {
    // Smoothed edges have lower alphas, so the highest alpha in the layer stands for the pixels
    // the text covers fully.
    for (int x = 0; x < 200; ++x) strongest = std::max(strongest, layer_pixel(text, x, y) >> 24);
  }
  EXPECT_GE(strongest, 250u);
  EXPECT_LT(strongest, 255u);
}

TEST_F(LabelTest, AGlowingFontHaloesTheTextInItsGlowColour) {
  Label plain, glowing;
  plain.create(m_hwnd, {.place = {.left = 20, .top = 20, .width = 200, .height = 40}, .caption = "Velmora"});
  glowing.create(m_hwnd, {.place = {.left = 20, .top = 80, .width = 200, .height = 40}, .caption = "Velmora"});
  plain.set_font({.colour = 0x000000, .size = 20});
  glowing.set_font({.colour = 0x000000, .size = 20, .glow = true, .glow_colour = 0x0000FF, .glow_radius = 4});
  plain.redraw();
  glowing.redraw();
  // Red must exceed twice the blue by more than 16, which black text never does at any alpha. A
  // pure red halo pixel at alpha 0x40 has red 64 and blue 0 and passes; pixels at alpha 0x20 or
  // below are too faint to count.
  const auto reddish = [](std::uint32_t p) { return (p >> 24) > 0x20 && ((p >> 16) & 0xFF) > 2 * (p & 0xFF) + 0x10; };
  int plain_red = 0;
  int glow_red = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      plain_red += reddish(layer_pixel(plain, x, y)) ? 1 : 0;
      glow_red += reddish(layer_pixel(glowing, x, y)) ? 1 : 0;
    }
  }
  EXPECT_EQ(plain_red, 0);
  EXPECT_GT(glow_red, 50);
  // The text itself is still drawn in its colour, inside the halo.
  const win::RECT text = ink(glowing);
  EXPECT_GT(text.right - text.left, 30);
}

TEST_F(LabelTest, AlignmentSettersIgnoreValuesOutOfRange) {
  Label label;
  make(label, "Velmora", 200, 40);
  const win::RECT left = ink(label);
  // These are the values next to the valid range of 0 to 2. The setters answer the alignment in
  // force, here still the defaults: near horizontally, centre vertically.
  for (const std::int32_t bad : {3, -1}) {
    EXPECT_EQ(label.set_horizontal_alignment(bad), LABEL_ALIGN_NEAR);
    EXPECT_EQ(label.set_vertical_alignment(bad), LABEL_ALIGN_CENTRE);
  }
  EXPECT_EQ(ink(label), left);
  EXPECT_EQ(label.set_horizontal_alignment(LABEL_ALIGN_FAR), LABEL_ALIGN_FAR);
  EXPECT_GT(ink(label).left, left.left + 50);
  // The hover, normal and pressed reasons leave the layer alone.
  const win::HDC layer = label.offscreen_dc();
  for (const std::int32_t reason : {PAINT_HOVER, PAINT_NORMAL, PAINT_PRESSED}) label.paint(reason);
  EXPECT_EQ(label.offscreen_dc(), layer);
}

TEST_F(LabelTest, ACaptureIsTheLabelsOwnDrawingAndLeavesTheWindowAlone) {
  Label label;
  make(label, "Velmora", 120, 40, {.back_colour = 0x0000FF, .background_alpha = 255});
  label.set_back_colour(0x00FF00, false);
  // Read after the colour change and before the capture. The point is inside the label, so a
  // capture that also drew the new green to the window would show up here.
  const std::uint32_t before = screen_pixel(25, 25);
  const Bytes png = label.capture_image(std::nullopt, std::nullopt, std::nullopt, true);
  // A PNG file begins with a signature of 8 bytes whose second byte is 'P'.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const DecodedImage image(png);
  EXPECT_EQ(image.width, 120);
  EXPECT_EQ(image.height, 40);
  gdip::ARGB corner = 0;
  gdip::GdipBitmapGetPixel(static_cast<gdip::GpBitmap*>(image.handle()), 2, 2, &corner);
  EXPECT_EQ(corner, 0xFF00FF00u);
  EXPECT_EQ(screen_pixel(25, 25), before);
  EXPECT_EQ(label.background_image(), Bytes{0x00});
}

TEST_F(LabelTest, DestructionForgetsTheLayoutButTheVerticalAlignment) {
  Label label;
  make(label, "Velmora", 120, 40,
       {.vertical_align = LABEL_ALIGN_FAR,
        .layout = {.horizontal_align = LABEL_ALIGN_FAR, .multi_line = true, .ellipsis = true}});
  label.fire_destroy();
  EXPECT_EQ(label.horizontal_alignment(), LABEL_ALIGN_NEAR);
  EXPECT_EQ(label.vertical_alignment(), LABEL_ALIGN_FAR);
  EXPECT_FALSE(label.multi_line());
  EXPECT_FALSE(label.ellipsis());
  // The same object can be created again after its destruction.
  EXPECT_EQ(label.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 50, .height = 20}}), 1);
}

TEST_F(LabelTest, ASkinShowsTheHoverStateUnderTheMouseAndTheDisabledOneAboveAll) {
  // Declared before the label, so it is destroyed after the label that was given its address.
  SkinState skin;
  ASSERT_NE(skin.set_image_bytes(solid_png(8, 8, 0xFFFF0000), solid_png(8, 8, 0xFF00FF00), solid_png(8, 8, 0xFF0000FF),
                                 solid_png(8, 8, 0xFF808080)),
            0);
  Label label;
  label.create(m_hwnd, {.place = {.left = 20, .top = 20, .width = 60, .height = 30}, .skin = &skin});
  EXPECT_EQ(layer_pixel(label, 30, 15), 0xFFFF0000u);
  // Window point (50, 35) is the label's own pixel (30, 15), the one read from the layer.
  mouse_to(50, 35);
  ASSERT_TRUE(label.is_hot());
  label.redraw();
  EXPECT_EQ(layer_pixel(label, 30, 15), 0xFF00FF00u);
  // The mouse is still over the label, so grey here shows that the disabled image wins over the
  // hover one.
  label.set_disabled(1);
  label.redraw();
  EXPECT_EQ(layer_pixel(label, 30, 15), 0xFF808080u);
  EXPECT_EQ(screen_pixel(50, 35), 0xFF808080u);
}

}  // namespace
}  // namespace toolkit::testing
