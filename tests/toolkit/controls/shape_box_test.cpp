// Shape boxes on a real window: the shapes and their fills, the gradient directions, the border
// styles, the relief outlines and the soft shadow, read at chosen pixels of the layer.
#include "toolkit/controls/shape_box.h"

#include "tests/toolkit/controls/box_fixture.h"

namespace toolkit::testing {
namespace {

// 0x00BBGGRR colours.
constexpr std::int32_t WHITE_REF = 0xFFFFFF;
constexpr std::int32_t BLACK_REF = 0x000000;
// Red is the low byte here, while the layer pixels these tests read carry it in bits 16 to 23.
constexpr std::int32_t RED_REF = 0x0000FF;
constexpr std::int32_t BLUE_REF = 0xFF0000;


using ShapeBoxTest = BoxTest<ShapeBox>;

// No fill colour is given, so the disc takes its colour from the overlay alone, at full alpha.
TEST_F(ShapeBoxTest, ARoundSwatchIsADarkDiscWithAWhiteOutline) {
  ShapeBox swatch;
  ASSERT_GT(make(swatch, {.place = {.width = 24, .height = 24},
                          .overlay_colour = 0x222222,
                          .overlay_alpha = 255,
                          .shape = SHAPE_ELLIPSE,
                          .border_colour = WHITE_REF,
                          .border_style = BORDER_SOLID}),
            0);
  // An opaque overlay must arrive unblended, hence an exact match. With three equal channels the
  // byte order cannot matter here.
  EXPECT_EQ(layer_pixel(swatch, 12, 12), 0xFF222222u);
  // Outside the disc: the corners stay clear.
  EXPECT_EQ(layer_pixel(swatch, 1, 1), 0u);
  EXPECT_EQ(layer_pixel(swatch, 22, 22), 0u);
  // The outline on the disc's top and left edges is light.
  for (const auto& [x, y] : {std::pair{12, 0}, std::pair{0, 12}}) {
    // The ellipse touches the box at these two points, where antialiasing leaves partial cover, so
    // the checks use thresholds. The overlay's own 0x22 lies below 0x40, so the disc without its
    // white outline would fail the green check, and near-equal red and green show that the outline
    // has no tint.
    const std::uint32_t p = layer_pixel(swatch, x, y);
    EXPECT_GT(alpha_of(p), 0x40u);
    EXPECT_GT(green_of(p), 0x40u);
    EXPECT_NEAR(red_of(p), green_of(p), 2);
  }
}

// Each shape is sampled at points that tell it from its neighbours: a rectangle reaches its
// corners, a rounded one loses only those, and an ellipse loses more.
TEST_F(ShapeBoxTest, ShapesAreFilledInsideTheirOutlineAndLinesNever) {
  struct Point {
    int x, y;
    bool filled;
  };
  struct Case {
    std::int32_t shape;
    std::vector<Point> points;
  };
  // For the ellipse in 60 x 40, the point (3, 3) gives (27/30)² + (17/20)² = 0.81 + 0.72 = 1.53,
  // above 1 and so outside. The point (3, 20) gives 0.81 and lies inside.
  const Case cases[] = {
      {SHAPE_RECTANGLE, {{1, 1, true}, {30, 20, true}, {57, 37, true}}},
      {SHAPE_ROUNDED_RECTANGLE, {{0, 0, false}, {30, 20, true}, {3, 20, true}}},
      {SHAPE_ELLIPSE, {{3, 3, false}, {56, 36, false}, {30, 20, true}, {3, 20, true}}},
      {SHAPE_HORIZONTAL_LINE, {{30, 20, false}, {30, 5, false}}},
      {SHAPE_VERTICAL_LINE, {{30, 20, false}, {5, 20, false}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << k.shape);
    ShapeBox box;
    // The border is off so that samples near the edge read the fill and not an outline.
    ASSERT_GT(make(box, {.place = {.width = 60, .height = 40},
                         .shape = k.shape,
                         .border_style = BORDER_NONE,
                         .fill_colour = RED_REF,
                         .fill_alpha = 255}),
              0);
    for (const Point& p : k.points) {
      SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
      // Exact values work because the points keep clear of the antialiased rim. A clear pixel is 0
      // in every channel, alpha included.
      EXPECT_EQ(layer_pixel(box, p.x, p.y), p.filled ? RED : 0u);
    }
    box.destroy();
  }
}

TEST_F(ShapeBoxTest, LinesLieOnTheEdgeOrSixPixelsInWithAShadowStyle) {
  struct Case {
    std::int32_t shape, style;
    int x, y;  // a point on the line
  };
  // Both shadow styles move a line in by 6, the inside one too, although the inside style leaves a
  // rectangle's figure starting at 0, 0.
  const Case cases[] = {{SHAPE_HORIZONTAL_LINE, BORDER_SOLID, 30, 0},
                        {SHAPE_VERTICAL_LINE, BORDER_SOLID, 0, 20},
                        {SHAPE_HORIZONTAL_LINE, BORDER_SHADOW_INSIDE, 30, 6},
                        {SHAPE_VERTICAL_LINE, BORDER_SHADOW_OUTSIDE, 6, 20}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << k.shape << ", style " << k.style);
    ShapeBox box;
    // An opaque red fill is passed on purpose: the line shapes have to ignore it, which the sample
    // at the box's centre proves.
    ASSERT_GT(make(box, {.place = {.width = 60, .height = 40},
                         .shape = k.shape,
                         .border_colour = BLACK_REF,
                         .border_style = k.style,
                         .border_width = 2,
                         .fill_colour = RED_REF,
                         .fill_alpha = 255,
                         .border_alpha = 255}),
              0);
    EXPECT_TRUE(is_dark(layer_pixel(box, k.x, k.y)));
    EXPECT_EQ(layer_pixel(box, 30, 20), 0u);  // never filled
    box.destroy();
  }
}

// The box is made without a fill, so whatever colour is sampled comes from the gradient.
TEST_F(ShapeBoxTest, GradientsRunInTheirDirection) {
  // Colour 1 red, colour 2 blue over a 100 x 100 rectangle; samples near the ends and the middle.
  enum class Tone { Red, Blue, Mix, Clear };
  struct Case {
    std::int32_t direction;
    Tone start, middle, end;
    // True when the samples run along x at y 50, false when they run along y at x 50.
    bool across;
  };
  // The two middle gradients show colour 1 at both ends and an even mix at the centre, so pure
  // colour 2 is not expected at any of their samples. Direction 7 is none of the named ones above
  // it and has to draw nothing.
  const Case cases[] = {
      {GRADIENT_DOWN, Tone::Red, Tone::Mix, Tone::Blue, false},
      {GRADIENT_UP, Tone::Blue, Tone::Mix, Tone::Red, false},
      {GRADIENT_RIGHT, Tone::Red, Tone::Mix, Tone::Blue, true},
      {GRADIENT_LEFT, Tone::Blue, Tone::Mix, Tone::Red, true},
      {GRADIENT_ACROSS_MIDDLE, Tone::Red, Tone::Mix, Tone::Red, true},
      {GRADIENT_DOWN_MIDDLE, Tone::Red, Tone::Mix, Tone::Red, false},
      {7, Tone::Clear, Tone::Clear, Tone::Clear, false},
  };
  // The limits leave room for samples that lie a little in from the ends: at 97 of 100 about 3% of
  // the other colour remains, roughly 8 of 255, well below 50.
  const auto check = [](std::uint32_t p, Tone tone) {
    switch (tone) {
      case Tone::Red: EXPECT_GT(red_of(p), 200u) << std::hex << p; EXPECT_LT(blue_of(p), 50u) << std::hex << p; break;
      case Tone::Blue: EXPECT_GT(blue_of(p), 200u) << std::hex << p; EXPECT_LT(red_of(p), 50u) << std::hex << p; break;
      // Half red and half blue gives about 127 in each channel. No alpha is passed to
      // set_gradient, so full alpha here also checks that its defaults are opaque.
      case Tone::Mix: EXPECT_NEAR(red_of(p), blue_of(p), 40) << std::hex << p; EXPECT_EQ(alpha_of(p), 0xFFu); break;
      case Tone::Clear: EXPECT_EQ(p, 0u); break;
    }
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << k.direction);
    ShapeBox box;
    ASSERT_GT(make(box, {.place = {.width = 100, .height = 100},
                         .shape = SHAPE_RECTANGLE,
                         .border_style = BORDER_NONE}), 0);
    // No redraw follows, so the samples depend on set_gradient repainting the layer by itself.
    box.set_gradient({.direction = k.direction, .colour1 = RED_REF, .colour2 = BLUE_REF});
    const auto at = [&](int along) {
      return k.across ? layer_pixel(box, along, 50) : layer_pixel(box, 50, along);
    };
    check(at(1), k.start);
    check(at(50), k.middle);
    check(at(97), k.end);
    box.destroy();
  }
}

TEST_F(ShapeBoxTest, BorderStylesDashTheLine) {
  // Inked pixels along the middle of a 3-pixel top border, x from 10 to 89.
  struct Case {
    std::int32_t style;
    // Bounds on the inked count out of 80 samples. A broken line needs a floor, to show that it is
    // drawn, and a ceiling below 80, to show that it has gaps; the exact dash lengths stay open.
    int least, most;
  };
  // Style 42 is not a named style and is expected to draw an unbroken line, as the solid and
  // inside shadow styles do.
  const Case cases[] = {{BORDER_NONE, 0, 0},        {BORDER_SOLID, 80, 80},        {BORDER_DASH, 40, 75},
                        {BORDER_DOT, 20, 60},       {BORDER_DASH_DOT, 30, 75},     {BORDER_DASH_DOT_DOT, 30, 75},
                        {BORDER_SHADOW_INSIDE, 80, 80}, {42, 80, 80}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << k.style);
    ShapeBox box;
    ASSERT_GT(make(box, {.place = {.width = 100, .height = 40},
                         .shape = SHAPE_RECTANGLE,
                         .border_colour = BLACK_REF,
                         .border_style = k.style,
                         .border_width = 3,
                         .border_alpha = 255}),
              0);
    int inked = 0;
    // Pixels of about half cover or less count as gaps, which keeps soft dash ends out of the sum.
    // Starting at 10 and stopping before 90 leaves out the corners and the side borders.
    for (int x = 10; x < 90; ++x) inked += alpha_of(layer_pixel(box, x, 0)) > 0x80 ? 1 : 0;
    EXPECT_GE(inked, k.least);
    EXPECT_LE(inked, k.most);
    box.destroy();
  }
}

