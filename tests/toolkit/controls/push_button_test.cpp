// Push buttons on a real window, driven by injected mouse and keys on the virtual clock: the faces
// they show, where an icon goes, the events of hover, press, click and Space, and their tips.
#include "toolkit/controls/push_button.h"

#include <functional>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/decoded_image.h"

namespace toolkit::testing {
namespace {

// The button: 100 x 30 at (40, 40).
constexpr win::RECT BUTTON{40, 40, 140, 70};
constexpr int INSIDE_X = 90;
constexpr int INSIDE_Y = 55;
// Long enough for a whole fade (nine frames 45 ms apart).
constexpr win::UINT FADE_MS = 500;

bool is_red(std::uint32_t p) { return (p >> 24) > 0xE0 && ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) < 0x30; }

// The box of the red pixels of a control's layer.
win::RECT red_box(ControlBase& control) {
  const win::HDC layer = control.offscreen_dc();
  win::RECT box{control.width(), control.height(), 0, 0};
  for (int y = 0; y < control.height(); ++y) {
    for (int x = 0; x < control.width(); ++x) {
      if (!is_red(pixel_of(layer, x, y))) continue;
      box = {std::min<win::LONG>(box.left, x), std::min<win::LONG>(box.top, y), std::max<win::LONG>(box.right, x + 1),
             std::max<win::LONG>(box.bottom, y + 1)};
    }
  }
  return box;
}

class PushButtonTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200, 0x00FFFFFF); }

  std::int32_t make(Button& button, Button::CreateOptions o = {}) {
    o.place.left = BUTTON.left;
    o.place.top = BUTTON.top;
    o.place.width = BUTTON.right - BUTTON.left;
    o.place.height = BUTTON.bottom - BUTTON.top;
    return button.create(m_hwnd, o);
  }
  // The pixels of the face row by row, but for its rounded corners (a fade is clipped to them),
  // in a layer whose face starts at (offset, offset). The edges count: the border lines and the
  // press tint's line run along them.
  static std::vector<std::uint32_t> face(Button& button, int offset = 0) {
    constexpr int CORNER = 3;
    const auto in_corner = [&](int x, int y) {
      const bool at_side = x < CORNER || x >= button.width() - CORNER;
      return at_side && (y < CORNER || y >= button.height() - CORNER);
    };
    std::vector<std::uint32_t> out;
    for (int y = 0; y < button.height(); ++y) {
      for (int x = 0; x < button.width(); ++x) {
        if (!in_corner(x, y)) out.push_back(layer_pixel(button, x + offset, y + offset));
      }
    }
    return out;
  }

  bool tip_visible(const Button& button) const {
    const auto state = display::headless::window_state(button.tooltip().window());
    return state && state->visible;
  }
};

