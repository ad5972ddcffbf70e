/*
 * Draws single button faces into an 80 x 40 transparent bitmap and checks the look by reading
 * chosen pixels back. A test fills in a ButtonFace, hands it to the fixture's paint, which makes a
 * new bitmap and calls draw_button_face, and then compares alpha and red values or exact colours.
 * Where a position depends on the caption, the test measures the text in the same font and works
 * out the expected layout itself. The bitmap is shared fixture state that the next paint replaces,
 * so a value needed for a later comparison has to be copied out first.
 */
#include "toolkit/controls/button_face.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/core/fonts.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {
namespace {

using testing::BitmapCanvas;
using testing::make_image;

constexpr gdip::ARGB RED = 0xFFFF0000;
constexpr gdip::ARGB GREEN = 0xFF00FF00;

std::uint32_t alpha(gdip::ARGB c) { return c >> 24; }
std::uint32_t red(gdip::ARGB c) { return (c >> 16) & 0xFF; }
// The limits are loose so that edge pixels softened by scaling still count. Blue is not looked at;
// a pure blue caption pixel fails because its red is 0.
bool is_red(gdip::ARGB c) { return alpha(c) > 200 && red(c) > 200 && ((c >> 8) & 0xFF) < 60; }

class ButtonFaceTest : public ::testing::Test {
 protected:
  // Captions are measured and drawn with default_face(), so the font is fixed before a test
  // computes a position from a text width.
  void SetUp() override { default_face() = "黑体"; }

  // Paints the face on a fresh transparent 80 x 40 bitmap and keeps it for pixel reads.
  BitmapCanvas& paint(const ButtonFace& face) {
    // This frees the bitmap of the previous paint, so a reference returned earlier must not be
    // used after the next call.
    m_target = std::make_unique<BitmapCanvas>(80, 40);
    draw_button_face(m_target->canvas(), face);
    return *m_target;
  }

