// Copies of controls: a copy takes the values and starts without what has one owner (fade
// pictures, the animation timer, cached callbacks, its own cursor); assigning over a control lets
// go of what it held; copy_from between classes copies the part the two share.
#include <string>

#include "platform/win/gdi_objects.h"
#include "tests/toolkit/controls/control_fixture.h"
#include "tests/toolkit/support/cursor_file.h"
#include "toolkit/controls/link_label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit::testing {
namespace {

class ControlCopiesTest : public ControlTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120, 0x000000, 0);
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 10, .top = 10, .width = 40, .height = 20}, .caption = "a"}), 1);
    run_for(50);
    a.set_colours(0x112233, 0x445566);
    a.set_aux_value(7);
    m_fade = a.new_control_dc();
    ASSERT_TRUE(a.queue_animation(m_fade));
    m_cursor = cursor_from_bytes(cursor_file());
    ASSERT_TRUE(a.set_cursor({}, {}, {}, m_cursor));
    a.method_thunk(1, 0);
    ASSERT_EQ(a.thunk_cache().size(), 1u);
    ASSERT_NE(a.animation_timer(), 0u);
  }

  static bool dc_alive(win::HDC dc) { return win::detail::find_dc(dc) != nullptr; }
  // Destroying a destroyed cursor fails: true while it still exists (and then it is gone).
  static bool cursor_alive_then_gone(win::HCURSOR cursor) { return win::DestroyCursor(cursor) != 0; }

  win::HDC m_fade = 0;
  win::HCURSOR m_cursor = 0;
};

TEST_F(ControlCopiesTest, ACopyTakesTheValuesAndStartsWithoutWhatHasOneOwner) {
  {
    PlainControl copy(a);
    EXPECT_EQ(copy.text(), "a");
    EXPECT_EQ(copy.back_colour(), 0x112233);
    EXPECT_EQ(copy.second_colour(), 0x445566);
    EXPECT_EQ(copy.aux_value(), 7);
    EXPECT_TRUE(copy.animations().empty());
    EXPECT_EQ(copy.animation_timer(), 0u);
    EXPECT_TRUE(copy.thunk_cache().empty());
    EXPECT_EQ(copy.cursor(), 0u);
  }
  // The copy has gone; the original's fade, timer and cursor are untouched.
  ASSERT_EQ(a.animations().size(), 1u);
  EXPECT_TRUE(dc_alive(m_fade));
  EXPECT_NE(a.animation_timer(), 0u);
  EXPECT_EQ(a.cursor(), m_cursor);
  EXPECT_EQ(a.thunk_cache().size(), 1u);
  run_for(45 * 9);
  EXPECT_TRUE(a.animations().empty());
  EXPECT_FALSE(dc_alive(m_fade));
}

TEST_F(ControlCopiesTest, AssigningOverAControlReleasesItsFadePicturesAndItsOwnCursor) {
  const PlainControl earlier(a);
  // Assigning the control over itself keeps everything.
  const PlainControl& same = a;
  a = same;
  EXPECT_EQ(a.animations().size(), 1u);
  EXPECT_EQ(a.cursor(), m_cursor);

  a.set_aux_value(8);
  a = earlier;
  EXPECT_EQ(a.aux_value(), 7);
  EXPECT_TRUE(a.animations().empty());
  EXPECT_FALSE(dc_alive(m_fade));
  EXPECT_EQ(a.cursor(), 0u);
  EXPECT_FALSE(cursor_alive_then_gone(m_cursor));
  // The control keeps its number: it is still the one its record names.
  EXPECT_NE(a.record(), nullptr);
}

// The tip window runs for the button that made it: a copy makes its own when it is created, and
// a button keeps its tip window when a copy is assigned over it.
TEST_F(ControlCopiesTest, ATipWindowStaysWithTheButtonThatMadeIt) {
  Button button;
  ASSERT_GT(button.create(m_hwnd, {.place = {.left = 60, .top = 10}, .caption = "OK", .tip = "Tip"}), 0);
  const win::HWND tip_window = button.tooltip().window();
  ASSERT_NE(tip_window, 0u);
  const Button copy(button);
  EXPECT_EQ(copy.tooltip().window(), 0u);
  button.set_tip("Other");
  button = copy;
  EXPECT_EQ(button.tip(), "Tip");
  EXPECT_EQ(button.tooltip().window(), tip_window);
  EXPECT_EQ(win::IsWindow(tip_window), 1);
}

// copy_from copies the most derived part that both objects are: a button given a link's copy
// takes the control part and keeps its own tip; another button's copy brings the tip too.
TEST(ControlCopyFrom, CopiesThePartTheTwoClassesShare) {
  Button button;
  button.set_tip("mine");
  button.set_aux_value(1);
  LinkLabel link;
  link.set_aux_value(2);
  link.set_text_hint(3);

  button.copy_from(link);
  EXPECT_EQ(button.aux_value(), 2);
  EXPECT_EQ(button.tip(), "mine");

  Button other;
  other.set_tip("theirs");
  other.set_aux_value(4);
  button.copy_from(other);
  EXPECT_EQ(button.tip(), "theirs");
  EXPECT_EQ(button.aux_value(), 4);

  LinkLabel link_copy;
  link_copy.copy_from(link);
  EXPECT_EQ(link_copy.text_hint(), 3);
  EXPECT_EQ(link_copy.aux_value(), 2);

  // From a plain object only its own part: the control values stay.
  UiObject plain;
  plain.set_caption("plain");
  link_copy.copy_from(plain);
  EXPECT_EQ(link_copy.get_caption_text(), "plain");
  EXPECT_EQ(link_copy.aux_value(), 2);
  EXPECT_EQ(link_copy.text_hint(), 3);
}

}  // namespace
}  // namespace toolkit::testing