TEST_F(PushButtonTest, AStyleButtonStartsWithTheDefaultStyleOrTheOneGiven) {
  ButtonStyle blank{};
  blank.normal = {};
  blank.pressed = {};
  blank.hover = {};
  blank.corner_radius = 0;
  ButtonStyle own = default_button_style();
  own.normal.fill_colour = 0x0000FF;
  own.corner_radius = 0;
  struct Case {
    const char* name;
    std::optional<ButtonStyle> style;
    std::int32_t corner;
    std::int32_t fill;
    std::int32_t radius;
  };
  const Case cases[] = {
      {"none given", std::nullopt, 0, 0xECECEC, 3},
      {"none given, a corner radius", std::nullopt, 7, 0xECECEC, 7},
      {"a blank record", blank, 0, 0xECECEC, 3},
      {"a blank record, a corner radius", blank, 9, 0xECECEC, 9},
      {"its own, without radius", own, 6, 0x0000FF, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Button button;
    ASSERT_GT(make(button, {.style = k.style, .corner_radius = k.corner}), 0);
    EXPECT_EQ(button.look(), ButtonLook::Style);
    EXPECT_EQ(button.style().normal.fill_colour, k.fill);
    EXPECT_EQ(button.style().corner_radius, k.radius);
    button.destroy();
  }
  // A second create changes nothing.
  Button button;
  const std::int32_t index = make(button, {.caption = "OK"});
  EXPECT_EQ(button.create(m_hwnd, {.place = {.left = 5, .width = 10}, .caption = "Other", .corner_radius = 20}), index);
  EXPECT_EQ(button.text(), "OK");
  EXPECT_EQ(button.get_bounds(), BUTTON);
  EXPECT_EQ(button.style().corner_radius, 3);
  EXPECT_EQ(Button().create(0), 0);
  // A frame in every state implies the frame on hover.
  Button framed;
  framed.create_image(m_hwnd,
                      {.place = {.left = 200}, .caption = "F", .icon_look = {.hot_frame = false, .frame_always = true}});
  EXPECT_TRUE(framed.hot_frame());
  EXPECT_TRUE(framed.frame_always());
  Button plain;
  plain.create_image(m_hwnd, {.place = {.left = 200, .top = 100}, .caption = "P", .icon_look = {.hot_frame = false}});
  EXPECT_FALSE(plain.hot_frame());
}

TEST_F(PushButtonTest, TheFacesOfTheStyleLookDifferAndAPressShowsAtOnce) {
  Button button;
  make(button, {.caption = "OK"});
  const std::uint32_t normal = layer_pixel(button, 6, 15);
  // A light, opaque face with a darker border.
  EXPECT_EQ(normal >> 24, 0xFFu);
  EXPECT_GT(normal & 0xFF, 0xC0u);
  EXPECT_LT(layer_pixel(button, 0, 15) & 0xFF, normal & 0xFF);
  const std::vector<std::uint32_t> normal_face = face(button);
  button.paint(PAINT_HOVER);
  const std::vector<std::uint32_t> hover = face(button);
  button.paint(PAINT_PRESSED);
  const std::vector<std::uint32_t> pressed = face(button);
  EXPECT_NE(hover, normal_face);
  EXPECT_NE(pressed, normal_face);
  EXPECT_NE(pressed, hover);
  // Every other reason paints the normal face.
  button.paint(PAINT_FULL);
  EXPECT_EQ(face(button), normal_face);
  EXPECT_EQ(screen_pixel(BUTTON.left + 6, BUTTON.top + 15), normal);
}

TEST_F(PushButtonTest, APressTintAndAnIconChangeTheFacesAtOnce) {
  Button button;
  make(button, {.caption = "OK"});
  // Never given a colour, the press tint is 0: the pressed face has its extra line.
  button.paint(PAINT_PRESSED);
  const std::vector<std::uint32_t> tinted = face(button);
  button.set_colour(0x00FF00, 0xFFFFFF);
  EXPECT_EQ(button.colour(), 0x00FF00);
  button.paint(PAINT_PRESSED);
  EXPECT_NE(face(button), tinted);
  // An icon given later shows with the next paint, which set_icon makes itself.
  EXPECT_EQ(red_box(button).right, 0);
  button.set_icon(solid_png(10, 10, 0xFFFF0000));
  EXPECT_NEAR(red_box(button).right - red_box(button).left, 10, 1);
}

TEST_F(PushButtonTest, AnIconGoesLeftOfTheCaptionOrAboveIt) {
  const Bytes icon = solid_png(12, 12, 0xFFFF0000);
  struct Case {
    const char* caption;
    bool above;
  };
  for (const Case k : {Case{"Play", false}, Case{"Play", true}, Case{"", false}}) {
    SCOPED_TRACE(::testing::Message() << "'" << k.caption << "' above " << k.above);
    Button button;
    ASSERT_GT(button.create_image(m_hwnd, {.place = {.left = 20, .top = 20, .width = 120, .height = 60},
                                           .caption = k.caption,
                                           .icon_look = {.icon = icon, .icon_above = k.above}}),
              0);
    EXPECT_EQ(button.look(), ButtonLook::Flat);
    EXPECT_EQ(button.icon_above(), k.above);
    const win::RECT r = red_box(button);
    EXPECT_NEAR(r.right - r.left, 12, 1);
    EXPECT_NEAR(r.bottom - r.top, 12, 1);
    const win::RECT text = ink(button);
    const int icon_x = (r.left + r.right) / 2;
    const int icon_y = (r.top + r.bottom) / 2;
    if (std::string(k.caption).empty()) {
      EXPECT_NEAR(icon_x, 60, 2);
      EXPECT_NEAR(icon_y, 30, 2);
    } else if (k.above) {
      EXPECT_NEAR(icon_x, 60, 2);
      EXPECT_LT(r.bottom, text.top + 1);
    } else {
      EXPECT_NEAR(icon_y, 30, 2);
      EXPECT_LT(r.right, text.left + 1);
    }
    button.destroy();
  }
}

TEST_F(PushButtonTest, HoverPressClickAndLeaveThroughTheMouse) {
  Button button;
  const std::int32_t index = make(button, {.caption = "OK"});
  button.set_click_handler(logger("click"));
  button.set_mouse_enter_handler(logger("enter"));
  button.set_mouse_leave_handler(logger("leave"));
  const std::vector<std::uint32_t> normal = face(button);
  button.paint(PAINT_HOVER);
  const std::vector<std::uint32_t> hover = face(button);
  button.paint(PAINT_PRESSED);
  const std::vector<std::uint32_t> pressed = face(button);
  button.paint(PAINT_FULL);

  mouse_to(10, 10);
  mouse_to(INSIDE_X, INSIDE_Y);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"enter w " + std::to_string(index)}));
  // The hover face fades in over the normal one.
  wait(60);
  EXPECT_NE(face(button), normal);
  EXPECT_NE(face(button), hover);
  wait(FADE_MS);
  EXPECT_EQ(face(button), hover);

  // A press shows at once, also in the middle of a fade.
  press(INSIDE_X, INSIDE_Y);
  EXPECT_EQ(face(button), pressed);
  EXPECT_TRUE(take_log().empty());
  release(INSIDE_X, INSIDE_Y);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"click w " + std::to_string(index)}));
  wait(FADE_MS);
  EXPECT_EQ(face(button), hover);

  // A release away from the button is no click.
  wait(600);
  press(INSIDE_X, INSIDE_Y);
  mouse_to(200, 150);
  release(200, 150);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"leave w " + std::to_string(index)}));
  wait(FADE_MS);
  EXPECT_EQ(face(button), normal);
}

