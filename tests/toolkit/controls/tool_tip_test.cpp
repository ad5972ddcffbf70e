// The tooltip over a real skinned window on the headless desktop and the virtual clock, driven by
// injected mouse input and checked on the composed screen.
#include "toolkit/controls/tool_tip.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "tests/toolkit/controls/owner_window_fixture.h"

namespace toolkit {
namespace {

using display::input::Button;

// A tool's rectangle in the owner's client area.
constexpr win::RECT TOOL_RECT{20, 20, 120, 60};
// Premultiplied screen pixels of the tip's default look.
constexpr std::uint32_t TIP_BACK = 0xFFFFFFE1;
constexpr std::uint32_t TIP_FRAME = 0xFF767676;

class ToolTipTest : public OwnerWindowTest {
 protected:
  ~ToolTipTest() override { m_tip.destroy(); }

  // The screen point of a point in the owner's client area.
  win::POINT screen(int x, int y) const {
    win::POINT p{x, y};
    win::ClientToScreen(m_owner, &p);
    return p;
  }
  void move_to(win::POINT p) {
    display::headless::inject_mouse_move(p);
    display::headless::pump_messages();
  }
  void move_in_owner(int x, int y) { move_to(screen(x, y)); }
  void click_in_owner(int x, int y) {
    display::headless::inject_click(screen(x, y));
    display::headless::pump_messages();
  }
  static void wait(win::UINT ms) { display::headless::run_for(ms); }

  bool tip_visible() const {
    const auto state = display::headless::window_state(m_tip.window());
    return state && state->visible;
  }
  win::RECT tip_rect() const {
    win::RECT r{};
    win::GetWindowRect(m_tip.window(), &r);
    return r;
  }

  ToolTip m_tip;
};

TEST_F(ToolTipTest, TheTipWindowIsATopmostClickThroughPopUpThatIsNeverActivated) {
  for (const bool balloon : {false, true}) {
    SCOPED_TRACE(balloon);
    const win::HWND first = m_tip.create(m_owner, balloon);
    ASSERT_NE(first, 0u);
    const auto state = display::headless::window_state(first);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->visible);
    EXPECT_TRUE(state->topmost);
    EXPECT_TRUE(state->click_through);
    EXPECT_TRUE(state->no_activate);
    EXPECT_TRUE(state->tool_window);
    EXPECT_EQ(state->owner, m_owner);
    const auto style = static_cast<win::DWORD>(win::GetWindowLongA(first, win::GWL_STYLE));
    EXPECT_NE(style & TTS_ALWAYSTIP, 0u);
    EXPECT_EQ((style & TTS_BALLOON) != 0, balloon);
    EXPECT_EQ(m_tip.set_max_width(300), TOOLTIP_MAX_WIDTH);
    // A second create leaves exactly one tip window.
    const win::HWND second = m_tip.create(m_owner, balloon);
    EXPECT_NE(second, first);
    EXPECT_EQ(win::IsWindow(first), 0);
    EXPECT_EQ(m_tip.window(), second);
  }
  EXPECT_EQ(m_tip.create(0), 0u);
  EXPECT_EQ(m_tip.window(), 0u);
}

TEST_F(ToolTipTest, ShowsAfterTheHoverDelayNextToThePointer) {
  m_tip.create(m_owner);
  m_tip.add_tool("Play the record", 7, TOOL_RECT);
  move_in_owner(50, 30);
  wait(win::GetDoubleClickTime() - 50);
  EXPECT_FALSE(tip_visible());
  wait(100);
  ASSERT_TRUE(tip_visible());
  EXPECT_EQ(m_tip.shown_tool(), 7);
  // Below the pointer, clear of the cursor.
  const win::POINT pointer = screen(50, 30);
  const win::RECT r = tip_rect();
  EXPECT_EQ(r.left, pointer.x);
  EXPECT_EQ(r.top, pointer.y + 20);
  EXPECT_GT(r.right - r.left, 40);
  // On the screen: the frame, the background, and dark text inside.
  const win::detail::OwnedImage shot = display::headless::screenshot();
  EXPECT_EQ(shot.at(r.left, r.top + 5), TIP_FRAME);
  EXPECT_EQ(shot.at(r.left + 2, r.top + 2), TIP_BACK);
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) dark += (shot.at(x, y) & 0xFF) < 0x60 ? 1 : 0;
  }
  EXPECT_GT(dark, 10);
}

