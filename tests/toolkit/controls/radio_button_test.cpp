// Radio buttons on a real window, driven by injected mouse input on the virtual clock: groups per
// parent across the three kinds, check boxes left alone, the check messages, the plain face's
// frames, and a capture of a fading face.
#include "toolkit/controls/radio_button.h"

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/custom_control.h"

namespace toolkit::testing {
namespace {

// Clicks, messages and repaints drive a small set of radio buttons, and the tests compare the
// resulting check states, pixels and captures with fixed values. SetUp opens the window, make_all
// fills it, and states_now reads seven states back in one fixed order, so a single comparison
// shows both what changed and what must not. Clicks go through click_at, which then lets the
// virtual clock run for this constant's time so that fades end before anything is read. The last
// test builds its own radios instead, because it looks at creation options rather than grouping.
constexpr win::UINT SETTLE_MS = 600;

class RadioButtonTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(400, 300, 0x00FFFFFF); }

  // Radios 80 x 20 in a column at x 10 on the window (a, b, image, states, then a check box),
  // and two in a container at (200, 10).
  void make_all(std::int32_t checked_box = 1) {
    // A parent's group starts with one checked radio, here a, so a later click has something to
    // clear. The ASSERT macros return from the function on failure, which is why this helper
    // returns void.
    ASSERT_GT(a.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 80, .height = 20},
                                .caption = "a",
                                .checked = 1}), 0);
    ASSERT_GT(b.create(m_hwnd, {.place = {.left = 10, .top = 40, .width = 80, .height = 20}, .caption = "b"}), 0);
    ASSERT_GT(image.create_with_image(m_hwnd, {.place = {.left = 10, .top = 70, .width = 80, .height = 20},
                                               .caption = "i"}), 0);
    ASSERT_GT(states.create_with_state_images(
                  m_hwnd, {.place = {.left = 10, .top = 100, .width = 80, .height = 20}, .caption = "s", .tip = "tip"}),
              0);
    // The box starts checked by default, so a radio click that wrongly cleared it would show in
    // the fifth state.
    ASSERT_GT(box.create(m_hwnd, {.place = {.left = 10, .top = 130, .width = 80, .height = 20},
                                  .checked = checked_box}), 0);
    ASSERT_GT(container.create(m_hwnd, {.place = {.left = 200, .top = 10, .width = 150, .height = 100},
                                        .type = CT_CONTAINER}),
              0);
    // The container must exist before this call, since its index becomes the parent. Places are
    // then relative to it: inner_b at (10, 40) lies at (210, 50) in the window, which is why the
    // click at (240, 60) hits it.
    ASSERT_GT(inner_a.create(m_hwnd, {.place = {.parent = container.get_index(),
                                                .left = 10,
                                                .top = 10,
                                                .width = 80,
                                                .height = 20},
                                      .checked = 1}),
              0);
    ASSERT_GT(inner_b.create(m_hwnd, {.place = {.parent = container.get_index(),
                                                .left = 10,
                                                .top = 40,
                                                .width = 80,
                                                .height = 20}}),
              0);
  }
  // The order must match the expected lists in the tests, which are compared by position.
  std::vector<std::int32_t> states_now() {
    return {a.get_state_value(),       b.get_state_value(),       image.get_state_value(),
            states.get_state_value(),  box.get_state_value(),     inner_a.get_state_value(),
            inner_b.get_state_value()};
  }
  void click_at(int x, int y) {
    click(x, y);
    wait(SETTLE_MS);
  }

  RadioButton a, b, image, states, inner_a, inner_b;
  CheckBox box;
  CustomControl container;
};

