// Geometry, visibility, state and colours of controls on a real window: the setters go through
// WM_MOVE, WM_SIZE and WM_SHOWWINDOW to the control itself, children follow their parent, and a
// control stays hidden while an ancestor is.
#include "tests/toolkit/controls/control_fixture.h"
#include "toolkit/core/rect_buffers.h"

namespace toolkit::testing {
namespace {

class ControlGeometryTest : public ControlTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(300, 200, 0x000000, 0);
    // a (1) at (20, 30) holds c1 (2) at (5, 5), which holds g1 (3) at (2, 3); b (4) sits aside.
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 20, .top = 30, .width = 100, .height = 80}}), 1);
    ASSERT_EQ(c1.create_control(m_hwnd, {.place = {.parent = 1, .left = 5, .top = 5, .width = 40, .height = 30}}), 2);
    ASSERT_EQ(g1.create_control(m_hwnd, {.place = {.parent = 2, .left = 2, .top = 3, .width = 10, .height = 10}}), 3);
    ASSERT_EQ(b.create_control(m_hwnd, {.place = {.left = 150, .top = 10, .width = 120, .height = 30}}), 4);
    for (PlainControl* c : {&a, &b, &c1, &g1}) c->forget();
  }
};

TEST_F(ControlGeometryTest, SizeSettersSendWmSizeWithThePackedSize) {
  EXPECT_EQ(b.set_width(120), 120);
  EXPECT_FALSE(b.got(win::WM_SIZE));
  EXPECT_EQ(b.set_width(130), 130);
  ASSERT_EQ(b.received(win::WM_SIZE).size(), 1u);
  EXPECT_EQ(b.received(win::WM_SIZE)[0].wparam, 1u);
  EXPECT_EQ(b.received(win::WM_SIZE)[0].lparam, (30 << 16) | 130);
  EXPECT_EQ(b.record()->bounds.right, 150 + 130);
  // The layer was rebuilt at the new size before the window redrew.
  EXPECT_EQ(pixel_of(b.record()->layer_dc, 129, 0), GREEN);
  EXPECT_EQ(b.set_height(-5), 30);
  EXPECT_EQ(b.set_height(44, false), 44);
  EXPECT_EQ(b.received(win::WM_SIZE).back().lparam, (44 << 16) | 130);
  EXPECT_EQ(b.get_bounds().bottom, 10 + 44);
}

TEST_F(ControlGeometryTest, PositionSettersAskForAWindowRedrawOrALayerRepaint) {
  struct Case {
    bool redraw;
    win::WPARAM mode;
  };
  for (const Case& c : {Case{true, 2}, Case{false, 1}}) {
    b.forget();
    b.set_left(c.redraw ? 160 : 170, c.redraw);
    ASSERT_EQ(b.received(win::WM_MOVE).size(), 1u);
    EXPECT_EQ(b.received(win::WM_MOVE)[0].wparam, c.mode);
    EXPECT_EQ(b.get_x(), c.redraw ? 160 : 170);
    EXPECT_EQ(b.reasons(), (std::vector<std::int32_t>{PAINT_QUIET}));
  }
  EXPECT_EQ(b.set_top(12), 12);
  EXPECT_EQ(b.get_bounds().top, 12);
  EXPECT_EQ(b.get_bounds().bottom, 42);
}

TEST_F(ControlGeometryTest, MovingAParentMovesEveryDescendant) {
  a.set_left(30);
  EXPECT_EQ(a.get_x(), 30);
  EXPECT_EQ(c1.get_x(), 35);
  EXPECT_EQ(g1.get_x(), 37);
  EXPECT_EQ(c1.left(), 5);
  EXPECT_EQ(g1.left(), 2);
  // The children are placed again without being repainted.
  EXPECT_TRUE(c1.reasons().empty());
  a.set_bounds({.top = 50, .width = 90});
  EXPECT_EQ(g1.get_bounds().top, 50 + 5 + 3);
  EXPECT_EQ(a.width(), 90);
  // move_resize brings children along through MSG_MOVE_RESIZE as well.
  a.move_resize({.left = 0, .top = 0});
  EXPECT_EQ(g1.get_x(), 7);
  EXPECT_EQ(g1.get_y(), 8);
  EXPECT_EQ(a.to_local_x(g1.get_x()), 7);
  EXPECT_EQ(c1.to_local_y(3), -2);
}

TEST_F(ControlGeometryTest, AControlStaysHiddenWhileAnAncestorIsHidden) {
  a.set_visible(0);
  EXPECT_EQ(a.visible(), 0);
  EXPECT_EQ(c1.visible(), 0);
  EXPECT_EQ(g1.visible(), 0);
  EXPECT_EQ(g1.record()->layer_dc, 0u);
  g1.record()->created_hidden = true;
  g1.forget();
  EXPECT_EQ(g1.set_visible(1), 0);
  const auto shows = g1.received(win::WM_SHOWWINDOW);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].wparam, 0u);
  EXPECT_EQ(shows[0].lparam & 0xFFFF, 1);
  EXPECT_NE(shows[0].lparam & 0x10000, 0);
  EXPECT_FALSE(g1.record()->created_hidden);
  // Showing the ancestor shows the descendants, but not one that the program hid itself.
  c1.set_visible(0);
  a.set_visible(1);
  EXPECT_EQ(a.visible(), 1);
  EXPECT_EQ(c1.visible(), 0);
  EXPECT_EQ(g1.visible(), 0);
  c1.set_visible(1);
  EXPECT_EQ(g1.visible(), 1);
  EXPECT_NE(g1.record()->layer_dc, 0u);
}

