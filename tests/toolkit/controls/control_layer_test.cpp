// The control layer on a real window: a refresh brings up to date exactly the control's rectangle
// grown by its effect margin, the refresh guard, layers of hidden controls, captures, the hit-test
// flags, clipping to the children and merging outside pictures into the layer.
#include "tests/toolkit/controls/control_fixture.h"
#include "toolkit/graphics/gdip_image.h"

namespace toolkit::testing {
namespace {

// A decoded image's size and the straight ARGB of one pixel.
struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t pixel = 0;
};

Decoded decode(const Bytes& bytes, int x = 0, int y = 0) {
  GdipImage image;
  Decoded out;
  if (image.load_from_stream(bytes) != 0 || image.handle() == nullptr) return out;
  gdip::GdipGetImageWidth(image.handle(), &out.width);
  gdip::GdipGetImageHeight(image.handle(), &out.height);
  gdip::ARGB colour = 0;
  gdip::GdipBitmapGetPixel(static_cast<gdip::GpBitmap*>(image.handle()), x, y, &colour);
  out.pixel = colour;
  return out;
}

// Paints one rectangle of its layer, and leaves a clip on the layer that hides the whole control,
// as a paint that clips its drawing may leave one.
class PatchControl : public ControlBase {
 public:
  void paint(PaintReason reason) override {
    if (!reason.is_plain()) return;
    ControlPaint paint(*this);
    if (!paint.begin(reason)) return;
    gdip::GdipSetClipRectI(paint.canvas().graphics(), patch.left, patch.top, patch.right - patch.left,
                           patch.bottom - patch.top, gdip::CombineModeReplace);
    gdip::GdipGraphicsClear(paint.canvas().graphics(), argb);
    paint.end();
    win::ExcludeClipRect(paint.layer(), 0, 0, width(), height());
  }
  ControlRecord* record() const { return control_record(); }

  win::RECT patch{};
  std::uint32_t argb = 0;
};

class ControlLayerTest : public ControlTest {
 protected:
  void SetUp() override {
    // An ordinary (not layered) window: b covers the area around a, which lies on top.
    m_hwnd = make_window(200, 120, 0x000000, 0);
    ASSERT_EQ(b.create_control(m_hwnd, {.place = {.left = 0, .top = 0, .width = 100, .height = 50}}), 1);
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 10, .top = 10, .width = 50, .height = 20}}), 2);
    run_for(50);
    ASSERT_EQ(shown(20, 20), RED);
    ASSERT_EQ(shown(5, 5), GREEN);
  }
  // Repaints a layer in a new colour without bringing the window up to date.
  static void recolour_quietly(PlainControl& control, std::uint32_t argb) {
    control.set_colour(argb);
    control.paint_now();
  }
};

TEST_F(ControlLayerTest, ARefreshUpdatesTheRectangleGrownByTheEffectMargin) {
  // A frame effect of size 2: the layer grows by twice that to the right and down.
  constexpr std::uint32_t FRAME = 0xFFFFFF00;
  a.set_state_effect({.size = 2, .kind = 0, .normal_colour = static_cast<std::int32_t>(FRAME)});
  recolour_quietly(b, BLUE);
  recolour_quietly(a, WHITE);
  EXPECT_EQ(shown(30, 20), RED);
  a.refresh();
  EXPECT_EQ(shown(30, 20), WHITE);
  for (const win::POINT p : {win::POINT{10, 10}, win::POINT{63, 15}, win::POINT{30, 33}, win::POINT{63, 33}}) {
    EXPECT_EQ(shown(p.x, p.y), FRAME) << p.x << "," << p.y;
  }
  // Nothing outside it, though b's layer changed too.
  for (const win::POINT p : {win::POINT{64, 15}, win::POINT{30, 34}, win::POINT{9, 15}, win::POINT{30, 9}}) {
    EXPECT_EQ(shown(p.x, p.y), GREEN) << p.x << "," << p.y;
  }
}

TEST_F(ControlLayerTest, ARefreshIsDroppedWhileAnotherRunsAndBeforeTheFirstShow) {
  recolour_quietly(a, WHITE);
  set_prop(m_hwnd, "Qv_Gxzy", 1);
  a.refresh();
  EXPECT_EQ(shown(20, 20), RED);
  EXPECT_EQ(get_prop(m_hwnd, "Qv_Gxzy"), 1);
  set_prop(m_hwnd, "Qv_Gxzy", 0);
  set_prop(m_hwnd, PROP_FIRST_SHOWN, 0);
  a.refresh();
  EXPECT_EQ(shown(20, 20), RED);
  EXPECT_EQ(get_prop(m_hwnd, "Qv_Gxzy"), 0);
  set_prop(m_hwnd, PROP_FIRST_SHOWN, 1);
  a.refresh();
  EXPECT_EQ(shown(20, 20), WHITE);
}