  std::unique_ptr<BitmapCanvas> m_target;
};

ButtonFace style_face() {
  ButtonFace f;
  f.width = 60;
  f.height = 25;
  f.look = ButtonLook::Style;
  return f;
}

// The record is read as raw integers, so moving, adding or resizing a field breaks this test even
// if the defaults stay the same. Three state blocks of one type come before the radius: 3 x 14 + 1
// = 43, which puts the second block at integer 14, the third at 28 and the last integer at 42.
TEST(ButtonStyleRecord, IsOneBlockOf43IntegersWithTheDefaults) {
  const ButtonStyle s = default_button_style();
  std::int32_t v[43];
  std::memcpy(v, &s, sizeof v);
  struct Field {
    int index;
    std::int32_t value;
  };
  for (const Field& k : {Field{0, 0xECECEC}, Field{1, 255}, Field{3, 50}, Field{12, 120}, Field{14, 0xFFFFFF},
                         Field{17, 60}, Field{28, 0xFFFFFF}, Field{29, 60}, Field{37, 60}, Field{42, 3}}) {
    EXPECT_EQ(v[k.index], k.value) << "integer " << k.index;
  }
  // With three value-initialised state blocks the whole style is replaced, so even its 9 gives way
  // to the default 3. A default-constructed style counts as filled in and keeps its own 9.
  const ButtonStyle empty{ButtonStateStyle{}, ButtonStateStyle{}, ButtonStateStyle{}, 9};
  EXPECT_EQ(filled_in_or_default(empty).corner_radius, 3);
  ButtonStyle own;
  own.corner_radius = 9;
  EXPECT_EQ(filled_in_or_default(own).corner_radius, 9);
}

TEST_F(ButtonFaceTest, StyleLookStates) {
  // Normal: the opaque light grey body, lighter at the top. Pressed: the normal face under a
  // darker top. Hover: the normal layer is left out, so the body is translucent.
  const ButtonFace normal = style_face();
  BitmapCanvas& n = paint(normal);
  const gdip::ARGB centre = n.pixel(30, 12);
  EXPECT_EQ(alpha(centre), 255u);
  EXPECT_GT(red(centre), 0xB0u);
  EXPECT_EQ(red(centre), centre & 0xFF);  // grey
  EXPECT_GT(red(n.pixel(30, 3)), red(n.pixel(30, 21)));
  EXPECT_GT(alpha(n.pixel(30, 0)), 60u);   // the border
  EXPECT_EQ(alpha(n.pixel(70, 12)), 0u);   // outside the face
  // Copied out now because painting the pressed face destroys the bitmap that n refers to. Both
  // later comparisons use it.
  const gdip::ARGB normal_top = n.pixel(30, 3);

  ButtonFace pressed = style_face();
  pressed.pressed = true;
  BitmapCanvas& p = paint(pressed);
  EXPECT_EQ(alpha(p.pixel(30, 12)), 255u);
  EXPECT_LT(red(p.pixel(30, 3)), red(normal_top));

  ButtonFace hovered = style_face();
  hovered.hover = true;
  BitmapCanvas& h = paint(hovered);
  EXPECT_LT(alpha(h.pixel(30, 12)), 200u);
  EXPECT_GT(alpha(h.pixel(30, 12)), 0u);

  // A disabled face that is pressed shows no pressed layer.
  ButtonFace disabled = pressed;
  // The copy still has pressed set, so the exact match with the normal pixel shows that disabled
  // overrides it.
  disabled.disabled = true;
  EXPECT_EQ(paint(disabled).pixel(30, 3), normal_top);
}

// The two faces differ in press_tint alone. With the field at its default the border row comes out
// more opaque than with white, which is what a border drawn twice gives.
TEST_F(ButtonFaceTest, PressTintDoublesTheHoverBorder) {
  ButtonFace tinted = style_face();
  tinted.hover = true;
  const std::uint32_t doubled = alpha(paint(tinted).pixel(30, 0));
  ButtonFace plain = tinted;
  plain.press_tint = 0xFFFFFF;
  const std::uint32_t single = alpha(paint(plain).pixel(30, 0));
  EXPECT_GT(doubled, single);
}

TEST_F(ButtonFaceTest, IconWithoutCaptionIsCentredAndShrunk) {
  struct Case {
    const char* name;
    int icon_w;
    int icon_h;
    // The drawn rectangle (left, top, right, bottom inclusive).
    int left, top, right, bottom;
  };
  // Positions come from halving the free space in whole pixels. The 48 x 48 icon becomes 21 x 21,
  // so left is (60 - 21) / 2 = 19 and top (25 - 21) / 2 = 2; one extra pixel each way makes the
  // last column 19 + 21 = 40 and the last row 23. The 16 x 8 icon starts at (22, 8) and ends at
  // column 38 and row 16 by the same rule.
  const Case cases[] = {
      // Sized height - 4 = 21, drawn one pixel larger at (19, 2).
      {"a square icon taller than the face", 48, 48, 19, 2, 40, 23},
      {"a small icon keeps its size", 16, 8, 22, 8, 38, 16},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ButtonFace f;
    f.width = 60;
    f.height = 25;
    f.icon = make_image(k.icon_w, k.icon_h, [](int, int) { return RED; });
    BitmapCanvas& c = paint(f);
    const int mid_x = (k.left + k.right) / 2;
    const int mid_y = (k.top + k.bottom) / 2;
    EXPECT_TRUE(is_red(c.pixel(k.left, mid_y)));
    EXPECT_TRUE(is_red(c.pixel(k.right, mid_y)));
    EXPECT_TRUE(is_red(c.pixel(mid_x, k.top)));
    EXPECT_TRUE(is_red(c.pixel(mid_x, k.bottom)));
    EXPECT_EQ(alpha(c.pixel(k.left - 1, mid_y)), 0u);
    // The probe is two pixels out on the right and bottom, which leaves one pixel for a soft
    // scaled edge. The left and top are checked directly beside the icon.
    EXPECT_EQ(alpha(c.pixel(k.right + 2, mid_y)), 0u);
    EXPECT_EQ(alpha(c.pixel(mid_x, k.top - 1)), 0u);
    EXPECT_EQ(alpha(c.pixel(mid_x, k.bottom + 2)), 0u);
  }
}

TEST_F(ButtonFaceTest, IconLeftOfTheCaption) {
  ButtonFace f;
  f.width = 80;
  f.height = 30;
  f.icon = make_image(16, 16, [](int, int) { return RED; });
  f.text_colour = 0xFF0000;  // blue
  // Icon and caption centred together.
  f.text = "OK";
  const int tw = measure_text_width(f.text, default_face(), f.font_size, f.font_style);
  // Caption width, the 16 pixel icon and a gap of 3 are centred as one block. With a text width of
  // 21 the block is 40 wide and starts at 20.
  const int left = (80 - (tw + 16 + 3)) / 2;
  BitmapCanvas& c = paint(f);
  EXPECT_TRUE(is_red(c.pixel(left + 1, 15)));
  EXPECT_FALSE(is_red(c.pixel(left - 1, 15)));
  // Row 7 is the icon's first row, (30 - 16) / 2, and left + 15 its last column.
  EXPECT_TRUE(is_red(c.pixel(left + 15, 7)));
  // A caption too wide for both starts the icon three pixels in.
  f.text = "A caption much too wide for this face";
  BitmapCanvas& wide = paint(f);
  EXPECT_TRUE(is_red(wide.pixel(3, 15)));
  EXPECT_FALSE(is_red(wide.pixel(2, 15)));
}

TEST_F(ButtonFaceTest, IconAboveTheCaptionIsCentredOverIt) {
  ButtonFace f;
  f.width = 60;
  f.height = 50;
  f.icon = make_image(16, 16, [](int, int) { return RED; });
  f.icon_above = true;
  f.text = "Go";
  const PointRecord text = measure_text(f.text, default_face(), f.font_size, f.font_style, f.width, f.height);
  // Icon, a gap of 4 and the text height are centred as one stack: a text 12 high gives (50 - 16 -
  // 12 - 4) / 2 = 9. Across, the icon is centred by itself, (60 - 16) / 2 = 22, so its columns are
  // 22 to 37.
  const int top = (50 - 16 - text.b - 4) / 2;
  BitmapCanvas& c = paint(f);
  EXPECT_TRUE(is_red(c.pixel(22, top + 1)));
  EXPECT_TRUE(is_red(c.pixel(37, top + 14)));
  EXPECT_FALSE(is_red(c.pixel(21, top + 8)));
  EXPECT_FALSE(is_red(c.pixel(30, top - 1)));
  EXPECT_FALSE(is_red(c.pixel(30, top + 17)));
}

TEST_F(ButtonFaceTest, ADisabledFaceDrawsItsDisabledIcon) {
  ButtonFace f = style_face();
  f.icon = make_image(8, 8, [](int, int) { return RED; });
  f.disabled_icon = make_image(8, 8, [](int, int) { return GREEN; });
  EXPECT_TRUE(is_red(paint(f).pixel(30, 12)));
  f.disabled = true;
  EXPECT_PIXEL_NEAR(paint(f).pixel(30, 12), GREEN);
}

// The look is left at its default here. The same hover and hot_frame flags give no frame on a face
// with a caption alone, and do give one once an icon is added.
TEST_F(ButtonFaceTest, FlatLookFramesOnlyFacesWithIcons) {
  ButtonFace text_only;
  text_only.width = 60;
  text_only.height = 25;
  text_only.hover = true;
  text_only.hot_frame = true;
  text_only.text = "Go";
  BitmapCanvas& t = paint(text_only);
  EXPECT_EQ(alpha(t.pixel(30, 0)), 0u);
  EXPECT_EQ(alpha(t.pixel(1, 12)), 0u);

  ButtonFace with_icon = text_only;
  with_icon.icon = make_image(8, 8, [](int, int) { return RED; });
  with_icon.accent_colour = 0x00FF00;
  EXPECT_GT(alpha(paint(with_icon).pixel(30, 0)), 0u);
  with_icon.hot_frame = false;
  EXPECT_EQ(alpha(paint(with_icon).pixel(30, 0)), 0u);
  with_icon.hover = false;
  // Hover is already off, so this frame cannot come from the hot_frame path.
  with_icon.frame_always = true;
  EXPECT_GT(alpha(paint(with_icon).pixel(30, 0)), 0u);
}

TEST_F(ButtonFaceTest, StateImagesStartAtTheTopLeftCorner) {
  struct Case {
    const char* name;
    int w;
    int h;
    int right;   // last column drawn
    int bottom;  // last row drawn
  };
  const Case cases[] = {
      {"a square image keeps square at the face's height", 100, 100, 24, 24},
      {"a wide image is cut to the face alone", 100, 10, 59, 9},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ButtonFace f;
    // An offset origin shows that the image is placed and cut relative to the face and not to the
    // bitmap.
    f.x = 5;
    f.y = 5;
    f.width = 60;
    f.height = 25;
    f.look = ButtonLook::StateImages;
    f.images.normal = make_image(k.w, k.h, [](int, int) { return GREEN; });
    BitmapCanvas& c = paint(f);
    EXPECT_EQ(c.pixel(5, 5), GREEN);
    EXPECT_PIXEL_NEAR(c.pixel(5 + k.right, 5 + k.bottom), GREEN);
    EXPECT_EQ(alpha(c.pixel(5 + k.right + 2, 5 + k.bottom / 2)), 0u);
    EXPECT_EQ(alpha(c.pixel(5 + k.right / 2, 5 + k.bottom + 2)), 0u);
  }
  // The image of the state: disabled wins, then pressed (or hot and hot pressed), then hover.
  struct StateCase {
    // hot and hot_pressed act as a second source of the hover and pressed looks: hot alone picks
    // the hover image, both together the pressed one.
    bool hover, pressed, disabled, hot, hot_pressed;
    gdip::ARGB colour;
  };
  const StateCase states[] = {
      {false, false, false, false, false, 0xFF000010}, {true, false, false, false, false, 0xFF000020},
      {false, false, false, true, false, 0xFF000020},  {true, true, false, false, false, 0xFF000030},
      {false, false, false, true, true, 0xFF000030},   {true, true, true, false, false, 0xFF000040},
  };
  for (const StateCase& s : states) {
    ButtonFace f;
    f.width = 20;
    f.height = 20;
    f.look = ButtonLook::StateImages;
    f.images.normal = make_image(4, 4, [](int, int) { return 0xFF000010u; });
    f.images.hover = make_image(4, 4, [](int, int) { return 0xFF000020u; });
    f.images.pressed = make_image(4, 4, [](int, int) { return 0xFF000030u; });
    f.images.disabled = make_image(4, 4, [](int, int) { return 0xFF000040u; });
    f.hover = s.hover;
    f.pressed = s.pressed;
    f.disabled = s.disabled;
    f.hot = s.hot;
    f.hot_pressed = s.hot_pressed;
    EXPECT_EQ(paint(f).pixel(1, 1), s.colour);
  }
}

TEST_F(ButtonFaceTest, ClipIsResetUnlessTheCallerKeepsIt) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    m_target = std::make_unique<BitmapCanvas>(80, 40);
    Canvas& canvas = m_target->canvas();
    // The clip covers (0, 0) to (10, 10) while the face starts at x 20, so nothing of the face may
    // appear.
    gdip::GdipSetClipRectI(canvas.graphics(), 0, 0, 10, 10, gdip::CombineModeReplace);
    ButtonFace f = style_face();
    f.x = 20;
    f.no_clip = keep;
    draw_button_face(canvas, f);
    EXPECT_EQ(alpha(m_target->pixel(50, 12)), 0u);  // the caller's clip held during the face
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(RED, &brush);
    canvas.fill_rectangle(brush, 0, 0, 80, 40);
    gdip::GdipDeleteBrush(brush);
    // The red fill covers the whole bitmap and acts as a probe of the clip left behind. It reaches
    // (70, 35) if the clip was reset, and stays within the 10 x 10 corner if no_clip kept it.
    EXPECT_EQ(m_target->pixel(70, 35) == RED, !keep);
  }
}

}  // namespace
}  // namespace toolkit
