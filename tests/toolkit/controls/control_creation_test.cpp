// Creating controls on a real window: indices and their reuse, the drawing order of nested
// children, positions relative to a parent, visibility at creation, and the look-up of a control
// object from an id.
#include "tests/toolkit/controls/control_fixture.h"

namespace toolkit::testing {
namespace {

class ControlCreationTest : public ControlTest {
 protected:
  void SetUp() override { m_hwnd = make_window(200, 120, 0x000000, 0); }
};

TEST_F(ControlCreationTest, IndicesAreHandedOutInOrderAndCreationIsIdempotent) {
  EXPECT_EQ(a.create_control(m_hwnd, {.place = {.left = 10, .top = 20, .width = 50, .height = 30},
                                      .caption = "A",
                                      .type = 1}),
            1);
  EXPECT_EQ(b.create_control(m_hwnd, {.type = 16}), 2);
  // A second creation changes nothing.
  EXPECT_EQ(a.create_control(m_hwnd, {.place = {.left = 99, .width = 7}, .caption = "other", .back_colour = 5}), 1);
  EXPECT_EQ(a.get_bounds().left, 10);
  EXPECT_EQ(a.width(), 50);
  EXPECT_EQ(a.text(), "A");
  EXPECT_EQ(a.back_colour(), -1);
  EXPECT_EQ(a.type_text(), "1");
  EXPECT_EQ(b.type_text(), "16");
  EXPECT_EQ(a.key_text(), "0");
  // Defaults of a bare creation.
  EXPECT_EQ(b.width(), 100);
  EXPECT_EQ(b.height(), 60);
  EXPECT_EQ(b.visible(), 1);
  EXPECT_EQ(b.record()->control_object, b.id());
  // Created controls have painted a layer of their size.
  EXPECT_NE(a.record()->layer_dc, 0u);
  EXPECT_EQ(pixel_of(a.record()->layer_dc, 49, 29), RED);
}

// A record taken over from a destroyed control keeps nothing of it: the custom-draw routine is the
// new control's, given before its creation or none.
TEST_F(ControlCreationTest, ATakenOverRecordHoldsTheNewControlsCustomDrawRoutine) {
  const support::Routine routine = support::make_routine([] { return 0; });
  ASSERT_EQ(a.create_control(m_hwnd), 1);
  a.set_custom_draw(routine, true);
  EXPECT_EQ(a.record()->custom_draw_routine, routine);
  a.fire_destroy();

  PlainControl early;
  early.set_custom_draw(routine, false);
  ASSERT_EQ(early.create_control(m_hwnd), 1);
  EXPECT_EQ(early.record()->custom_draw_routine, routine);
  EXPECT_FALSE(early.record()->custom_draw_enabled);
  EXPECT_EQ(early.get_custom_draw(0), routine.id());
  early.fire_destroy();

  PlainControl plain;
  ASSERT_EQ(plain.create_control(m_hwnd), 1);
  EXPECT_FALSE(plain.record()->custom_draw_routine);
  EXPECT_EQ(plain.get_custom_draw(0), 0);
}

TEST_F(ControlCreationTest, AnUnmanagedHostGivesNoControl) {
  const std::int32_t managed = get_prop(m_hwnd, PROP_WINDOW_INDEX);
  set_prop(m_hwnd, PROP_WINDOW_INDEX, 0);
  EXPECT_EQ(a.create_control(m_hwnd), 0);
  EXPECT_EQ(a.get_index(), 0);
  EXPECT_EQ(a.create_control(0), 0);
  set_prop(m_hwnd, PROP_WINDOW_INDEX, managed);
}

TEST_F(ControlCreationTest, ChildrenArePlacedInTheirParentAndDrawnAboveIt) {
  ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 40, .top = 60, .width = 100, .height = 50}}), 1);
  ASSERT_EQ(b.create_control(m_hwnd, {.place = {.width = 10, .height = 10}}), 2);
  ASSERT_EQ(c1.create_control(m_hwnd, {.place = {.parent = 1, .left = 5, .top = 5, .width = 20, .height = 10}}), 3);
  EXPECT_EQ(c1.get_x(), 45);
  EXPECT_EQ(c1.get_y(), 65);
  EXPECT_EQ(c1.left(), 5);
  EXPECT_EQ(c1.top(), 5);
  EXPECT_EQ(draw_order(), (std::vector<std::int32_t>{1, 3, 2}));
  ASSERT_EQ(c2.create_control(m_hwnd, {.place = {.parent = 1}}), 4);
  EXPECT_EQ(draw_order(), (std::vector<std::int32_t>{1, 3, 4, 2}));
  EXPECT_EQ(a.children(), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(a.record()->children, (std::vector<std::int32_t>{3, 4}));
  // A grandchild goes right after its parent, beneath the parent's later siblings.
  ASSERT_EQ(g1.create_control(m_hwnd, {.place = {.parent = 3}}), 5);
  EXPECT_EQ(draw_order(), (std::vector<std::int32_t>{1, 3, 5, 4, 2}));
}