TEST_F(ControlLayerTest, AHiddenControlLosesItsLayerAndLeavesTheWindowOnARefreshingPaint) {
  a.record()->visible = 0;
  a.paint(PAINT_QUIET);
  EXPECT_EQ(a.record()->layer_dc, 0u);
  EXPECT_EQ(shown(20, 20), RED);
  a.redraw();
  EXPECT_EQ(a.record()->layer_dc, 0u);
  EXPECT_EQ(shown(20, 20), GREEN);
  EXPECT_EQ(a.rebuild_offscreen_dc(PAINT_FULL), 0u);
  EXPECT_EQ(a.offscreen_dc(), 0u);
}

// The layer is kept while the control keeps its size: each paint starts on it cleared, whatever
// the last paint drew or left on it; a new size brings a new layer.
TEST_F(ControlLayerTest, TheLayerIsKeptAndClearedWhileTheSizeStaysTheSame) {
  PatchControl patch;
  patch.patch = {0, 0, 50, 20};
  patch.argb = WHITE;
  ASSERT_EQ(patch.create_control(m_hwnd, {.place = {.left = 110, .top = 10, .width = 50, .height = 20}}), 3);
  run_for(50);
  const win::HDC layer = patch.record()->layer_dc;
  ASSERT_NE(layer, 0u);
  EXPECT_EQ(shown(155, 25), WHITE);

  struct Step {
    win::RECT patch;
    std::uint32_t argb;
    std::optional<std::int32_t> width;  // resized before the paint
    bool same_layer;
  };
  const Step steps[] = {
      {{0, 0, 10, 10}, BLUE, std::nullopt, true},    // less than before, same size
      {{20, 5, 30, 15}, RED, std::nullopt, true},    // elsewhere
      {{0, 0, 70, 20}, BLUE, 70, false},             // wider: a new layer
      {{60, 10, 70, 20}, WHITE, std::nullopt, true},  // kept at the new size
  };
  for (const Step& step : steps) {
    const win::HDC before = patch.record()->layer_dc;
    patch.patch = step.patch;
    patch.argb = step.argb;
    if (step.width) {
      patch.set_width(*step.width);
    } else {
      patch.redraw();
    }
    const win::HDC now = patch.record()->layer_dc;
    EXPECT_EQ(now == before, step.same_layer) << step.argb;
    // Inside the patch its colour; everywhere else on the layer nothing, and on the window the
    // background (black) shows.
    const std::int32_t w = patch.width();
    // What the window shows, read once for the whole comparison.
    const win::detail::OwnedImage window = display::headless::window_image(m_hwnd);
    for (std::int32_t y = 0; y < 20; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const win::RECT& r = step.patch;
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        ASSERT_EQ(pixel_of(now, x, y), inside ? step.argb : 0u) << x << "," << y;
        ASSERT_EQ(window.at(110 + x, 10 + y), inside ? step.argb : 0xFF000000u) << x << "," << y;
      }
    }
  }
  EXPECT_NE(patch.record()->layer_dc, layer);
}

TEST_F(ControlLayerTest, ACaptureFromPaintGivesTheControlsOwnDrawing) {
  EXPECT_TRUE(a.background_image().empty());
  const Bytes png = a.capture_image(std::nullopt, std::nullopt, std::nullopt, true);
  const Decoded picture = decode(png, 49, 19);
  EXPECT_EQ(picture.width, 50u);
  EXPECT_EQ(picture.height, 20u);
  EXPECT_EQ(picture.pixel, 0xFFFF0000u);
  // Held pictures are not handed out by the paint's question; a request reads as the marker.
  EXPECT_EQ(a.background_image(), (Bytes{0x00}));
  a.set_background_image({CAPTURE_REQUEST_MARKER});
  EXPECT_EQ(a.background_image(), (Bytes{0x01}));
  EXPECT_TRUE(a.capture_pending());
}