TEST_F(ControlGeometryTest, VisibilityNoticesFollowWhatTheControlShows) {
  struct Case {
    std::int32_t start;
    win::WPARAM show;
    win::LPARAM lparam;
    bool notice;
  };
  const Case cases[] = {
      {1, 0, 1, true},   // hiding a visible control, with a redraw
      {1, 0, 0, true},   // and without
      {0, 1, 1, true},   // showing a hidden one
      {1, 1, 1, false},  // showing a visible one
      {0, 0, 0, false},  // hiding a hidden one
  };
  for (const Case& c : cases) {
    b.set_visible(c.start);
    b.forget();
    send_control_message(b.get_index(), m_hwnd, win::WM_SHOWWINDOW, c.show, c.lparam);
    EXPECT_EQ(b.received(MSG_VISIBILITY_CHANGED).size(), c.notice ? 1u : 0u)
        << c.start << " " << c.show << " " << c.lparam;
    EXPECT_EQ(b.visible(), static_cast<std::int32_t>(c.show));
  }
}

TEST_F(ControlGeometryTest, DisablingSetsTheMouseStateAndRepaints) {
  EXPECT_EQ(b.set_disabled(1), 1);
  EXPECT_EQ(b.record()->mouse_state, MOUSE_STATE_DISABLED);
  EXPECT_EQ(b.reasons(), (std::vector<std::int32_t>{PAINT_FULL}));
  EXPECT_EQ(b.set_disabled(0), 0);
  EXPECT_EQ(b.record()->mouse_state, MOUSE_STATE_NORMAL);
  PlainControl loose;
  EXPECT_EQ(loose.set_disabled(1), 0);
  EXPECT_EQ(loose.set_width(50), 0);
  EXPECT_EQ(loose.set_visible(1), 0);
}

TEST_F(ControlGeometryTest, TextAndColoursRedrawUnlessAskedNotTo) {
  b.set_text("quiet", false);
  EXPECT_EQ(b.text(), "quiet");
  EXPECT_FALSE(b.got(MSG_TEXT_CHANGED));
  EXPECT_TRUE(b.reasons().empty());
  b.set_caption("loud");
  EXPECT_EQ(b.text(), "loud");
  EXPECT_TRUE(b.got(MSG_TEXT_CHANGED));
  EXPECT_EQ(b.reasons(), (std::vector<std::int32_t>{PAINT_FULL}));
  b.forget();
  b.set_back_colour(0x123456, false);
  b.set_colours(std::nullopt, 77);
  EXPECT_TRUE(b.reasons().empty());
  EXPECT_EQ(b.back_colour(), 0x123456);
  EXPECT_EQ(b.second_colour_value(), 77);
  b.set_second_colour(9);
  EXPECT_EQ(b.reasons(), (std::vector<std::int32_t>{PAINT_FULL}));
  PlainControl fresh;
  EXPECT_EQ(fresh.back_colour(), 0);
}

using ContainerNoticeTest = ControlTest;

// A container parent hears, with the child's index, of a child added, placed through set_bounds
// and destroyed; a parent of any other type hears of none of it.
TEST_F(ContainerNoticeTest, OnlyAContainerParentHearsOfItsChildren) {
  m_hwnd = make_window(300, 200, 0x000000, 0);
  ASSERT_GT(a.create_control(m_hwnd, {.place = {.left = 10, .top = 10, .width = 120, .height = 100},
                                      .type = CT_CONTAINER}),
            0);
  ASSERT_GT(b.create_control(m_hwnd, {.place = {.left = 150, .top = 10, .width = 120, .height = 100}}), 0);
  struct Case {
    PlainControl& parent;
    PlainControl& child;
    std::size_t notices;
  };
  for (const Case& c : {Case{a, c1, 1}, Case{b, c2, 0}}) {
    const std::int32_t index = c.child.create_control(
        m_hwnd, {.place = {.parent = c.parent.get_index(), .left = 5, .top = 6, .width = 40, .height = 30}});
    ASSERT_GT(index, 0);
    ASSERT_EQ(c.parent.received(MSG_CHILD_ADDED).size(), c.notices);
    if (c.notices > 0) {
      EXPECT_EQ(c.parent.received(MSG_CHILD_ADDED)[0].wparam, static_cast<win::WPARAM>(index));
      const std::optional<win::RECT> added = rect_from_message(c.parent.received(MSG_CHILD_ADDED)[0].lparam);
      ASSERT_TRUE(added.has_value());
      EXPECT_EQ(added->left, 5);
      EXPECT_EQ(added->top, 6);
    }
    c.child.set_bounds({.left = 7});
    ASSERT_EQ(c.parent.received(MSG_CHILD_ADDED).size(), 2 * c.notices);
    if (c.notices > 0) {
      EXPECT_EQ(c.parent.received(MSG_CHILD_ADDED)[1].wparam, static_cast<win::WPARAM>(index));
    }
    c.child.destroy();
    ASSERT_EQ(c.parent.received(MSG_CHILD_REMOVED).size(), c.notices);
    if (c.notices > 0) {
      EXPECT_EQ(c.parent.received(MSG_CHILD_REMOVED)[0].wparam, static_cast<win::WPARAM>(index));
    }
  }
}

}  // namespace
}  // namespace toolkit::testing
