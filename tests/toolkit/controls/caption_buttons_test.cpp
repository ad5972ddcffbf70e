// The caption buttons of real skinned windows on the headless display and the virtual clock: the
// bar for each caption bit set and both sprite strips (order, positions, frames per look, tips),
// the restore look while maximised, and clicks through injected input running the window
// commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/caption_buttons.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/caption_frames.h"
#include "toolkit/render/compositor.h"

namespace toolkit::testing {
namespace {

// Tests act on the window through m_window and send input through m_hwnd. Buttons are numbered
// from 1, left to right, and input takes effect once the messages are pumped, so the helpers below
// pump after each injection.
class CaptionButtonsTest : public RenderTest {
 protected:
  CaptionButtonsTest() { m_hwnd = make_window(300, 200, 0x303030); }

  // Builds the bar of `bits` in `style` on the test window.
  ToolBar* build(std::int32_t bits, std::int32_t style) {
    // set_caption_buttons takes the bits alone and reads the style from the window's fields, so
    // the style has to be stored first. The bar is looked up afterwards; the result is null when
    // the bits or the style give no bar.
    m_window.fields().caption_button_style = style;
    set_caption_buttons(m_window, bits);
    display::headless::pump_messages();
    return caption_tool_bar(m_window);
  }

  std::vector<std::string> tips(const ToolBar& bar) {
    std::vector<std::string> out;
    for (std::int32_t i = 1; i <= bar.count(); ++i) out.push_back(bar.button_tip(i));
    return out;
  }

  // The window client point at the centre of caption button i.
  static win::POINT centre(const ToolBar& bar, std::int32_t i) {
    // Button rectangles are relative to the bar, so the bar's own offset is added. With a bar at
    // left 204 and a button from 0 to 30, x is 204 + 15 = 219.
    const win::RECT b = bar.get_bounds();
    const win::RECT r = bar.button_rect(i);
    return {b.left + (r.left + r.right) / 2, b.top + (r.top + r.bottom) / 2};
  }

  // How many pixels of button i in the bar's layer differ from frame `frame` of the style's strip.
  static int differences_from_frame(ToolBar& bar, std::int32_t i, std::int32_t style, std::int32_t frame) {
    // The strip is loaded afresh from the built-in images, so the comparison does not depend on
    // the image list the bar itself holds. One strip marks its clear pixels with a key colour, the
    // other is loaded without one.
    ImageList strip;
    if (style == CAPTION_STYLE_STRIP) {
      strip.load(builtin_images().caption_sprites, CAPTION_STRIP_KEY_COLOUR);
    } else {
      strip.load(builtin_images().caption_sprites_alt);
    }
    const Bytes bytes = strip.frame(frame);
    const win::HDC expected = create_image_dc(0, 0, &bytes);
    const win::RECT r = bar.button_rect(i);
    int differing = 0;
    for (int y = 0; y < r.bottom - r.top; ++y) {
      for (int x = 0; x < r.right - r.left; ++x) {
        // The bar's pixel is offset by the button's corner while the frame starts at 0, so a
        // result of 0 means that the picture matches and also sits exactly at the button's place.
        if (pixel_of(bar.offscreen_dc(), r.left + x, r.top + y) != pixel_of(expected, x, y)) ++differing;
      }
    }
    delete_dc(expected);
    return differing;
  }

  void move(win::POINT p) {
    display::headless::inject_mouse_move(screen(m_hwnd, p.x, p.y));
    display::headless::pump_messages();
  }
  void click(win::POINT p) {
    // The pointer arrives before the press, as with a real mouse. The 600 ms of virtual time
    // afterwards let the effects of the click run and keep the next click from counting as a
    // double click.
    move(p);
    display::headless::inject_click(screen(m_hwnd, p.x, p.y));
    display::headless::pump_messages();
    run_for(600);
  }