TEST_F(ControlLayerTest, ACaptureOfAHiddenControlGivesNothingAndLeavesNoRequest) {
  a.set_visible(0);
  EXPECT_TRUE(a.capture_image(std::nullopt, std::nullopt, std::nullopt, true).empty());
  EXPECT_FALSE(a.capture_pending());
  EXPECT_TRUE(a.background_image().empty());
  // The next paint once shown draws the layer and the window as usual.
  a.set_visible(1);
  EXPECT_EQ(pixel_of(a.record()->layer_dc, 0, 0), RED);
  EXPECT_EQ(shown(20, 20), RED);
}

TEST_F(ControlLayerTest, ACaptureOfTheWindowTakesWhatLiesUnderTheControlScaled) {
  const Decoded picture = decode(b.capture_image(std::nullopt, 20, 10), 9, 3);
  EXPECT_EQ(picture.width, 20u);
  EXPECT_EQ(picture.height, 10u);
  // b's rectangle scaled by 1/5: its pixel (45, 15) lies under a.
  EXPECT_EQ(picture.pixel, 0xFFFF0000u);
  EXPECT_EQ(decode(b.capture_image(), 5, 5).pixel, 0xFF00FF00u);
}

TEST_F(ControlLayerTest, DrawFlagsAreRefusedWhileABackColourIsSet) {
  struct Case {
    std::int32_t back;
    std::optional<bool> first, second;
    bool answer, pixel, transparent;
  };
  const Case cases[] = {
      {0xFFFFFF, true, std::nullopt, false, false, false},
      {0xFFFFFF, true, true, true, true, true},
      {-1, true, std::nullopt, true, true, false},
      {-1, std::nullopt, true, false, false, true},
  };
  for (const Case& c : cases) {
    PlainControl control;
    control.set_colours(c.back, std::nullopt);
    EXPECT_EQ(control.draw_flags(c.first, c.second), c.answer) << c.back;
    EXPECT_EQ(control.pixel_hit_test(), c.pixel) << c.back;
    EXPECT_EQ(control.mouse_transparent(), c.transparent) << c.back;
  }
}

TEST_F(ControlLayerTest, DrawingIsClippedAwayFromVisibleChildren) {
  ASSERT_EQ(c1.create_control(m_hwnd, {.place = {.parent = 2, .left = 10, .top = 5, .width = 10, .height = 5}}), 3);
  ASSERT_EQ(c2.create_control(m_hwnd, {.place = {.parent = 2, .left = 30, .top = 5, .width = 10, .height = 5},
                                       .visible = false}),
            4);
  const win::HDC dc = a.new_control_dc();
  Canvas canvas;
  canvas.create_from_hdc(dc);
  a.clip_graphics_to_visible(canvas);
  gdip::GdipGraphicsClear(canvas.graphics(), 0xFFFFFFFF);
  canvas.release();
  EXPECT_EQ(pixel_of(dc, 15, 7), 0u);   // under the visible child
  EXPECT_EQ(pixel_of(dc, 35, 7), WHITE);  // a hidden child does not clip
  EXPECT_EQ(pixel_of(dc, 5, 7), WHITE);
  delete_dc(dc);
}

TEST_F(ControlLayerTest, PicturesAreMergedIntoTheLayerByMode) {
  const auto solid = [this](std::uint32_t argb) {
    const win::HDC dc = a.new_control_dc();
    fill_layer(dc, argb);
    return dc;
  };
  // Mode 3 draws nothing and leaves the source with the caller.
  const win::HDC kept = solid(BLUE);
  EXPECT_TRUE(a.blit_to(kept, 3));
  EXPECT_TRUE(win::detail::find_dc(kept));
  EXPECT_EQ(pixel_of(a.record()->layer_dc, 0, 0), RED);
  delete_dc(kept);
  // Mode 0 copies and consumes the source; the window shows it at once.
  const win::HDC copied = solid(BLUE);
  EXPECT_TRUE(a.blit_to(copied, 0));
  EXPECT_FALSE(win::detail::find_dc(copied));
  EXPECT_EQ(pixel_of(a.record()->layer_dc, 0, 0), BLUE);
  EXPECT_EQ(shown(20, 20), BLUE);
  // Mode 2 puts the source beneath the control's drawing: the opaque layer stays on top.
  EXPECT_TRUE(a.blit_to(solid(WHITE), 2));
  EXPECT_EQ(pixel_of(a.record()->layer_dc, 0, 0), BLUE);
  PlainControl loose;
  EXPECT_FALSE(loose.blit_to(0, 0));
}

}  // namespace
}  // namespace toolkit::testing
