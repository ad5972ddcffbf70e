// One real window on the headless desktop holding labels, push buttons with tips and a meter driven
// by its timer, and a scripted mouse session through it: the events the program gets and what the
// screen shows at chosen pixels along the way.
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/controls/meter_control.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"

namespace toolkit::testing {
namespace {

// The layout, in client coordinates of a 360 x 220 window.
constexpr win::RECT TITLE{10, 10, 350, 40};
constexpr win::RECT STATUS{10, 180, 350, 210};
constexpr win::RECT PLAY{20, 60, 120, 90};
constexpr win::RECT STOP{140, 60, 240, 90};
constexpr win::RECT METER{20, 110, 220, 150};

constexpr win::POINT middle(const win::RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class ControlsEndToEndTest : public ControlsTest {
 protected:
  void SetUp() override {
    open_window(360, 220, 0x00FFFFFF);
    ASSERT_EQ(
        title.create(m_hwnd, place(TITLE, {.caption = "Velmora", .layout = {.horizontal_align = LABEL_ALIGN_CENTRE}})),
        1);
    ASSERT_EQ(status.create(m_hwnd, place(STATUS, {.caption = "Ready"})), 2);
    ASSERT_EQ(play.create(m_hwnd, {.place = {.left = PLAY.left, .top = PLAY.top, .width = 100, .height = 30},
                                   .caption = "Play",
                                   .tip = "Play the record"}),
              3);
    ASSERT_EQ(stop.create(m_hwnd, {.place = {.left = STOP.left, .top = STOP.top, .width = 100, .height = 30},
                                   .caption = "Stop",
                                   .tip = "Stop playing"}),
              4);
    ASSERT_EQ(meter.create(m_hwnd, {.place = {.left = METER.left, .top = METER.top, .width = 200, .height = 40},
                                    .type = CT_SPECTRUM}),
              5);
    for (Button* b : {&play, &stop}) {
      b->set_click_handler(logger("click"));
      b->set_mouse_enter_handler(logger("enter"));
      b->set_mouse_leave_handler(logger("leave"));
    }
    status.set_left_down_handler(logger("status down"));
  }

  static Label::CreateOptions place(const win::RECT& r, Label::CreateOptions o) {
    o.place.left = r.left;
    o.place.top = r.top;
    o.place.width = r.right - r.left;
    o.place.height = r.bottom - r.top;
    return o;
  }
  std::uint32_t at(win::POINT p) { return screen_pixel(p.x, p.y); }
  // A column of a button's face on the screen, left of its caption and clear of its corners.
  std::vector<std::uint32_t> face(const win::RECT& r) {
    const win::detail::OwnedImage shot = display::headless::screenshot();
    std::vector<std::uint32_t> column;
    for (int y = r.top + 3; y < r.bottom - 3; ++y) {
      const win::POINT p = screen(m_hwnd, r.left + 6, y);
      column.push_back(shot.at(p.x, p.y));
    }
    return column;
  }
  void mouse_to(win::POINT p) { ControlsTest::mouse_to(p.x, p.y); }
  // The dark pixels of the screen inside a client rectangle.
  win::RECT screen_ink(const win::RECT& r) {
    const win::detail::OwnedImage shot = display::headless::screenshot();
    const win::POINT origin = screen(m_hwnd, r.left, r.top);
    return dark_box([&](int x, int y) { return shot.at(origin.x + x, origin.y + y); }, r.right - r.left,
                    r.bottom - r.top);
  }
  bool tip_shown(const Button& b) const {
    const auto state = display::headless::window_state(b.tooltip().window());
    return state && state->visible;
  }

  Label title, status;
  Button play, stop;
  Meter meter{8};
};

TEST_F(ControlsEndToEndTest, AMouseSessionThroughLabelsButtonsTipsAndATimedMeter) {
  // At rest: the captions on the screen, the title centred, the buttons in their normal faces.
  const win::RECT title_ink = screen_ink(TITLE);
  ASSERT_GT(title_ink.right, title_ink.left);
  EXPECT_NEAR((title_ink.left + title_ink.right) / 2, (TITLE.right - TITLE.left) / 2, 4);
  EXPECT_LT(screen_ink(STATUS).left, 8);
  EXPECT_GT(screen_ink(PLAY).right, 0);
  const std::vector<std::uint32_t> play_normal = face(PLAY);
  const std::vector<std::uint32_t> stop_normal = face(STOP);
  EXPECT_EQ(play_normal, stop_normal);
  EXPECT_EQ(at({METER.left + 1, METER.top + 20}), METER_TRACK);

  // The meter runs on its own timer while the mouse moves.
  meter.start(100);
  mouse_to({300, 150});
  mouse_to(middle(PLAY));
  mouse_to({middle(PLAY).x + 2, middle(PLAY).y});
  EXPECT_EQ(take_log(), (std::vector<std::string>{"enter w 3"}));
  wait(win::GetDoubleClickTime() + 50);
  // The hover face has faded in and the tip shows next to the pointer.
  const std::vector<std::uint32_t> play_hover = face(PLAY);
  EXPECT_NE(play_hover, play_normal);
  ASSERT_TRUE(tip_shown(play));
  EXPECT_FALSE(tip_shown(stop));
  win::RECT tip{};
  win::GetWindowRect(play.tooltip().window(), &tip);
  EXPECT_EQ(display::headless::screenshot().at(tip.left + 2, tip.top + 2), 0xFFFFFFE1u);
  EXPECT_EQ(meter.level(), 5);
  EXPECT_EQ(at({METER.left + 49, METER.top + 20}), METER_BAR);
  EXPECT_EQ(at({METER.left + 50, METER.top + 20}), METER_TRACK);

  // A click: the pressed face at once, the tip gone, the click event, then the hover face again.
  display::headless::inject_mouse_button(screen(m_hwnd, middle(PLAY).x + 2, middle(PLAY).y),
                                         display::input::Button::Left, true);
  display::headless::pump_messages();
  const std::vector<std::uint32_t> play_pressed = face(PLAY);
  EXPECT_NE(play_pressed, play_hover);
  EXPECT_NE(play_pressed, play_normal);
  EXPECT_FALSE(tip_shown(play));
  release(middle(PLAY).x + 2, middle(PLAY).y);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"click w 3"}));
  wait(500);
  EXPECT_EQ(face(PLAY), play_hover);