  win::HWND m_hwnd = 0;
};

TEST_F(CaptionButtonsTest, EachBitSetGivesItsButtonsInOrderAtTheTopRight) {
  struct Case {
    std::int32_t bits;
    std::int32_t style;
    std::int32_t width;
    std::int32_t top;
    std::vector<std::string> tips;
  };
  // The bits pick the buttons and the bar fixes their order. 13 is 8 + 4 + 1; a later test shows 9
  // giving menu and close, so the 4 adds minimise. Widths add up the same way in the strip style:
  // the five buttons take 154, menu, minimise and close take 98, and skin with maximise take the
  // remaining 56.
  const Case cases[] = {
      {13, CAPTION_STYLE_STRIP, 98, -2, {"菜单", "最小化", "关闭"}},
      {31, CAPTION_STYLE_STRIP, 154, -2, {"换肤", "菜单", "最小化", "最大化", "关闭"}},
      {31, CAPTION_STYLE_FRAMED, 151, -3, {"换肤", "菜单", "最小化", "最大化", "关闭"}},
      {CAPTION_CLOSE, CAPTION_STYLE_FRAMED, 39, -3, {"关闭"}},
      {CAPTION_MAXIMIZE | CAPTION_SKIN, CAPTION_STYLE_STRIP, 56, -2, {"换肤", "最大化"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bits " << c.bits << " style " << c.style);
    ToolBar* bar = build(c.bits, c.style);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(tips(*bar), c.tips);
    // x = client right - width + 2 with a border of 0.
    const win::RECT rect = caption_bar_rect(m_window);
    // For the 98 wide bar, left is 300 - 98 + 2 = 204 and the right edge 302, two pixels past the
    // client area.
    EXPECT_EQ(rect.left, 300 - c.width + 2);
    EXPECT_EQ(rect.top, c.top);
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, CAPTION_BAR_HEIGHT);
    // Building a bar also sets the window's size limits, with the bar's width as the minimum
    // width.
    EXPECT_EQ(m_window.fields().min_width, c.width);
    EXPECT_EQ(m_window.fields().min_height, CAPTION_MIN_TRACK_HEIGHT);
    EXPECT_EQ(m_window.caption_buttons(), c.bits);
    // Buttons touch each other and end at the bar's right edge.
    EXPECT_EQ(bar->button_rect(bar->count()).right, c.width);
    // The stored index counts from 1, so 0 can mean that there is no maximise button. With all
    // five buttons it is 4, with skin and maximise alone it is 2.
    const std::int32_t max_index = m_window.fields().maximize_button_index;
    if ((c.bits & CAPTION_MAXIMIZE) != 0) {
      EXPECT_EQ(bar->button_tip(max_index), "最大化");
    } else {
      EXPECT_EQ(max_index, 0);
    }
  }
}

TEST_F(CaptionButtonsTest, NoButtonsOrAnUnknownStyleLeaveNoBarAndTheLimitsAlone) {
  ASSERT_NE(build(31, CAPTION_STYLE_STRIP), nullptr);
  // The first build set this to 154. A value that no bar width gives shows whether the next call
  // writes the field at all.
  m_window.fields().min_width = 5;
  EXPECT_EQ(build(0, CAPTION_STYLE_STRIP), nullptr);
  EXPECT_EQ(caption_bar_rect(m_window).right, 0);
  EXPECT_EQ(m_window.fields().min_width, 5);
  // A bar has to exist again, so that the unknown style 2 is seen to remove it and not just to
  // make none. This build also overwrites the 5, which is why it is planted a second time.
  ASSERT_NE(build(31, CAPTION_STYLE_STRIP), nullptr);
  m_window.fields().min_width = 5;
  EXPECT_EQ(build(CAPTION_CLOSE, 2), nullptr);
  EXPECT_EQ(m_window.fields().min_width, 5);
}

TEST_F(CaptionButtonsTest, BuildingAgainLeavesOneBarOnTheWindow) {
  build(31, CAPTION_STYLE_STRIP);
  build(13, CAPTION_STYLE_STRIP);
  // The four calls go through three different entry points and mix both styles. Each has to remove
  // the bar before it, and the last one, 9 in the strip style, decides the tips checked below.
  rebuild_caption_buttons(m_window, 15, CAPTION_STYLE_FRAMED);
  set_caption_style(m_window, 9, CAPTION_STYLE_STRIP);
  const WindowRecord& record = *window_record_of(m_hwnd);
  int bars = 0;
  for (std::int32_t i = 1; i <= record.control_count(); ++i) {
    const ControlRecord* c = const_cast<WindowRecord&>(record).control(i);
    // Control slots are numbered from 1 and may be null or marked free, so both are passed over
    // before the type is compared.
    if (c != nullptr && !c->is_free && c->control_type == CT_TOOLBAR) ++bars;
  }
  EXPECT_EQ(bars, 1);
  ToolBar* bar = caption_tool_bar(m_window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(tips(*bar), (std::vector<std::string>{"菜单", "关闭"}));
  // The bar is in the window's top layer, above its other controls.
  ASSERT_FALSE(record.top_layer.empty());
  EXPECT_EQ(record.top_layer.front(), bar->get_index());
}

TEST_F(CaptionButtonsTest, EveryButtonShowsItsStripFramesPerLook) {
  for (const std::int32_t style : {CAPTION_STYLE_STRIP, CAPTION_STYLE_FRAMED}) {
    ToolBar* bar = build(31, style);
    ASSERT_NE(bar, nullptr);
    // The order has to match the bar from left to right, since button i is compared with the
    // layout of bits[i - 1].
    const std::int32_t bits[] = {CAPTION_SKIN, CAPTION_MENU, CAPTION_MINIMIZE, CAPTION_MAXIMIZE, CAPTION_CLOSE};
    for (std::int32_t i = 1; i <= 5; ++i) {
      const CaptionFrames f = caption_button_layout(style, bits[i - 1])->frames;
      SCOPED_TRACE(::testing::Message() << "style " << style << " button " << i);
      EXPECT_EQ(bar->button_rect(i).right - bar->button_rect(i).left, caption_button_layout(style, bits[i - 1])->width);
      EXPECT_EQ(differences_from_frame(*bar, i, style, f.normal), 0);
      // The look is asked for directly, without moving the mouse, so no timing affects the pixels
      // read next.
      bar->draw_button(i, {.hot = true});
      EXPECT_EQ(differences_from_frame(*bar, i, style, f.hot), 0);
      bar->draw_button(i, {.pressed = true});
      EXPECT_EQ(differences_from_frame(*bar, i, style, f.pressed), 0);
      // No draw call follows: the state change itself has to repaint the button.
      bar->set_button_state(i, TOOLBAR_BUTTON_DISABLED);
      // The framed strip has no disabled frames: the normal one stands in.
      EXPECT_EQ(differences_from_frame(*bar, i, style, f.disabled), 0);
      EXPECT_EQ(f.disabled, style == CAPTION_STYLE_FRAMED ? f.normal : f.pressed + 1);
      // Enabling it again brings back the normal look, which the check after the loop compares
      // with the hot frame.
      bar->set_button_state(i, TOOLBAR_BUTTON_ENABLED);
    }
    // Different looks are different pictures.
    EXPECT_GT(differences_from_frame(*bar, 5, style, caption_button_layout(style, CAPTION_CLOSE)->frames.hot), 0);
  }
}

TEST_F(CaptionButtonsTest, HoveringAButtonGivesItsTip) {
  ToolBar* bar = build(13, CAPTION_STYLE_STRIP);
  ASSERT_NE(bar, nullptr);
  const std::int32_t id = bar->get_index();
  // One tool, identified by the bar's control index, serves all the buttons. Its text has to
  // change as the pointer goes from one to the next.
  for (std::int32_t i : {1, 2, 3}) {
    move(centre(*bar, i));
    EXPECT_EQ(bar->tooltip().tool_text(id), bar->button_tip(i));
  }
}

TEST_F(CaptionButtonsTest, TheMaximiseButtonShowsTheRestoreLookWhileMaximisedAndRestores) {
  for (const std::int32_t style : {CAPTION_STYLE_STRIP, CAPTION_STYLE_FRAMED}) {
    SCOPED_TRACE(::testing::Message() << "style " << style);
    m_window.set_resizable(true);
    ToolBar* bar = build(CAPTION_CLOSE | CAPTION_MAXIMIZE | CAPTION_MINIMIZE, style);
    ASSERT_NE(bar, nullptr);
    const std::int32_t max_index = m_window.fields().maximize_button_index;
    // Minimise is 1 and close is 3. The index is taken before maximising and stays valid, because
    // neither the click nor the rebuild changes the set of buttons.
    ASSERT_EQ(max_index, 2);
    const CaptionFrames maximise = caption_button_layout(style, CAPTION_MAXIMIZE)->frames;
    const CaptionFrames restore = caption_restore_layout(style)->frames;

    click(centre(*bar, max_index));
    EXPECT_TRUE(m_window.is_maximized());
    // Looked up again because the change of window state may have rebuilt the bar, which would
    // leave the old pointer dangling.
    bar = caption_tool_bar(m_window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->button_tip(max_index), "还原");
    EXPECT_EQ(bar->button(max_index)->image_normal, restore.normal);
    EXPECT_EQ(bar->button(max_index)->image_hot, restore.hot);
    EXPECT_EQ(bar->button(max_index)->image_pressed, restore.pressed);
    // The bar follows the window's new right edge.
    win::RECT client{};
    win::GetClientRect(m_hwnd, &client);
    EXPECT_EQ(caption_bar_rect(m_window).right, client.right);
    // Rebuilding while maximised keeps the restore look.
    rebuild_caption_buttons(m_window, CAPTION_CLOSE | CAPTION_MAXIMIZE | CAPTION_MINIMIZE, std::nullopt);
    bar = caption_tool_bar(m_window);
    EXPECT_EQ(bar->button_tip(max_index), "还原");
    // The pointer has to leave the button first, or the hot frame would be compared with the
    // normal one.
    move({5, 150});
    EXPECT_EQ(differences_from_frame(*bar, max_index, style, restore.normal), 0);

    // The same button now restores, and its tip and frames go back with it. This also returns the
    // window to its normal size before the second style's pass.
    click(centre(*bar, max_index));
    EXPECT_FALSE(m_window.is_maximized());
    EXPECT_EQ(bar->button_tip(max_index), "最大化");
    EXPECT_EQ(bar->button(max_index)->image_normal, maximise.normal);
    move({5, 150});
    run_for(600);
    EXPECT_EQ(differences_from_frame(*bar, max_index, style, maximise.normal), 0);
  }
}

TEST_F(CaptionButtonsTest, MenuSkinAndCloseButtonsRunTheirActions) {
  std::vector<std::string> calls;
  const auto routine = [&calls](std::string name) {
    // The name is copied because the routine outlives this call. The list is held by reference and
    // belongs to the test body.
    return support::Routine([&calls, name](std::span<const support::Value>) -> support::Value {
      calls.push_back(name);
      return 0;
    });
  };
  m_window.fields().on_menu_button = routine("menu");
  m_window.fields().on_skin_button = routine("skin");
  ToolBar* bar = build(CAPTION_SKIN | CAPTION_MENU | CAPTION_CLOSE, CAPTION_STYLE_STRIP);
  ASSERT_NE(bar, nullptr);
  // Skin is button 1, menu 2 and close 3. Clicking the second before the first makes the recorded
  // order prove which button ran which routine.
  click(centre(*bar, 2));
  click(centre(*bar, 1));
  EXPECT_EQ(calls, (std::vector<std::string>{"menu", "skin"}));

  // A press on the menu button and a release over close is no click: the window stays.
  const win::POINT menu = centre(*bar, 2);
  const win::POINT close = centre(*bar, 3);
  move(menu);
  // Press and release are injected separately here because click() does both at one point.
  display::headless::inject_mouse_button(screen(m_hwnd, menu.x, menu.y), display::input::Button::Left, true);
  display::headless::pump_messages();
  move(close);
  display::headless::inject_mouse_button(screen(m_hwnd, close.x, close.y), display::input::Button::Left, false);
  display::headless::pump_messages();
  run_for(600);
  EXPECT_NE(win::IsWindow(m_hwnd), 0);
  EXPECT_EQ(calls.size(), 2u);

  click(close);
  run_for(600);
  // Closing may destroy the window or merely hide it, and either result is accepted.
  EXPECT_TRUE(win::IsWindow(m_hwnd) == 0 || win::IsWindowVisible(m_hwnd) == 0);
  // The window object is a fixture member and outlives the local list, so the routines that refer
  // to the list are taken off before it goes.
  m_window.fields().on_menu_button = {};
  m_window.fields().on_skin_button = {};
}

TEST_F(CaptionButtonsTest, AWindowCreatedWithCaptionButtonsHasItsBar) {
  SkinWindow::CreateOptions o;
  o.x = 50;
  o.y = 50;
  o.width = 240;
  o.height = 160;
  o.background_colour = 0x202020;
  o.caption_buttons = CAPTION_CLOSE | CAPTION_MINIMIZE | CAPTION_MENU;
  o.caption = "";
  ASSERT_NE(m_other.create(o), 0);
  display::headless::pump_messages();
  ToolBar* bar = caption_tool_bar(m_other);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(tips(*bar), (std::vector<std::string>{"菜单", "最小化", "关闭"}));
  // The bar is on the screen at the top right.
  const win::RECT rect = caption_bar_rect(m_other);
  EXPECT_EQ(rect.right - rect.left, 98);
  // This reads the composed window and not the bar's own layer. The first point lies on the bar
  // and the second on plain background, so a bar that was built but never shown would make them
  // equal.
  const std::uint32_t shown = display::headless::window_image(m_other.hwnd()).at(rect.right - 20, rect.top + 10);
  EXPECT_NE(shown, display::headless::window_image(m_other.hwnd()).at(20, 100));
  // A destroyed window's bar is gone; building on the object's next window makes a new one.
  win::DestroyWindow(m_other.hwnd());
  display::headless::pump_messages();
  EXPECT_EQ(caption_tool_bar(m_other), nullptr);
  // The same object and options are used again, so a bar index left over from the destroyed window
  // would show up here.
  ASSERT_NE(m_other.create(o), 0);
  display::headless::pump_messages();
  ASSERT_NE(caption_tool_bar(m_other), nullptr);
  EXPECT_EQ(caption_tool_bar(m_other)->count(), 3);
}

}  // namespace
}  // namespace toolkit::testing
