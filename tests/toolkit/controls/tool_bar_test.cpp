// The button bar on a real skinned window of the headless display, on the virtual clock: its
// model (insertion, layout, hit test, check modes) and, through injected mouse input, hover with
// its tip, press, release and click, checked looks and the leave; looks are read from the pixels
// the window shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/headless/headless.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/render/compositor.h"

namespace toolkit::testing {
namespace {

using support::Value;

// The looks of every test button: frames 1 to 4 of the test strip.
constexpr std::uint32_t NORMAL = 0xFFFF0000;
constexpr std::uint32_t HOT = 0xFF00FF00;
constexpr std::uint32_t PRESSED = 0xFF0000FF;
constexpr std::uint32_t DISABLED = 0xFF808080;

// The bar sits at (10, 20), three 28 x 21 buttons side by side.
constexpr int BAR_LEFT = 10;
constexpr int BAR_TOP = 20;
constexpr int BUTTON_W = 28;
constexpr int BUTTON_H = 21;

class ToolBarTest : public RenderTest {
 protected:
  ToolBarTest() {
    m_hwnd = make_window(300, 120, 0x000000);
    for (std::uint32_t colour : {NORMAL, HOT, PRESSED, DISABLED}) m_images.add(solid_png(BUTTON_W, BUTTON_H, colour));
  }
  ~ToolBarTest() override { m_bar.set_click_handler({}); }

  std::int32_t make_bar(std::int32_t check_mode = TOOLBAR_CHECK_NONE, int buttons = 3) {
    const std::int32_t index = m_bar.create(m_hwnd, m_images,
                                            {.place = {.left = BAR_LEFT,
                                                       .top = BAR_TOP,
                                                       .width = 3 * BUTTON_W,
                                                       .height = BUTTON_H},
                                             .check_mode = check_mode});
    for (int i = 0; i < buttons; ++i) {
      m_bar.insert_button({.normal = 1, .hot = 2, .pressed = 3, .disabled = 4, .tip = "tip " + std::to_string(i + 1)});
    }
    m_bar.set_click_handler(support::Routine([this](std::span<const Value> v) -> Value {
      m_clicks.push_back({v[0], v[1], v[2]});
      return 0;
    }));
    settle();
    return index;
  }

  // The centre of button i (from 1) in window client coordinates.
  static int cx(int i) { return BAR_LEFT + BUTTON_W * (i - 1) + BUTTON_W / 2; }
  static constexpr int CY = BAR_TOP + BUTTON_H / 2;

  std::uint32_t look(int i) { return display::headless::window_image(m_hwnd).at(cx(i), CY); }
  std::vector<std::uint32_t> looks() { return {look(1), look(2), look(3)}; }

  void move(int x, int y) { inject_mouse_move_at(m_hwnd, x, y); }
  void button(int x, int y, bool down) { inject_left_button_at(m_hwnd, x, y, down); }
  // Lets every fade run to its end.
  static void settle() { run_for(600); }

