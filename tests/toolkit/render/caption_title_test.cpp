#include "toolkit/render/caption_title.h"

#include <cstdint>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

class CaptionTitleTest : public RenderTest {
 protected:
  // The sum of the alpha of a layer's pixels, and the number of pixels of one colour.
  static std::uint64_t alpha_sum(win::HDC dc, int w, int h) {
    std::uint64_t sum = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) sum += pixel_of(dc, x, y) >> 24;
    }
    return sum;
  }
  // Glowing text on a transparent 160 x 40 layer.
  static std::uint64_t glow_alpha(std::int32_t radius) {
    const win::HDC dc = create_memory_dc({0, 0, 160, 40});
    Canvas canvas;
    canvas.create_from_hdc(dc);
    GlowTextOptions o;
    o.glow_radius = radius;
    o.size = 16;
    draw_glow_text(canvas, "Glow 123", RectF{10, 5, 140, 30}, 0xFFFFFF, 0x0000FF, o);
    canvas.release();
    const std::uint64_t sum = alpha_sum(dc, 160, 40);
    delete_dc(dc);
    return sum;
  }
};

TEST_F(CaptionTitleTest, GlowRadiusAddsAHaloAroundTheOutlinedText) {
  const std::uint64_t outline_only = glow_alpha(0);
  EXPECT_GT(outline_only, 0u);
  EXPECT_GT(glow_alpha(4), outline_only);
  // A radius larger than the text box leaves the halo out.
  EXPECT_EQ(glow_alpha(500), outline_only);
}

TEST_F(CaptionTitleTest, TitleIsRedrawnOverItsBackdropAndPresented) {
  const win::HWND hwnd = make_window(300, 100, 0x000000);
  SkinWindowFields& f = m_window.fields();
  const win::HDC layer = static_cast<win::HDC>(get_prop(hwnd, PROP_BACKGROUND_DC));
  const std::uint64_t empty = alpha_sum(layer, 300, 100);
  m_window.set_caption("MMMMMM");
  display::headless::pump_messages();
  const std::uint64_t with_text = alpha_sum(layer, 300, 100);
  // The background is opaque black everywhere: the text changes colours, not alpha.
  EXPECT_EQ(with_text, empty);
  bool lit = false;
  // The text runs from the title's left on (its rectangle was laid out for the old, empty text).
  for (int x = f.title_rect.left; x < 150 && !lit; ++x) {
    for (int y = f.title_rect.top; y < f.title_rect.bottom && !lit; ++y) lit = (pixel_of(layer, x, y) & 0xFFFFFF) != 0;
  }
  EXPECT_TRUE(lit);
  // The presented image shows the title too.
  const win::detail::OwnedImage shown = display::headless::window_image(hwnd);
  bool shown_lit = false;
  for (int x = f.title_rect.left; x < 150 && !shown_lit; ++x) {
    for (int y = f.title_rect.top; y < f.title_rect.bottom && !shown_lit; ++y) shown_lit = (shown.at(x, y) & 0xFFFFFF) != 0;
  }
  EXPECT_TRUE(shown_lit);
}

TEST_F(CaptionTitleTest, HiddenTitleIsNeverDrawn) {
  const win::HWND hwnd = make_window(300, 100, 0x000000);
  m_window.fields().show_title = false;
  m_window.set_caption("MMMMMM");
  display::headless::pump_messages();
  paint_window(m_window, true, false);
  const win::HDC layer = static_cast<win::HDC>(get_prop(hwnd, PROP_BACKGROUND_DC));
  for (int y = 0; y < 100; y += 3) {
    for (int x = 0; x < 300; x += 3) ASSERT_EQ(pixel_of(layer, x, y), 0xFF000000u) << x << "," << y;
  }
}

TEST_F(CaptionTitleTest, RefreshOfAWindowThatIsNotLayeredWaitsForThePaint) {
  const win::HWND hwnd = make_window(200, 100, 0x0000FF, 0);
  SkinWindowFields& f = m_window.fields();
  f.repaint_pending = false;
  refresh(m_window, false);
  EXPECT_EQ(f.repaint_pending, 1);
  display::headless::pump_messages();
  EXPECT_EQ(f.repaint_pending, 0);  // the paint came and presented
  EXPECT_EQ(get_prop(hwnd, PROP_FIRST_SHOWN), 1);
  EXPECT_FALSE(WindowExtras::of(m_window).first_show_pending);
}

}  // namespace
}  // namespace toolkit::testing
