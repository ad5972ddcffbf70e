// The scroll bars' looks on a real window: the part colours derived from the base colour, and
// chosen pixels of the layer for the track, the thumb in its states, the arrows and their glyphs,
// the bar without arrows, the empty bar, the hover-revealed bar and the captured picture.
#include <string>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/controls/scroll_bar.h"

namespace toolkit::testing {
namespace {

constexpr int LEFT = 40;
constexpr int TOP = 30;
// 0x00BBGGRR red: the layer shows it as premultiplied 0xAARR0000.
constexpr std::int32_t BASE_RED = 0x0000FF;
// Room for 30 animation frames of 20 ms, so a fade has finished before its pixels are read.
constexpr win::UINT SETTLE_MS = 600;

std::uint32_t alpha(std::uint32_t p) { return p >> 24; }

// Compares channel by channel, since one difference between whole pixels would let a high channel
// swamp the rest. The slack is inclusive: with 12, a red of 0x28 matches anything from 0x1C to
// 0x34.
bool near(std::uint32_t pixel, std::uint32_t expected, int slack = 12) {
  for (int shift : {24, 16, 8, 0}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > slack) return false;
  }
  return true;
}

class ScrollBarPaintTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200, 0x00FFFFFF); }

  // Puts the bar at (LEFT, TOP) whatever place the options carry, and redraws it so that the layer
  // has pixels to read. Returns the index from create, which callers require to be above 0.
  std::int32_t make(VScrollBar& bar, ScrollBar::CreateOptions o = {}) {
    o.place.left = LEFT;
    o.place.top = TOP;
    const std::int32_t index = bar.create(m_hwnd, o);
    bar.redraw();
    return index;
  }
  // The dark box of a part of the layer (left, top, right, bottom; right and bottom exclusive),
  // in layer coordinates.
  static win::RECT dark_in(ControlBase& bar, const win::RECT& area) {
    // The lambda is asked for points counted from the area's own corner, so it adds the corner
    // back to reach the layer.
    const win::RECT box = dark_box(
        [&](int x, int y) { return layer_pixel(bar, area.left + x, area.top + y); }, area.right - area.left,
        area.bottom - area.top);
    // A zero right edge means that nothing dark was found. It goes back unshifted: adding the
    // area's corner would make the empty box look like a find, and callers test right against 0.
    if (box.right == 0) return box;
    return {box.left + area.left, box.top + area.top, box.right + area.left, box.bottom + area.top};
  }
};