TEST_F(ToolTipTest, EveryMoveStartsTheDelayAgain) {
  m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  move_in_owner(50, 30);
  wait(300);
  move_in_owner(51, 30);
  wait(win::GetDoubleClickTime() - 50);
  EXPECT_FALSE(tip_visible());
  wait(100);
  EXPECT_TRUE(tip_visible());
}

TEST_F(ToolTipTest, HidesWhenThePointerLeavesTheToolOrTheOwner) {
  m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  move_in_owner(50, 30);
  wait(600);
  ASSERT_TRUE(tip_visible());
  move_in_owner(200, 150);  // still in the owner, outside the tool
  EXPECT_FALSE(tip_visible());
  EXPECT_FALSE(m_tip.shown_tool());
  wait(2000);
  EXPECT_FALSE(tip_visible());

  move_in_owner(50, 30);
  wait(600);
  ASSERT_TRUE(tip_visible());
  move_to({100, 100});  // off the owner
  EXPECT_FALSE(tip_visible());
  wait(2000);
  EXPECT_FALSE(tip_visible());
}

TEST_F(ToolTipTest, AClickHidesTheTipUntilThePointerLeavesTheTool) {
  m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  move_in_owner(50, 30);
  wait(600);
  ASSERT_TRUE(tip_visible());
  click_in_owner(50, 30);
  EXPECT_FALSE(tip_visible());
  move_in_owner(55, 35);
  wait(2000);
  EXPECT_FALSE(tip_visible());
  move_in_owner(200, 150);
  move_in_owner(50, 30);
  wait(600);
  EXPECT_TRUE(tip_visible());
}

TEST_F(ToolTipTest, ATipGoesAfterThePopUpTime) {
  m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  move_in_owner(50, 30);
  wait(600);
  ASSERT_TRUE(tip_visible());
  wait(win::GetDoubleClickTime() * 10 - 200);
  EXPECT_TRUE(tip_visible());
  wait(400);
  EXPECT_FALSE(tip_visible());
}