TEST_F(ControlCreationTest, AnInvalidParentPutsTheControlOnTheWindow) {
  ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 40, .top = 40}}), 1);
  for (std::int32_t parent : {-1, 9}) {
    PlainControl control;
    const std::int32_t index = control.create_control(m_hwnd, {.place = {.parent = parent, .left = 5, .top = 6}});
    ASSERT_GT(index, 1) << parent;
    EXPECT_EQ(control.get_parent_index(), 0) << parent;
    EXPECT_EQ(control.get_x(), 5) << parent;
    EXPECT_EQ(control.get_y(), 6) << parent;
    control.destroy();
  }
}

TEST_F(ControlCreationTest, HiddenAtCreationAndHiddenWithTheParentDiffer) {
  ASSERT_EQ(a.create_control(m_hwnd, {.visible = false}), 1);
  EXPECT_EQ(a.visible(), 0);
  EXPECT_TRUE(a.record()->created_hidden);
  EXPECT_EQ(a.record()->layer_dc, 0u);
  ASSERT_EQ(c1.create_control(m_hwnd, {.place = {.parent = 1}}), 2);
  EXPECT_EQ(c1.visible(), 0);
  EXPECT_FALSE(c1.record()->created_hidden);
  // Showing the parent shows the child that was only hidden with it.
  a.set_visible(1);
  EXPECT_EQ(c1.visible(), 1);
}

TEST_F(ControlCreationTest, AFreedIndexIsTakenByTheNextControl) {
  ASSERT_EQ(a.create_control(m_hwnd), 1);
  ASSERT_EQ(b.create_control(m_hwnd, {.visible = false}), 2);
  ASSERT_EQ(c1.create_control(m_hwnd), 3);
  b.destroy();
  EXPECT_TRUE(window_record().control(2)->is_free);
  EXPECT_EQ(c2.create_control(m_hwnd, {.type = 4}), 2);
  // The record starts clean: the destroyed control's hiding and type do not carry over.
  EXPECT_FALSE(c2.record()->created_hidden);
  EXPECT_EQ(c2.visible(), 1);
  EXPECT_EQ(c2.record()->control_type, 4);
  EXPECT_EQ(draw_order(), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_EQ(window_record().control_count(), 3);
}

TEST_F(ControlCreationTest, IdsDesignateRecordsOrLiveObjectsAndNothingElse) {
  ASSERT_EQ(a.create_control(m_hwnd), 1);
  ASSERT_EQ(b.create_control(m_hwnd), 2);
  PlainControl holder;
  UiVariable variable(&holder);
  struct Case {
    std::int64_t id;
    UiObject* now;  // what the variable designates afterwards
    bool changed;
  };
  const Case cases[] = {
      {0, &holder, false},       {-1, &holder, false},    {2, &b, true},
      {a.id(), &a, true},        {987654321, &a, false},  {-77, &a, false},
  };
  UiObject* before = &holder;
  for (const Case& c : cases) {
    UiObject* previous = holder.control_object_by_id(variable, m_hwnd, c.id);
    EXPECT_EQ(variable.get(), c.now) << c.id;
    EXPECT_EQ(previous, c.changed ? before : nullptr) << c.id;
    before = variable.get();
  }
  // On an unmanaged window only live objects count.
  UiVariable other(&holder);
  EXPECT_EQ(holder.control_object_by_id(other, 0, 987654321), nullptr);
  EXPECT_EQ(other.get(), &holder);
  EXPECT_EQ(holder.control_object_by_id(other, 0, b.id()), &holder);
  EXPECT_EQ(other.get(), &b);
}

TEST_F(ControlCreationTest, BindingAVariableToAControlIsUndone) {
  ASSERT_EQ(a.create_control(m_hwnd), 1);
  ASSERT_EQ(b.create_control(m_hwnd), 2);
  PlainControl holder;
  UiVariable variable(&holder);
  EXPECT_EQ(holder.bind_to_control(variable, m_hwnd, 2), &holder);
  EXPECT_EQ(variable.get(), &b);
  EXPECT_EQ(b.record()->binding, holder.id());
  EXPECT_TRUE(b.unbind(variable, 0));
  EXPECT_EQ(variable.get(), &holder);
  EXPECT_EQ(b.record()->binding, 0);
  // Nothing remembered: nothing to give back.
  EXPECT_FALSE(b.unbind(variable, 0));
}

}  // namespace
}  // namespace toolkit::testing