TEST_F(ShapeBoxTest, ReliefOutlinesAreTwoTones) {
  struct Case {
    std::int32_t style;
    // Tells which of the two rows, 0 or 1, should be the dark one.
    bool dark_outside;
  };
  for (const Case& k : {Case{BORDER_RELIEF_SUNKEN, true}, Case{BORDER_RELIEF_RAISED, false}}) {
    SCOPED_TRACE(::testing::Message() << "style " << k.style);
    ShapeBox box;
    // The border colour and width play no part.
    ASSERT_GT(make(box, {.place = {.width = 60, .height = 40},
                         .shape = SHAPE_RECTANGLE,
                         .border_colour = RED_REF,
                         .border_style = k.style,
                         .border_width = 9}),
              0);
    const std::uint32_t outer = layer_pixel(box, 30, 0);
    const std::uint32_t inner = layer_pixel(box, 30, 1);
    // Equal red and green mean grey. If the red border colour leaked into the outline, red would
    // lead.
    EXPECT_EQ(green_of(outer), red_of(outer));
    EXPECT_EQ(green_of(inner), red_of(inner));
    const std::uint32_t dark = k.dark_outside ? outer : inner;
    const std::uint32_t light = k.dark_outside ? inner : outer;
    // Lightness of the straight colour: black outside and white inside for the sunken outline,
    // the other way round for the raised one (each line's antialiased edge touches the other).
    const auto lightness = [](std::uint32_t p) { return alpha_of(p) == 0 ? 0u : red_of(p) * 255 / alpha_of(p); };
    // A clear pixel has lightness 0 and would pass as dark, so both lines must first prove to be
    // drawn. Lightness undoes the premultiplying: red 60 at alpha 120 gives 60 * 255 / 120 = 127.
    EXPECT_GT(alpha_of(dark), 0x20u);
    EXPECT_GT(alpha_of(light), 0x20u);
    EXPECT_LT(lightness(dark) + 0x80, lightness(light));
    if (k.dark_outside) {
      EXPECT_LT(lightness(outer), 0x40u);
    } else {
      EXPECT_GT(lightness(outer), 0xC0u);
    }
    EXPECT_EQ(layer_pixel(box, 30, 20), 0u);        // no fill given
    box.destroy();
  }
  // A relief outline ignores the border's actual colour, but a colour of -1 still switches the
  // outline off.
  ShapeBox hidden;
  make(hidden, {.place = {.width = 60, .height = 40},
                .shape = SHAPE_RECTANGLE,
                .border_colour = -1,
                .border_style = BORDER_RELIEF_SUNKEN});
  EXPECT_EQ(layer_pixel(hidden, 30, 0), 0u);
}