TEST_F(ScrollBarPaintTest, ThePartColoursComeFromTheBaseColour) {
  struct Case {
    const char* name;
    bool vertical;
    bool rounded;
    ScrollColour which;
    // Alpha, red, green, blue from the top byte down, the reverse colour order of the base. Base
    // 0xFF0000 therefore becomes 0x0000FF, and with the track's alpha of 0x28 the fill is
    // 0x280000FF.
    gdip::ARGB colour;
  };
  // Base 0xFF0000 is blue in 0x00BBGGRR.
  const Case cases[] = {
      {"track fill", true, true, ScrollColour::TrackFill, 0x280000FF},
      {"track outline", true, true, ScrollColour::TrackOutline, 0x500000FF},
      {"hovered thumb", true, true, ScrollColour::ThumbHoverFill, 0xC80000FF},
      {"hovered thumb, leading white", true, true, ScrollColour::ThumbHoverLead, 0x64FFFFFF},
      {"thumb outline, rounded", true, true, ScrollColour::ThumbOutline, 0x640000FF},
      {"thumb outline, square", true, false, ScrollColour::ThumbOutline, 0x3C0000FF},
      {"vertical idle thumb: no fill", true, true, ScrollColour::ThumbIdleFill, 0},
      {"vertical idle thumb: no shade", true, true, ScrollColour::ThumbIdleTrail, 0},
      {"horizontal idle thumb: white", false, true, ScrollColour::ThumbIdleFill, 0xFFFFFFFF},
      {"horizontal idle thumb: shade", false, true, ScrollColour::ThumbIdleLead, 0x3C0000FF},
      {"first arrow pressed", true, true, ScrollColour::FirstPressedFrom, 0x28000000},
      {"second arrow hovered", false, true, ScrollColour::SecondHoverTo, 0x64FFFFFF},
      {"second arrow idle outline", true, false, ScrollColour::SecondIdleOutline, 0x3C000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollBar::CreateOptions o{.place = {.left = LEFT, .top = TOP},
                                     .settings = {.base_colour = 0xFF0000},
                                     .look = {.rounded = c.rounded}};
    VScrollBar v;
    HScrollBar h;
    // The cast gives both branches the type ScrollBar, which the conditional needs to yield a
    // reference to either bar.
    ScrollBar& bar = c.vertical ? static_cast<ScrollBar&>(v) : h;
    ASSERT_GT(c.vertical ? v.create(m_hwnd, o) : h.create(m_hwnd, o), 0);
    EXPECT_EQ(bar.colour(c.which), c.colour) << std::hex << bar.colour(c.which);
    bar.destroy();
  }
}

TEST_F(ScrollBarPaintTest, SettingOneColourKeepsTheOthersAndRepaintsOnlyWhenAsked) {
  VScrollBar bar;
  ASSERT_GT(make(bar, {.settings = {.base_colour = BASE_RED}}), 0);
  // A copy taken before the change, so the later comparison is with the old values.
  const ScrollColours before = bar.colours();
  // Starts with no colour set; an entry left that way keeps the bar's present colour.
  ScrollColourChanges changes{};
  changes[static_cast<std::size_t>(ScrollColour::TrackFill)] = 0xFF00FF00;
  // The 0 stores the colour without painting: colour() answers with the new value while the layer
  // still shows the old track.
  bar.set_colours(changes, 0);
  EXPECT_EQ(bar.colour(ScrollColour::TrackFill), 0xFF00FF00u);
  EXPECT_EQ(bar.colour(ScrollColour::ThumbOutline), before[static_cast<std::size_t>(ScrollColour::ThumbOutline)]);
  EXPECT_TRUE(near(layer_pixel(bar, 7, 60), 0x28280000)) << std::hex << layer_pixel(bar, 7, 60);
  // An empty set of changes with 1 alters no colour, but paints the one stored earlier.
  bar.set_colours({}, 1);
  EXPECT_TRUE(near(layer_pixel(bar, 7, 60), 0xFF00FF00)) << std::hex << layer_pixel(bar, 7, 60);
}

TEST_F(ScrollBarPaintTest, TheTrackAndTheThumbShowTheirStates) {
  enum class Step { None, HoverThumb, Disable, NoArrows };
  struct Case {
    const char* name;
    Step step;
    int x, y;
    // Premultiplied, unlike the colours of the parts. The track's alpha 0x28 is 40, so full red
    // becomes 255 x 40 / 255 = 40 and the pixel is 0x28280000.
    std::uint32_t pixel;
  };
  // The default vertical bar: track between the arrows, the thumb over y 16 to 46.
  const Case cases[] = {
      {"the track", Step::None, 7, 60, 0x28280000},
      {"the idle thumb shows the track through it", Step::None, 7, 30, 0x28280000},
      {"the thumb's outline", Step::None, 7, 16, 0x64640000},
      {"a hovered thumb: red at 200 over the track, shaded across", Step::HoverThumb, 7, 30, 0xDCBB1D1D},
      {"a disabled bar has no thumb", Step::Disable, 7, 16, 0x28280000},
      {"no arrows: a half-width track", Step::NoArrows, 1, 50, 0},
      {"no arrows: its middle", Step::NoArrows, 6, 50, 0x28280000},
      {"no arrows: the thumb's idle fill (none on a vertical bar)", Step::NoArrows, 6, 20, 0x28280000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VScrollBar bar;
    ASSERT_GT(make(bar, {.settings = {.base_colour = BASE_RED},
                         .look = {.arrow_size = c.step == Step::NoArrows ? 0 : 15}}),
              0);
    // The mouse takes window coordinates and layer_pixel takes the bar's own, hence the added
    // corner. Row 30 lies inside the thumb, which spans 16 to 46.
    if (c.step == Step::HoverThumb) mouse_to(LEFT + 7, TOP + 30);
    if (c.step == Step::Disable) bar.set_disabled(1);
    EXPECT_TRUE(near(layer_pixel(bar, c.x, c.y), c.pixel, 40)) << std::hex << layer_pixel(bar, c.x, c.y);
    // Takes the pointer off the bar, because the next case creates its bar in the same place and
    // must not start out hovered.
    mouse_to(300, 190);
    bar.destroy();
  }
}

TEST_F(ScrollBarPaintTest, TheArrowGlyphsPointTowardTheirEnds) {
  // The rounded glyph, a 7 x 5 triangle, is centred in each arrow and nudged one pixel outward;
  // its wide side faces the track.
  VScrollBar v;
  ASSERT_GT(make(v), 0);
  // The boxes cover one arrow each: rows 0 to 14 for the first and 84 to 98 for the second.
  // Searching them apart keeps one glyph from widening the box of the other.
  const win::RECT up = dark_in(v, {0, 0, 14, 15});
  const win::RECT down = dark_in(v, {0, 84, 14, 99});
  ASSERT_NE(up.right, 0);
  ASSERT_NE(down.right, 0);
  // Seven columns centred in a width of 14 leave 3.5 on each side, so the glyph must fit in
  // columns 3 to 9; the right edge is exclusive.
  EXPECT_GE(up.left, 3);
  EXPECT_LE(up.right, 10);
  EXPECT_LE(up.bottom, 9);
  EXPECT_GE(down.top, 89);
  // Compares the width of the glyph's last row with that of its first. A wider last row means the
  // triangle points up; the check on the lower arrow swaps the two rows.
  EXPECT_GT(dark_in(v, {0, up.bottom - 1, 14, up.bottom}).right - dark_in(v, {0, up.bottom - 1, 14, up.bottom}).left,
            dark_in(v, {0, up.top, 14, up.top + 1}).right - dark_in(v, {0, up.top, 14, up.top + 1}).left);
  EXPECT_GT(dark_in(v, {0, down.top, 14, down.top + 1}).right - dark_in(v, {0, down.top, 14, down.top + 1}).left,
            dark_in(v, {0, down.bottom - 1, 14, down.bottom}).right -
                dark_in(v, {0, down.bottom - 1, 14, down.bottom}).left);
  v.destroy();

  HScrollBar h;
  ASSERT_GT(h.create(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  // This bar does not come from make(), so it needs its own redraw before its layer is read.
  h.redraw();
  // The horizontal bar swaps the axes: its arrow is 15 long and 14 across, and the limits of 3 and
  // 10 now apply to rows.
  const win::RECT left = dark_in(h, {0, 0, 15, 14});
  ASSERT_NE(left.right, 0);
  EXPECT_GE(left.top, 3);
  EXPECT_LE(left.bottom, 10);
  // Pointing left: its tallest column is its last.
  const auto column = [&](int x) { return dark_in(h, {x, 0, x + 1, 14}); };
  EXPECT_GT(column(left.right - 1).bottom - column(left.right - 1).top, column(left.left).bottom - column(left.left).top);
  h.destroy();

  // The square style: a light blue chevron whose tip (row 9 of the glyph) turns toward each end.
  VScrollBar square;
  ASSERT_GT(make(square, {.look = {.rounded = false}}), 0);
  for (const int y : {4, 93}) {
    EXPECT_TRUE(near(layer_pixel(square, 6, y), 0xFF98C1D6, 24)) << y << " " << std::hex << layer_pixel(square, 6, y);
  }
}

TEST_F(ScrollBarPaintTest, ARangeOfOnePositionShowsNothing) {
  VScrollBar bar;
  // The minimum is 1 by default, so a maximum of 1 leaves a single position and nothing to scroll.
  ASSERT_GT(make(bar, {.settings = {.maximum = 1}}), 0);
  EXPECT_EQ(ink(bar), win::RECT{});
  // One row in each part, from the top: first arrow, thumb, track, second arrow.
  for (const int y : {5, 30, 60, 90}) EXPECT_EQ(alpha(layer_pixel(bar, 7, y)), 0u) << y;
}

TEST_F(ScrollBarPaintTest, AHoverRevealedBarFadesInWhileThePointerIsOverIt) {
  VScrollBar bar;
  ASSERT_GT(make(bar, {.settings = {.base_colour = BASE_RED, .hover_reveal = true}}), 0);
  // The bar exists and has been redrawn, yet it stays transparent until the pointer arrives.
  EXPECT_EQ(alpha(layer_pixel(bar, 7, 60)), 0u);
  mouse_to(LEFT + 7, TOP + 60);
  // The hovered part is known at once, before the fade has run.
  EXPECT_EQ(bar.hover_part(), ScrollPart::Track);
  // The new look blends in through the animation queue, 20 ms a frame.
  EXPECT_FALSE(bar.animations().empty());
  wait(SETTLE_MS);
  EXPECT_TRUE(near(layer_pixel(bar, 7, 60), 0x28280000)) << std::hex << layer_pixel(bar, 7, 60);
  // Leaving fades the bar out again, which needs a second wait before the pixel is read.
  mouse_to(300, 190);
  wait(SETTLE_MS);
  EXPECT_EQ(alpha(layer_pixel(bar, 7, 60)), 0u);
}

TEST_F(ScrollBarPaintTest, TheVerticalThumbIsDrawnAtLeastTenLong) {
  VScrollBar v;
  HScrollBar h;
  ASSERT_GT(make(v), 0);
  // Set 40 pixels further right, clear of the vertical bar, which is 14 wide.
  ASSERT_GT(h.create(m_hwnd, {.place = {.left = LEFT + 40, .top = TOP}}), 0);
  v.set_thumb_length(4);
  h.set_thumb_length(4);
  v.redraw();
  h.redraw();
  // Both bars were given a length of 4. After the redraw the vertical one reports 10, while the
  // horizontal one keeps what it was given.
  EXPECT_EQ(v.thumb_length(), 10);
  EXPECT_EQ(h.thumb_length(), 4);
}

TEST_F(ScrollBarPaintTest, ACaptureRequestTakesThePictureInsteadOfTheWindow) {
  VScrollBar bar;
  ASSERT_GT(make(bar), 0);
  // The marker stands where an image would: the redraw that follows fills captured_image() with an
  // encoded picture of the bar.
  bar.set_background_image({CAPTURE_REQUEST_MARKER});
  bar.redraw();
  ASSERT_FALSE(bar.captured_image().empty());
  const DecodedImage picture(bar.captured_image());
  // The picture has the size of the whole bar, including the last row, 99, which lies past the
  // second arrow.
  EXPECT_EQ(picture.width, 14);
  EXPECT_EQ(picture.height, 100);
}

TEST_F(ScrollBarPaintTest, AReadyPainterDrawsItsPartInsteadOfThePath) {
  VScrollBar bar;
  ASSERT_GT(make(bar, {.settings = {.base_colour = BASE_RED}}), 0);
  ScrollImages images;
  // Only the track gets an image. It must be loaded and ready before set_images, since a painter
  // that is not ready would not replace the drawn path.
  ASSERT_NE(images.track.load_images(solid_png(8, 8, 0xFF00FF00)), 0);
  ASSERT_TRUE(images.track.is_ready());
  bar.set_images(images);
  // An 8-pixel-wide track image centred on the bar: x 3 to 10, over the whole track.
  EXPECT_TRUE(near(layer_pixel(bar, 5, 60), 0xFF00FF00)) << std::hex << layer_pixel(bar, 5, 60);
  // The image starts at (14 - 8) / 2 = 3, so column 1 lies outside it. A clear pixel there shows
  // that the usual track was not drawn beneath the image.
  EXPECT_EQ(alpha(layer_pixel(bar, 1, 60)), 0u);
}

}  // namespace
}  // namespace toolkit::testing