  win::HWND m_hwnd = 0;
  ImageList m_images;
  ToolBar m_bar;
  std::vector<std::array<Value, 3>> m_clicks;
};

TEST_F(ToolBarTest, InsertingPlacesButtonsAndRefusesPositionsBelowOne) {
  make_bar(TOOLBAR_CHECK_NONE, 0);
  EXPECT_EQ(m_bar.insert_button({.normal = 1, .tip = "a"}), 1);
  EXPECT_EQ(m_bar.insert_button({.normal = 1, .tip = "b"}), 2);
  EXPECT_EQ(m_bar.insert_button({.normal = 1, .tip = "c", .position = 0}), 0);
  EXPECT_EQ(m_bar.insert_button({.normal = 1, .tip = "c", .position = -3}), 0);
  EXPECT_EQ(m_bar.count(), 2);
  EXPECT_EQ(m_bar.insert_button({.normal = 1, .tip = "c", .position = 7}), 3);
  EXPECT_EQ(m_bar.insert_button({.normal = 1, .tip = "first", .position = 1}), 1);
  EXPECT_EQ(m_bar.button_tip(1), "first");
  EXPECT_EQ(m_bar.button_tip(2), "a");
  EXPECT_EQ(m_bar.button_tip(4), "c");
  EXPECT_EQ(m_bar.button_tip(5), "");
  // Sizes come from the normal frame; a frame that does not exist gives 0 by 0.
  EXPECT_EQ(m_bar.button(1)->width, BUTTON_W);
  EXPECT_EQ(m_bar.button(1)->height, BUTTON_H);
  EXPECT_EQ(m_bar.button(1)->image_disabled, 1);
  EXPECT_EQ(m_bar.insert_button({.normal = 9}), 5);
  EXPECT_EQ(m_bar.button(5)->width, 0);
  // Values and neutral answers for indices outside the bar.
  EXPECT_TRUE(m_bar.set_button_value(2, 77));
  EXPECT_EQ(m_bar.button_value(2), 77);
  EXPECT_FALSE(m_bar.set_button_value(6, 1));
  EXPECT_EQ(m_bar.button_value(0), 0);
  EXPECT_FALSE(m_bar.delete_button(6));
  EXPECT_FALSE(m_bar.set_button_state(0));
  EXPECT_EQ(m_bar.button_rect(9).right, 0);
}

TEST_F(ToolBarTest, LayoutPutsButtonsInARowOrAColumnCentredAcross) {
  struct Case {
    bool vertical;
    std::int32_t spacing;
    std::int32_t bar_w, bar_h, button_w, button_h;
    std::array<win::RECT, 3> rects;
  };
  const Case cases[] = {
      {false, 0, 84, 21, 28, 21, {{{0, 0, 28, 21}, {28, 0, 56, 21}, {56, 0, 84, 21}}}},
      {false, 2, 84, 21, 28, 21, {{{0, 0, 28, 21}, {30, 0, 58, 21}, {60, 0, 88, 21}}}},
      {false, 0, 84, 21, 28, 18, {{{0, 1, 28, 19}, {28, 1, 56, 19}, {56, 1, 84, 19}}}},
      {false, 0, 84, 21, 28, 24, {{{0, -1, 28, 23}, {28, -1, 56, 23}, {56, -1, 84, 23}}}},
      {true, 3, 30, 80, 20, 10, {{{5, 0, 25, 10}, {5, 13, 25, 23}, {5, 26, 25, 36}}}},
  };
  for (const Case& c : cases) {
    ToolBar bar;
    ASSERT_GT(bar.create(m_hwnd, m_images,
                         {.place = {.width = c.bar_w, .height = c.bar_h},
                          .spacing = c.spacing,
                          .vertical = c.vertical}),
              0);
    for (int i = 0; i < 3; ++i) bar.insert_button({.normal = 1, .width = c.button_w, .height = c.button_h});
    for (int i = 0; i < 3; ++i) {
      const win::RECT r = bar.button_rect(i + 1);
      const win::RECT& e = c.rects[static_cast<std::size_t>(i)];
      EXPECT_TRUE(r.left == e.left && r.top == e.top && r.right == e.right && r.bottom == e.bottom)
          << "vertical " << c.vertical << " spacing " << c.spacing << " button " << i + 1 << ": " << r.left << ","
          << r.top << "," << r.right << "," << r.bottom;
    }
    bar.fire_destroy();
  }
}

TEST_F(ToolBarTest, HitTestCountsEveryEdgeAndSkipsButtonsThatAreNotEnabled) {
  make_bar();
  struct Case {
    int x, y;
    std::int32_t hit;
  };
  const Case cases[] = {
      {BAR_LEFT, BAR_TOP, 1},
      {BAR_LEFT + 27, BAR_TOP + 20, 1},
      {BAR_LEFT + 28, BAR_TOP, 1},  // the edge two buttons share: the lower index
      {BAR_LEFT + 29, BAR_TOP, 2},
      {BAR_LEFT + 84, BAR_TOP + 21, 3},  // right and bottom edges are inside
      {BAR_LEFT + 85, BAR_TOP, 0},
      {BAR_LEFT - 1, BAR_TOP, 0},
      {BAR_LEFT + 40, BAR_TOP + 22, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(m_bar.hit_test(c.x, c.y), c.hit) << c.x << "," << c.y;

  m_bar.set_button_state(2, TOOLBAR_BUTTON_DISABLED);
  EXPECT_EQ(m_bar.hit_test(cx(2), CY), 0);
  EXPECT_EQ(look(2), DISABLED);
  // Another state is drawn like an enabled button but ignores the mouse too.
  m_bar.set_button_state(3, 2);
  EXPECT_EQ(m_bar.hit_test(cx(3), CY), 0);
  EXPECT_EQ(look(3), NORMAL);

  for (int i = 3; i >= 1; --i) EXPECT_TRUE(m_bar.delete_button(i));
  EXPECT_EQ(m_bar.hit_test(cx(1), CY), 0);
  EXPECT_EQ(m_bar.count(), 0);
}

TEST_F(ToolBarTest, CheckModesKeepOrIgnoreCheckedFlags) {
  // No check mode: no flags at all.
  make_bar(TOOLBAR_CHECK_NONE, 0);
  m_bar.insert_button({.normal = 1, .checked = 1});
  EXPECT_EQ(m_bar.checked(1), 0);
  EXPECT_FALSE(m_bar.set_checked(1, 1));
  EXPECT_FALSE(m_bar.uncheck());
  m_bar.fire_destroy();

  // Program-kept flags: exclusive with value 0 checks every other button.
  ToolBar bar;
  ASSERT_GT(bar.create(m_hwnd, m_images,
                       {.place = {.left = BAR_LEFT, .top = BAR_TOP, .width = 84, .height = 21},
                        .check_mode = TOOLBAR_CHECK_PROGRAM}),
            0);
  for (int i = 0; i < 3; ++i) bar.insert_button({.normal = 1, .hot = 2, .pressed = 3, .checked = 1});
  EXPECT_TRUE(bar.set_checked(2, 0, true));
  EXPECT_EQ(bar.checked(1), 1);
  EXPECT_EQ(bar.checked(2), 0);
  EXPECT_EQ(bar.checked(3), 1);
  EXPECT_TRUE(bar.set_checked(3, 1, true));
  EXPECT_EQ(bar.checked(1), 0);
  EXPECT_EQ(bar.checked(3), 1);
  settle();
  // A checked button shows its pressed frame.
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{NORMAL, NORMAL, PRESSED}));
  EXPECT_FALSE(bar.uncheck(4));
  EXPECT_TRUE(bar.uncheck());
  EXPECT_EQ(bar.checked(3), 0);
  EXPECT_EQ(look(3), NORMAL);
  bar.fire_destroy();
}

TEST_F(ToolBarTest, CreatingAgainAnswersTheIndexAndChangesNothing) {
  const std::int32_t index = make_bar();
  ImageList other;
  other.add(solid_png(5, 5, HOT));
  EXPECT_EQ(m_bar.create(m_hwnd, other, {.place = {.left = 0, .top = 0, .width = 5, .height = 5}}), index);
  EXPECT_EQ(m_bar.width(), 84);
  EXPECT_EQ(m_bar.image_list().count(), 4);
  EXPECT_EQ(m_bar.count(), 3);
}

TEST_F(ToolBarTest, HoverFadesTheHotFrameInAndTheTipFollowsTheButton) {
  make_bar();
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{NORMAL, NORMAL, NORMAL}));
  move(cx(1), CY);
  // The fade starts below full strength and ends on the hot frame.
  EXPECT_NE(look(1), HOT);
  settle();
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{HOT, NORMAL, NORMAL}));
  EXPECT_EQ(m_bar.hot_index(), 1);
  const std::int32_t id = m_bar.get_index();
  EXPECT_EQ(m_bar.tooltip().tool_text(id), "tip 1");
  const win::RECT tip1 = *m_bar.tooltip().tool_rect(id);
  EXPECT_EQ(tip1.left, BAR_LEFT);
  EXPECT_EQ(tip1.top, BAR_TOP);
  EXPECT_EQ(tip1.right, BAR_LEFT + BUTTON_W);
  EXPECT_EQ(tip1.bottom, BAR_TOP + BUTTON_H);

  // Straight onto button 2: button 1 fades back, button 2 to hot; the tip is button 2's.
  move(cx(2), CY);
  settle();
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{NORMAL, HOT, NORMAL}));
  EXPECT_EQ(m_bar.tooltip().tool_text(id), "tip 2");
  EXPECT_EQ(m_bar.tooltip().tool_rect(id)->left, BAR_LEFT + BUTTON_W);
  // The tip shows once the pointer rests there (the tip window sees the next move in the new
  // rectangle).
  move(cx(2) + 1, CY);
  run_for(win::GetDoubleClickTime() + 100);
  EXPECT_EQ(m_bar.tooltip().shown_tool(), id);

  // Off the bar: the hot button goes back and nothing is hot.
  move(200, 90);
  settle();
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{NORMAL, NORMAL, NORMAL}));
  EXPECT_EQ(m_bar.hot_index(), 0);
}