TEST_F(PushButtonTest, ReleasingSpaceOnTheFocusedButtonClicks) {
  Button button, other;
  const std::int32_t index = make(button, {.caption = "OK"});
  other.create(m_hwnd, {.place = {.left = 200, .top = 40}, .caption = "No"});
  button.set_click_handler(logger("click"));
  button.set_key_up_handler(logger("key up"));
  other.set_click_handler(logger("other"));
  click(INSIDE_X, INSIDE_Y);
  ASSERT_TRUE(button.has_focus());
  take_log();
  key(win::VK_SPACE, true);
  EXPECT_TRUE(take_log().empty());
  key(win::VK_SPACE, false);
  const std::string i = std::to_string(index);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"click w " + i, "key up w " + i + " 32 0"}));
  key(win::VK_RETURN, true);
  key(win::VK_RETURN, false);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"key up w " + i + " 13 0"}));
}

TEST_F(PushButtonTest, ADisabledButtonKeepsItsFace) {
  Button button;
  make(button, {.caption = "OK"});
  button.set_disabled(1);
  const std::vector<std::uint32_t> disabled = face(button);
  mouse_to(10, 10);
  mouse_to(INSIDE_X, INSIDE_Y);
  wait(FADE_MS);
  EXPECT_EQ(face(button), disabled);
  EXPECT_TRUE(button.animations().empty());
  mouse_to(10, 10);
  wait(FADE_MS);
  EXPECT_EQ(face(button), disabled);
  EXPECT_FALSE(button.render_face(true));
}

TEST_F(PushButtonTest, StateImagesTakeTheNormalImageForThoseLeftOut) {
  Button button;
  const Bytes normal = solid_png(50, 20, 0xFF0000FF);
  const Bytes hover = solid_png(50, 20, 0xFF00FF00);
  ASSERT_GT(button.create_states(m_hwnd, {.place = {.left = 10, .top = 10},
                                          .images = {.normal = normal, .hover = hover}}), 0);
  EXPECT_EQ(button.width(), 50);
  EXPECT_EQ(button.height(), 20);
  EXPECT_EQ(layer_pixel(button, 25, 10), 0xFF0000FFu);
  EXPECT_EQ(button.state_images().pressed, normal);
  button.paint(PAINT_HOVER);
  EXPECT_EQ(layer_pixel(button, 25, 10), 0xFF00FF00u);
  EXPECT_TRUE(button.set_state_images(std::nullopt, std::nullopt, hover));
  EXPECT_EQ(button.state_images().pressed, hover);
  EXPECT_EQ(button.state_images().normal, normal);
  Button styled;
  make(styled);
  EXPECT_FALSE(styled.set_state_images(hover));
  EXPECT_TRUE(styled.state_images().normal.empty());
}