TEST_F(ShapeBoxTest, TheSoftShadowLiesInsideOrOutsideTheFigure) {
  // Both boxes live on the window at once, so the second is placed at left 100, clear of the first
  // one's 60 pixels.
  ShapeBox outside, inside;
  ASSERT_GT(make(outside, {.place = {.width = 60, .height = 60},
                           .shape = SHAPE_RECTANGLE,
                           .border_colour = WHITE_REF,
                           .border_style = BORDER_SHADOW_OUTSIDE,
                           .shadow_colour = BLACK_REF}),
            0);
  ASSERT_GT(make(inside, {.place = {.left = 100, .width = 60, .height = 60},
                          .shape = SHAPE_RECTANGLE,
                          .border_colour = WHITE_REF,
                          .border_style = BORDER_SHADOW_INSIDE,
                          .shadow_colour = BLACK_REF}),
            0);
  // No shadow size was passed, so this reads the default. It also explains the figures below: 60
  // less 6 on both sides is 48, and 60 less 6 on one side is 54.
  EXPECT_EQ(outside.shadow_size(), SHAPE_SHADOW_SIZE);
  // Outside: a soft dark band around the figure (6, 6, 48, 48), nothing within it.
  const std::uint32_t band = layer_pixel(outside, 4, 30);
  EXPECT_GT(alpha_of(band), 0u);
  // The outline is white, so a low red value shows that the sample hit the black shadow and not
  // the border.
  EXPECT_LT(red_of(band), 0x20u);
  EXPECT_EQ(layer_pixel(outside, 30, 30), 0u);
  // Three pixels inside the figure's left edge at 6: the shadow must be cut off at the figure and
  // not run on beneath it.
  EXPECT_EQ(layer_pixel(outside, 9, 30), 0u);
  // Inside: the band lies within the figure (0, 0, 54, 54) and nothing falls outside it.
  const std::uint32_t inner_band = layer_pixel(inside, 2, 30);
  EXPECT_GT(alpha_of(inner_band), 0u);
  EXPECT_LT(red_of(inner_band), 0x20u);
  EXPECT_EQ(layer_pixel(inside, 58, 30), 0u);
  // The inner band has to fade out before it reaches the middle.
  EXPECT_EQ(layer_pixel(inside, 30, 30), 0u);
}