TEST_F(ToolBarTest, AReleaseOverThePressedButtonClicksIt) {
  const std::int32_t index = make_bar();
  move(cx(3), CY);
  button(cx(3), CY, true);
  // Pressing shows the pressed frame at once.
  EXPECT_EQ(look(3), PRESSED);
  EXPECT_EQ(m_bar.pressed_index(), 3);
  button(cx(3), CY, false);
  EXPECT_EQ(look(3), HOT);
  ASSERT_EQ(m_clicks.size(), 1u);
  EXPECT_EQ(m_clicks[0], (std::array<Value, 3>{static_cast<Value>(m_hwnd), index, 3}));
  EXPECT_EQ(m_bar.pressed_index(), 0);
}

TEST_F(ToolBarTest, APressOnOneButtonAndAReleaseOverAnotherIsNoClick) {
  const std::int32_t index = make_bar();
  move(cx(1), CY);
  button(cx(1), CY, true);
  move(cx(2), CY);
  button(cx(2), CY, false);
  settle();
  // The release still reaches the routine, with no button; the button under it is drawn hot.
  ASSERT_EQ(m_clicks.size(), 1u);
  EXPECT_EQ(m_clicks[0], (std::array<Value, 3>{static_cast<Value>(m_hwnd), index, 0}));
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{NORMAL, HOT, NORMAL}));

  // A release over a disabled button reports no button either.
  m_bar.set_button_state(1, TOOLBAR_BUTTON_DISABLED);
  m_clicks.clear();
  move(cx(1), CY);
  button(cx(1), CY, true);
  button(cx(1), CY, false);
  ASSERT_EQ(m_clicks.size(), 1u);
  EXPECT_EQ(m_clicks[0][2], 0);
  EXPECT_EQ(look(1), DISABLED);
}

