// A control's placement and visibility, set through its object, are what composition and hit
// testing see: the control record owns them and the object reads and writes them there.
#include <functional>
#include <utility>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/hit_testing.h"

namespace toolkit::testing {
namespace {

// Checks that a control's bounds, visibility and flags live in its window's control record, by
// changing them on one side and reading them on the other. The first two tests attach a green
// control to a black window, change it through the object, then compare the object's getters with
// the hit test and a fresh composition. The last test writes the record directly, then shows that
// a copied or reset object no longer reaches it.
class ControlOwnershipTest : public RenderTest {
 protected:
  void SetUp() override { m_hwnd = make_window(200, 120, 0x000000); }
  // Puts the cursor on the same spot as the point it passes, so the two agree. The tests expect
  // the control's index, or 0 where nothing is hit.
  std::int32_t hit(int x, int y) {
    const win::POINT p = screen(m_hwnd, x, y);
    win::SetCursorPos(p.x, p.y);
    return control_from_point(m_window, x, y);
  }
  // Composes the whole window anew, so a pixel read right after a setter reflects that setter.
  std::uint32_t composed(int x, int y) {
    return pixel_of(compose_window(m_hwnd).image, x, y);
  }
  win::HWND m_hwnd = 0;
};

TEST_F(ControlOwnershipTest, GeometrySetThroughTheObjectMovesWhatIsDrawnAndHit) {
  TestControl control(GREEN);
  const std::int32_t index = control.attach(m_window, {10, 10, 40, 40});
  ASSERT_EQ(hit(20, 20), index);

  struct Case {
    const char* name;
    UiObject::Geometry geometry;
    win::RECT expected;
  };
  // The cases build on one another, and an unset field keeps its value. The first keeps the 30 by
  // 30 size, so the far corner is 100 + 30, 50 + 30; the third keeps y and the 60 by 20 size.
  const Case cases[] = {
      {"moved", {.x = 100, .y = 50, .left = 100, .top = 50}, {100, 50, 130, 80}},
      {"resized", {.width = 60, .height = 20}, {100, 50, 160, 70}},
      {"moved again, size kept", {.x = 120}, {120, 50, 180, 70}},
  };
  for (const Case& c : cases) {
    control.set_geometry(c.geometry);
    control.repaint_layer();
    EXPECT_EQ(control.get_bounds(), c.expected) << c.name;
    EXPECT_EQ(control.record()->bounds, c.expected) << c.name;
    const win::RECT& r = c.expected;
    EXPECT_EQ(hit(r.left + 2, r.top + 2), index) << c.name;
    // In the third case this probes x = 118, which the control covered before the move, so a stale
    // rectangle would still be hit.
    EXPECT_EQ(hit(r.left - 2, r.top + 2), 0) << c.name;
    EXPECT_EQ(composed(r.left + 2, r.top + 2), GREEN) << c.name;
    EXPECT_EQ(composed(r.left - 2, r.top + 2), BLACK) << c.name;
  }
  EXPECT_EQ(control.width(), 60);
  EXPECT_EQ(control.height(), 20);
  // Only the first case sets left and top, so they stay at 100, 50 after x has gone on to 120.
  EXPECT_EQ(control.get_local_bounds(), (win::RECT{100, 50, 160, 70}));
}

TEST_F(ControlOwnershipTest, VisibilitySetThroughTheObjectHidesWhatIsDrawnAndHit) {
  TestControl control(GREEN);
  const std::int32_t index = control.attach(m_window, {10, 10, 40, 40});
  using Set = std::function<void(UiObject&, std::int32_t)>;
  const std::pair<const char*, Set> setters[] = {
      {"set_visible", [](UiObject& o, std::int32_t v) { o.set_visible(v); }},
      {"store_visible", [](UiObject& o, std::int32_t v) { o.store_visible(v); }},
      {"set_geometry", [](UiObject& o, std::int32_t v) { o.set_geometry({.visible = v}); }},
      {"apply_visible", [](UiObject& o, std::int32_t v) { o.apply_visible(v); }},
  };
  // A round ends with the control visible again, which is the state the next setter starts from.
  for (const auto& [name, set] : setters) {
    set(control, 0);
    EXPECT_EQ(control.is_visible(), 0) << name;
    EXPECT_EQ(hit(20, 20), 0) << name;
    EXPECT_EQ(composed(20, 20), BLACK) << name;
    set(control, 1);
    EXPECT_EQ(control.visible(), 1) << name;
    EXPECT_EQ(hit(20, 20), index) << name;
    EXPECT_EQ(composed(20, 20), GREEN) << name;
  }
}

TEST_F(ControlOwnershipTest, RecordChangesAreWhatTheObjectReads) {
  TestControl control(GREEN);
  control.attach(m_window, {10, 10, 40, 40});
  // This reference is read again after control.reset() below: reset unbinds the object but leaves
  // the record's values in place.
  ControlRecord& record = *control.record();
  record.bounds = {5, 6, 25, 36};
  record.disabled = 1;
  record.clip_inset = 3;
  EXPECT_EQ(control.get_x(), 5);
  EXPECT_EQ(control.get_y(), 6);
  EXPECT_EQ(control.width(), 20);
  EXPECT_EQ(control.height(), 30);
  EXPECT_EQ(control.disabled(), 1);
  EXPECT_EQ(control.clip_inset(), 3);
  control.set_disabled(0);
  EXPECT_EQ(record.disabled, 0);

  // A copy is an object of its own: it takes the values in force and is bound to no record.
  TestControl copy(control);
  EXPECT_EQ(copy.record(), nullptr);
  EXPECT_EQ(copy.get_bounds(), (win::RECT{5, 6, 25, 36}));
  copy.set_geometry({.x = 0});
  EXPECT_EQ(record.bounds, (win::RECT{5, 6, 25, 36}));

  // A reset object is bound no more; it keeps its disabled flag and clip corner.
  record.disabled = 1;
  control.reset();
  EXPECT_EQ(control.record(), nullptr);
  EXPECT_EQ(control.get_bounds(), (win::RECT{}));
  EXPECT_EQ(control.is_disabled(), 1);
  EXPECT_EQ(record.bounds, (win::RECT{5, 6, 25, 36}));
}

}  // namespace
}  // namespace toolkit::testing