TEST_F(PushButtonTest, ATipShowsOverTheButtonAndGoesWhenCleared) {
  Button button;
  make(button, {.caption = "OK", .tip = "Play the record"});
  ASSERT_NE(button.tooltip().window(), 0u);
  mouse_to(10, 10);
  mouse_to(INSIDE_X, INSIDE_Y);
  mouse_to(INSIDE_X + 1, INSIDE_Y);
  wait(win::GetDoubleClickTime() + 50);
  ASSERT_TRUE(tip_visible(button));
  EXPECT_EQ(button.tooltip().shown_tool(), button.get_index());
  // Next to the pointer, on the screen.
  win::RECT tip{};
  win::GetWindowRect(button.tooltip().window(), &tip);
  const win::POINT pointer = screen(m_hwnd, INSIDE_X + 1, INSIDE_Y);
  EXPECT_EQ(tip.left, pointer.x);
  EXPECT_GT(tip.top, pointer.y);
  EXPECT_EQ(display::headless::screenshot().at(tip.left + 2, tip.top + 2), 0xFFFFFFE1u);
  mouse_to(250, 150);
  EXPECT_FALSE(tip_visible(button));

  // A cleared tip no longer shows.
  button.set_tip("");
  EXPECT_EQ(button.tip(), "");
  EXPECT_EQ(button.tooltip().tool_count(), 0);
  mouse_to(INSIDE_X, INSIDE_Y);
  mouse_to(INSIDE_X + 1, INSIDE_Y);
  wait(win::GetDoubleClickTime() + 50);
  EXPECT_FALSE(tip_visible(button));

  // A tip given later shows from the next hover on.
  mouse_to(250, 150);
  button.set_tip("Again");
  mouse_to(INSIDE_X, INSIDE_Y);
  mouse_to(INSIDE_X + 1, INSIDE_Y);
  wait(win::GetDoubleClickTime() + 50);
  EXPECT_TRUE(tip_visible(button));
  // A click hides it.
  click(INSIDE_X + 1, INSIDE_Y);
  EXPECT_FALSE(tip_visible(button));
}

TEST_F(PushButtonTest, ACopyHasNoTipWindowOfItsOwnAndDestructionTakesTheTipAway) {
  Button button;
  make(button, {.caption = "OK", .tip = "Tip"});
  const win::HWND tip_window = button.tooltip().window();
  ASSERT_NE(tip_window, 0u);
  {
    Button copy(button);
    EXPECT_EQ(copy.tip(), "Tip");
    EXPECT_EQ(copy.tooltip().window(), 0u);
  }
  EXPECT_EQ(win::IsWindow(tip_window), 1);
  button.fire_destroy();
  EXPECT_EQ(win::IsWindow(tip_window), 0);
  EXPECT_EQ(button.tip(), "");
  EXPECT_EQ(button.style().corner_radius, 3);
}

// An image button and a state-image button, given every value of their look, are destroyed through
// their own message path: the look, colours, flags, images and tip go back to a new button's; the
// style stays.
TEST_F(PushButtonTest, DestructionPutsTheLookBackButTheStyle) {
  const Bytes png = solid_png(10, 10, 0xFFFF0000);
  const Placement place{.left = 40, .top = 40, .width = 100, .height = 30};
  struct Case {
    const char* name;
    std::function<std::int32_t(Button&)> make;
  };
  const Case cases[] = {
      {"image look",
       [&](Button& b) {
         return b.create_image(m_hwnd, {.place = place,
                                        .tip = "tip",
                                        .icon_look = {.icon = png,
                                                      .accent_colour = 0x123456,
                                                      .icon_above = true,
                                                      .frame_always = true}});
       }},
      {"state-image look",
       [&](Button& b) { return b.create_states(m_hwnd, {.place = place, .images = {.normal = png}, .tip = "tip"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button button;
    button.set_style({.corner_radius = 7});
    ASSERT_GT(c.make(button), 0);
    button.set_colour(0x00FF00, 0x0000FF);
    button.fire_destroy();
    EXPECT_EQ(button.look(), ButtonLook::Flat);
    EXPECT_EQ(button.colour(), 0);
    EXPECT_FALSE(button.icon_above());
    EXPECT_FALSE(button.hot_frame());
    EXPECT_FALSE(button.frame_always());
    EXPECT_TRUE(button.state_images().normal.empty());
    EXPECT_TRUE(button.state_images().hover.empty());
    EXPECT_EQ(button.tip(), "");
    EXPECT_EQ(button.tooltip().window(), 0u);
    EXPECT_EQ(button.style().corner_radius, 7);
  }
}

TEST_F(PushButtonTest, WithAStateEffectTheFadeWorksOnItsOwnCopyInsideTheFrame) {
  Button button;
  make(button, {.caption = "OK"});
  button.set_state_effect({.size = 3, .kind = 0, .normal_colour = 0x0000FF, .hover_colour = 0x00FF00,
                           .pressed_colour = 0xFF0000, .disabled_colour = 0x808080});
  button.redraw();
  const std::vector<std::uint32_t> normal = face(button, 3);
  button.paint(PAINT_HOVER);
  const std::vector<std::uint32_t> hover = face(button, 3);
  button.redraw();
  mouse_to(10, 10);
  mouse_to(INSIDE_X, INSIDE_Y);
  wait(FADE_MS);
  EXPECT_TRUE(button.animations().empty());
  EXPECT_EQ(face(button, 3), hover);
  mouse_to(10, 10);
  wait(FADE_MS);
  EXPECT_EQ(face(button, 3), normal);
}

}  // namespace
}  // namespace toolkit::testing