TEST_F(ToolBarTest, SingleCheckModeChecksThePressedButtonAndUnchecksTheOthers) {
  const std::int32_t index = make_bar(TOOLBAR_CHECK_SINGLE);
  for (int b : {2, 1}) {
    move(cx(b), CY);
    button(cx(b), CY, true);
    EXPECT_EQ(m_bar.checked(b), 1);
    button(cx(b), CY, false);
    settle();
    ASSERT_FALSE(m_clicks.empty());
    EXPECT_EQ(m_clicks.back(), (std::array<Value, 3>{static_cast<Value>(m_hwnd), index, b}));
  }
  EXPECT_EQ(m_bar.checked(2), 0);
  EXPECT_EQ(m_bar.checked(3), 0);
  // The checked button keeps its pressed frame under the mouse and after the mouse left.
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{PRESSED, NORMAL, NORMAL}));
  move(200, 90);
  settle();
  EXPECT_EQ(looks(), (std::vector<std::uint32_t>{PRESSED, NORMAL, NORMAL}));
}

TEST_F(ToolBarTest, ProgramCheckModeShowsNoPressedLookForAPress) {
  make_bar(TOOLBAR_CHECK_PROGRAM);
  move(cx(2), CY);
  settle();
  button(cx(2), CY, true);
  EXPECT_NE(look(2), PRESSED);
  EXPECT_EQ(m_bar.checked(2), 0);
  button(cx(2), CY, false);
  EXPECT_EQ(m_bar.checked(2), 0);
  EXPECT_EQ(m_clicks.back()[2], 2);
}

TEST_F(ToolBarTest, AButtonDrawnWhileTheWindowWaitsForARepaintIsCopiedAtOnce) {
  make_bar();
  win::InvalidateRect(m_hwnd, nullptr, 0);
  m_bar.draw_button(2, {.refresh = true, .animate = true, .hot = true});
  EXPECT_TRUE(m_bar.animations().empty() || m_bar.animations().front().finished);
  EXPECT_EQ(pixel_of(m_bar.offscreen_dc(), BUTTON_W + 5, 5), HOT);
}

TEST_F(ToolBarTest, HidingTheBarCollapsesItsTipAndDestroyingItClearsIt) {
  make_bar();
  move(cx(1), CY);
  settle();
  const std::int32_t id = m_bar.get_index();
  m_bar.set_visible(0);
  const win::RECT r = *m_bar.tooltip().tool_rect(id);
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);

  m_bar.fire_destroy();
  EXPECT_EQ(m_bar.count(), 0);
  EXPECT_EQ(m_bar.image_list().count(), 0);
  EXPECT_EQ(m_bar.hit_test(cx(1), CY), 0);
  EXPECT_EQ(m_bar.tooltip().window(), 0);
}

TEST_F(ToolBarTest, ACaptureHoldsEveryButton) {
  make_bar(TOOLBAR_CHECK_PROGRAM);
  m_bar.set_checked(3, 1);
  const Bytes png = m_bar.capture_image(std::nullopt, std::nullopt, std::nullopt, true);
  ASSERT_FALSE(png.empty());
  const win::HDC dc = create_image_dc(84, 21, &png);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(pixel_of(dc, 14, 10), NORMAL);
  EXPECT_EQ(pixel_of(dc, 42, 10), NORMAL);
  EXPECT_EQ(pixel_of(dc, 70, 10), PRESSED);
  delete_dc(dc);
}

}  // namespace
}  // namespace toolkit::testing
