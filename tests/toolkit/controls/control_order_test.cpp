// The drawing order of a window's controls: moves with the descendants, the top layer, and what
// the window then shows and where the mouse lands, with real labels on a real window.
#include <map>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/label.h"

namespace toolkit::testing {
namespace {

// Opaque label backgrounds (COLORREF) and the screen pixels they give.
constexpr std::int32_t RED_REF = 0x0000FF;
constexpr std::int32_t BLUE_REF = 0xFF0000;
constexpr std::int32_t GREEN_REF = 0x00FF00;

class ControlOrderTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(); }

  // A label with an opaque background.
  std::int32_t make(Label& label, win::RECT r, std::int32_t colour = RED_REF, std::int32_t parent = 0) {
    return label.create(m_hwnd, {.place = {.parent = parent,
                                           .left = r.left,
                                           .top = r.top,
                                           .width = r.right - r.left,
                                           .height = r.bottom - r.top},
                                 .back_colour = colour,
                                 .background_alpha = 255});
  }
  std::vector<std::int32_t>& order() { return window_record_of(m_hwnd)->draw_order; }
  std::vector<std::int32_t>& top_layer() { return window_record_of(m_hwnd)->top_layer; }
  // The drawing order as names.
  std::string named_order() {
    std::string out;
    for (const std::int32_t i : order()) out += m_names[i];
    return out;
  }

  std::map<std::int32_t, char> m_names;
};

TEST_F(ControlOrderTest, AMoveTakesTheControlWithItsDescendantsBeneathTheTarget) {
  Label a, b, c, d, e;
  m_names[make(a, {0, 0, 100, 100})] = 'A';
  m_names[make(b, {150, 0, 250, 100})] = 'B';
  m_names[make(c, {5, 5, 50, 50}, RED_REF, a.get_index())] = 'C';
  m_names[make(d, {50, 50, 90, 90}, RED_REF, a.get_index())] = 'D';
  m_names[make(e, {1, 1, 20, 20}, RED_REF, c.get_index())] = 'E';
  ASSERT_EQ(named_order(), "ACEDB");
  const std::vector<std::int32_t> created = order();

  struct Case {
    const char* name;
    Label* control;
    std::int32_t position;
    bool result;
    const char* order;
  };
  const Case cases[] = {
      {"to its own place", &a, 1, true, "ACEDB"},
      {"to a descendant's place", &a, 2, true, "ACEDB"},
      {"to the bottom", &b, 1, true, "BACED"},
      {"a child with its own child above its sibling", &c, 5, true, "ADCEB"},
      {"a child to the bottom, out from under its parent", &d, 1, true, "DACEB"},
      {"beneath the control just above it", &a, 5, true, "ACEDB"},
      {"beyond the list", &b, 6, true, "ACEDB"},
      {"position 0", &b, 0, false, "ACEDB"},
      {"a negative position", &b, -1, false, "ACEDB"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    order() = created;
    EXPECT_EQ(k.control->set_z_order(k.position), k.result);
    EXPECT_EQ(named_order(), k.order);
  }
  // Parents and children stay as they were.
  EXPECT_EQ(d.get_parent_index(), a.get_index());
  EXPECT_EQ(window_record_of(m_hwnd)->control(a.get_index())->children,
            (std::vector<std::int32_t>{c.get_index(), d.get_index()}));
}

TEST_F(ControlOrderTest, AControlOnNoWindowHasNoPlace) {
  Label loose;
  EXPECT_FALSE(loose.set_z_order(1));
  EXPECT_FALSE(loose.topmost());
  EXPECT_FALSE(loose.topmost(true));
}

TEST_F(ControlOrderTest, TheNewOrderShowsAtTheNextCompositionAndTakesTheMouse) {
  Label under, over;
  make(under, {20, 20, 120, 120}, RED_REF);
  make(over, {60, 60, 160, 160}, BLUE_REF);
  under.set_left_down_handler(logger("under"));
  over.set_left_down_handler(logger("over"));
  EXPECT_EQ(screen_pixel(80, 80), 0xFF0000FFu);
  press(80, 80);
  release(80, 80);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"over w 2 80 80 0"}));

  // Nothing is painted by the move itself; the next composition of the area shows it.
  ASSERT_TRUE(over.set_z_order(1));
  EXPECT_EQ(screen_pixel(80, 80), 0xFF0000FFu);
  under.redraw();
  EXPECT_EQ(screen_pixel(80, 80), 0xFFFF0000u);
  EXPECT_EQ(screen_pixel(140, 140), 0xFF0000FFu);
  wait(600);  // not a double click
  press(80, 80);
  release(80, 80);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"under w 1 80 80 0"}));
}

TEST_F(ControlOrderTest, TheTopLayerIsDrawnLastAndHitFirst) {
  Label low, high, top;
  make(low, {20, 20, 120, 120}, RED_REF);
  make(high, {60, 60, 160, 160}, BLUE_REF);
  make(top, {100, 100, 200, 200}, GREEN_REF);
  EXPECT_FALSE(low.topmost());
  EXPECT_TRUE(low.topmost(true));
  EXPECT_TRUE(low.topmost());
  EXPECT_EQ(top_layer(), (std::vector<std::int32_t>{low.get_index()}));
  // A control added later lies beneath those added before it.
  EXPECT_TRUE(high.topmost(true));
  EXPECT_EQ(top_layer(), (std::vector<std::int32_t>{high.get_index(), low.get_index()}));

  // The lowest control of the drawing order now wins over everything drawn after it.
  low.set_left_down_handler(logger("low"));
  high.set_left_down_handler(logger("high"));
  top.set_left_down_handler(logger("top"));
  high.redraw();
  low.redraw();
  EXPECT_EQ(screen_pixel(110, 110), 0xFFFF0000u);
  EXPECT_EQ(screen_pixel(150, 150), 0xFF0000FFu);
  EXPECT_EQ(screen_pixel(180, 180), 0xFF00FF00u);
  click(110, 110);
  click(150, 150);
  click(180, 180);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"low w 1 110 110 0", "high w 2 150 150 0", "top w 3 180 180 0"}));

  // Twice in the list, once taken out: still in it.
  EXPECT_TRUE(low.topmost(true));
  EXPECT_FALSE(low.topmost(false));
  EXPECT_TRUE(low.topmost());
  EXPECT_FALSE(low.topmost(false));
  EXPECT_FALSE(low.topmost());
  EXPECT_FALSE(low.topmost(false));
  EXPECT_EQ(top_layer(), (std::vector<std::int32_t>{high.get_index()}));
}

}  // namespace
}  // namespace toolkit::testing