  // Over to the other button: leave, enter, fades both ways, and the other tip.
  mouse_to(middle(STOP));
  mouse_to({middle(STOP).x + 2, middle(STOP).y});
  EXPECT_EQ(take_log(), (std::vector<std::string>{"leave w 3", "enter w 4"}));
  wait(win::GetDoubleClickTime() + 50);
  EXPECT_EQ(face(PLAY), play_normal);
  EXPECT_EQ(face(STOP), play_hover);
  EXPECT_TRUE(tip_shown(stop));
  EXPECT_FALSE(tip_shown(play));

  // Onto a label: the label's own event, no button event but the leave.
  click(middle(STATUS).x, middle(STATUS).y);
  EXPECT_EQ(take_log(),
            (std::vector<std::string>{"leave w 4", "status down w 2 " + std::to_string(middle(STATUS).x) + " " +
                                                       std::to_string(middle(STATUS).y) + " 0"}));
  EXPECT_FALSE(tip_shown(stop));
  wait(500);
  EXPECT_EQ(face(STOP), stop_normal);

  // The meter has reached its end and stopped its timer; the window shows the whole bar.
  wait(1000);
  EXPECT_EQ(meter.level(), 8);
  EXPECT_EQ(at({METER.left + 79, METER.top + 20}), METER_BAR);
  EXPECT_EQ(at({METER.left + 80, METER.top + 20}), METER_TRACK);

  // A caption set while the window shows is on the screen at once.
  const win::RECT before = screen_ink(STATUS);
  status.set_text("Playing the whole record now");
  EXPECT_GT(screen_ink(STATUS).right, before.right + 40);
}

}  // namespace
}  // namespace toolkit::testing