TEST_F(RadioButtonTest, AClickChecksOneRadioOfItsParentsGroupAndNothingElse) {
  make_all();
  struct Case {
    const char* name;
    int x, y;
    std::vector<std::int32_t> after;  // a, b, image, states, check box, inner a, inner b
  };
  // The rows run in order on the same controls, so each starts from the state the one before left.
  // The container click turns the inner pair from 1, 0 to 0, 1 while the state radio outside stays
  // at 1.
  const Case cases[] = {
      {"b", 40, 50, {0, 1, 0, 0, 1, 1, 0}},
      {"the image radio", 40, 80, {0, 0, 1, 0, 1, 1, 0}},
      {"the state radio", 40, 110, {0, 0, 0, 1, 1, 1, 0}},
      {"the checked state radio again", 40, 110, {0, 0, 0, 1, 1, 1, 0}},
      {"a radio in the container", 240, 60, {0, 0, 0, 1, 1, 0, 1}},
      {"a", 40, 20, {1, 0, 0, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click_at(c.x, c.y);
    EXPECT_EQ(states_now(), c.after);
  }
}

TEST_F(RadioButtonTest, CheckMessagesAndCheckedLeaveTheGroupAlone) {
  make_all();
  const std::int32_t ia = a.get_index();
  EXPECT_EQ(send_control_message(ia, m_hwnd, BM_GETCHECK, 0, 0), 1);
  // The value 2 is neither checked nor unchecked for a radio; a was checked before, so reading 0
  // afterwards shows that it clears the check rather than being ignored.
  send_control_message(ia, m_hwnd, BM_SETCHECK, 2, 0);
  EXPECT_EQ(a.get_state_value(), 0) << "only 1 checks";
  EXPECT_EQ(send_control_message(ia, m_hwnd, BM_GETCHECK, 0, 0), 0);
  // Both end up checked: setting the state from code skips the clearing of siblings that a click
  // performs.
  b.checked(1);
  a.checked(1);
  EXPECT_EQ(states_now(), (std::vector<std::int32_t>{1, 1, 0, 0, 1, 1, 0}));
}

TEST_F(RadioButtonTest, APressLeftBeforeTheReleaseChecksNothing) {
  make_all();
  press(40, 50);
  // This point is below the check box, which ends at y 150, and left of the container at x 200, so
  // the release lands on no control.
  mouse_to(60, 250);
  release(60, 250);
  wait(SETTLE_MS);
  EXPECT_FALSE(b.is_pressed());
  EXPECT_EQ(states_now(), (std::vector<std::int32_t>{1, 0, 0, 0, 1, 1, 0}));
}

// The plain face: the built-in strip's 14 x 14 ring at (0, 3), its dot at (3..11) while checked.
TEST_F(RadioButtonTest, ThePlainFaceShowsTheDotOnlyWhileChecked) {
  make_all();
  // The pixel (7, 10) is the middle of the ring, as 3 + 14 / 2 = 10; the shift leaves its alpha,
  // from 0 to 255.
  const auto dot = [](RadioButton& r) { return layer_pixel(r, 7, 10) >> 24; };
  EXPECT_GT(dot(a), 0xC0u);
  EXPECT_EQ(dot(b), 0u);
  click_at(40, 50);
  // The mouse leaves b for an empty corner, so its face is read without hover.
  mouse_to(390, 290);
  wait(SETTLE_MS);
  EXPECT_EQ(dot(a), 0u);
  EXPECT_GT(dot(b), 0xC0u);
}

TEST_F(RadioButtonTest, AFadingFaceAnswersACaptureAndShowsNothing) {
  make_all();
  const std::uint32_t before = layer_pixel(a, 7, 10);
  for (const std::int32_t reason : {PAINT_HOVER, PAINT_NORMAL}) {
    // The request is set again on each pass and must come before the paint that answers it. The
    // capture is checked before the clock moves, the pixel only once the animations are gone.
    a.set_background_image({CAPTURE_REQUEST_MARKER});
    a.paint(reason);
    EXPECT_FALSE(a.capture_pending());
    EXPECT_FALSE(a.captured_image().empty());
    wait(SETTLE_MS);
    EXPECT_TRUE(a.animations().empty());
    EXPECT_EQ(layer_pixel(a, 7, 10), before);
  }
}

TEST_F(RadioButtonTest, AStateRadioShowsItsCaptionOnlyWhenAskedOrSkinned) {
  const Bytes green = solid_png(10, 10, 0xFF00FF00);
  RadioButton with_images;
  ASSERT_GT(with_images.create_with_state_images(m_hwnd, {.caption = "x", .images = {.normal = green}}), 0);
  EXPECT_FALSE(with_images.show_caption());
  // Only the normal image was given, so the hover state falls back to it.
  EXPECT_EQ(with_images.state_images().hover, green);
  RadioButton asked;
  ASSERT_GT(asked.create_with_state_images(m_hwnd, {.images = {.normal = green}, .show_caption = true}), 0);
  EXPECT_TRUE(asked.show_caption());
  EXPECT_TRUE(asked.tooltip().window() == 0) << "no tip, no tip window";
}

}  // namespace
}  // namespace toolkit::testing