TEST_F(ShapeBoxTest, AFillCoversThePictureAndTheKindShowsAtTheNextPaint) {
  ShapeBox box;
  ASSERT_GT(make(box, {.place = {.width = 40, .height = 40},
                       .image = solid_png(40, 40, GREEN),
                       .shape = SHAPE_RECTANGLE,
                       .border_style = BORDER_NONE}),
            0);
  EXPECT_EQ(layer_pixel(box, 20, 20), GREEN);
  EXPECT_EQ(layer_pixel(box, 1, 1), GREEN);
  // Only the stored kind changes here. The layer keeps its old pixels until redraw, so the corner
  // is still green at first and turns clear once the ellipse cuts the picture too.
  box.set_shape_kind(SHAPE_ELLIPSE);
  EXPECT_EQ(layer_pixel(box, 1, 1), GREEN);
  box.redraw();
  EXPECT_EQ(layer_pixel(box, 1, 1), 0u);
  // Two equal colours make the gradient a flat red, so an exact match is possible and any of the
  // green picture showing through would fail it.
  box.set_gradient({.direction = GRADIENT_DOWN, .colour1 = RED_REF, .colour2 = RED_REF});
  EXPECT_EQ(layer_pixel(box, 20, 20), RED);
  // After a reset the border width is 0: nothing is drawn.
  box.reset();
  box.redraw();
  EXPECT_EQ(layer_pixel(box, 20, 20), 0u);
}

TEST_F(ShapeBoxTest, TheWindowsEndPutsEveryDrawingValueBackToZeroAndTheGradientOff) {
  ShapeBox box;
  ASSERT_GT(make(box, {.place = {.width = 40, .height = 40},
                       .image = solid_png(40, 40, GREEN),
                       .shape = SHAPE_ELLIPSE,
                       .border_style = BORDER_SHADOW_INSIDE,
                       .border_width = 3}),
            0);
  // Blue differs from the red fill used after the box is made again, so a gradient left over would
  // show at the last check.
  box.set_gradient({.direction = GRADIENT_DOWN, .colour1 = BLUE_REF, .colour2 = BLUE_REF});
  // The object outlives this call and is used for a second make below, so nothing from its first
  // life may remain in it.
  box.fire_destroy();
  EXPECT_EQ(box.shape_kind(), 0);
  EXPECT_EQ(box.border_width(), 0);
  // The size was not passed at creation, yet it has to read 0 now and not fall back to the
  // default.
  EXPECT_EQ(box.shadow_size(), 0);
  EXPECT_TRUE(box.image().empty());
  // Made again with a solid fill, it shows that fill: the gradient went with the window.
  ASSERT_GT(make(box, {.place = {.width = 40, .height = 40},
                       .shape = SHAPE_RECTANGLE,
                       .border_style = BORDER_NONE,
                       .fill_colour = RED_REF,
                       .fill_alpha = 255}),
            0);
  EXPECT_EQ(layer_pixel(box, 20, 20), RED);
}

}  // namespace
}  // namespace toolkit::testing