TEST_F(ToolTipTest, ToolsWithoutAreaOrTextShowNothing) {
  m_tip.create(m_owner);
  struct Case {
    const char* name;
    std::function<void(ToolTip&)> setup;
    bool shows;
  };
  const Case cases[] = {
      {"an empty rectangle", [](ToolTip& t) { t.add_tool("Tip", 1, win::RECT{}); }, false},
      {"an empty rectangle given an area",
       [](ToolTip& t) {
         t.add_tool("Tip", 1, win::RECT{});
         t.set_tool_rect(1, TOOL_RECT);
       },
       true},
      {"an empty text", [](ToolTip& t) { t.add_tool("", 1, TOOL_RECT); }, false},
      {"a tip cleared with set_tip", [](ToolTip& t) {
         t.add_tool("Tip", 1, TOOL_RECT);
         t.set_tip(1, "");
       },
       false},
      {"a tip set before its tool has an area", [](ToolTip& t) { t.set_tip(1, "Tip"); }, false},
      {"a tip set, then placed",
       [](ToolTip& t) {
         t.set_tip(1, "Tip");
         t.set_tool_rect(1, TOOL_RECT);
       },
       true},
      {"a callback tool",
       [](ToolTip& t) {
         t.add_callback_tool(TOOL_RECT, 1, [](std::int32_t id) { return "Tool " + std::to_string(id); });
       },
       true},
      {"a callback tool with nothing to say",
       [](ToolTip& t) { t.add_callback_tool(TOOL_RECT, 1, [](std::int32_t) { return std::string(); }); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    m_tip.delete_tool(1);
    k.setup(m_tip);
    move_in_owner(200, 150);
    move_in_owner(50, 30);
    wait(600);
    EXPECT_EQ(tip_visible(), k.shows);
  }
}

TEST_F(ToolTipTest, ClearingTheShownTipHidesItAndRemovesTheTool) {
  m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  m_tip.add_tool("Other", 2, win::RECT{150, 20, 250, 60});
  EXPECT_EQ(m_tip.tool_count(), 2);
  move_in_owner(50, 30);
  wait(600);
  ASSERT_TRUE(tip_visible());
  m_tip.set_tip(1, "");
  EXPECT_FALSE(tip_visible());
  EXPECT_EQ(m_tip.tool_count(), 1);
  move_in_owner(51, 30);
  wait(2000);
  EXPECT_FALSE(tip_visible());
  // The same id again replaces rather than adds.
  m_tip.add_tool("Again", 2, TOOL_RECT);
  EXPECT_EQ(m_tip.tool_count(), 1);
}

TEST_F(ToolTipTest, AToolWithoutRectangleCoversTheClientArea) {
  EXPECT_EQ(m_tip.tool_count(), 0);
  m_tip.add_tool("Tip", 1);  // no window yet: nothing
  EXPECT_EQ(m_tip.tool_count(), 0);
  m_tip.create(m_owner);
  win::RECT client{};
  win::GetClientRect(m_owner, &client);
  const win::RECT used = m_tip.add_tool("Tip", 1);
  EXPECT_EQ(used.right, client.right);
  EXPECT_EQ(used.bottom, client.bottom);
  move_in_owner(client.right - 5, client.bottom - 5);
  wait(600);
  EXPECT_TRUE(tip_visible());
}

TEST_F(ToolTipTest, TheOwnersDestructionTakesTheTipAlong) {
  const win::HWND tip = m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  move_in_owner(50, 30);
  wait(600);
  ASSERT_TRUE(tip_visible());
  win::DestroyWindow(m_owner);
  display::headless::pump_messages();
  EXPECT_EQ(win::IsWindow(tip), 0);
  EXPECT_EQ(m_tip.window(), 0u);
  EXPECT_EQ(m_tip.tool_count(), 0);
  wait(1000);
}

TEST_F(ToolTipTest, OneObjectOwnsTheTipWindow) {
  static_assert(!std::is_copy_constructible_v<ToolTip>);
  static_assert(!std::is_copy_assignable_v<ToolTip>);
  const win::HWND tip = m_tip.create(m_owner);
  m_tip.add_tool("Tip", 1, TOOL_RECT);
  {
    ToolTip moved(std::move(m_tip));
    EXPECT_EQ(moved.window(), tip);
    EXPECT_EQ(m_tip.window(), 0u);  // NOLINT: the moved-from object is empty by contract
    move_in_owner(50, 30);
    wait(600);
    EXPECT_TRUE(moved.shown_tool());
  }
  EXPECT_EQ(win::IsWindow(tip), 0);
  // The owner works on without the tooltip watching it.
  move_in_owner(60, 30);
  wait(600);
  EXPECT_NE(win::IsWindow(m_owner), 0);
  // A tooltip destroyed while the owner lives gives the owner its procedure back.
  const win::LONG before = win::GetWindowLongA(m_owner, win::GWL_WNDPROC);
  m_tip.create(m_owner);
  EXPECT_NE(win::GetWindowLongA(m_owner, win::GWL_WNDPROC), before);
  m_tip.destroy();
  EXPECT_EQ(win::GetWindowLongA(m_owner, win::GWL_WNDPROC), before);
}

}  // namespace
}  // namespace toolkit
