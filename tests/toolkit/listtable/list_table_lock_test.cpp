// The lock a program gives the list and table control when it changes the contents from a thread
// of its own: the control only tries it. While another thread holds it, a mouse move, a left press
// and a scroll leave the control's state alone (but for what they take before the try), a cell's
// repaint is left to the holder; the thread that holds it itself is not shut out.
#include <future>
#include <mutex>
#include <thread>

#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"
#include "toolkit/controls/control_lock.h"

namespace toolkit::testing {
namespace {

// Another thread holding a lock from construction until destruction.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(ControlLock& lock)
      : m_thread([this, &lock] {
          const std::lock_guard<ControlLock> guard(lock);
          m_taken.set_value();
          m_release.get_future().wait();
        }) {
    m_taken.get_future().wait();
  }
  ~HeldElsewhere() {
    m_release.set_value();
    m_thread.join();
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

 private:
  std::promise<void> m_taken;
  std::promise<void> m_release;
  std::thread m_thread;
};

class ListTableLockTest : public ListTableInputTest {
 protected:
  // A table of two columns and `rows` rows, with the lock set.
  void make_locked_rows(std::int32_t rows) {
    make_rows(rows, {.place = {.width = 200, .height = 120}, .first_column_width = 90});
    m_list.insert_column({.width = 80, .title = "b"});
    m_list.set_lock(&m_lock);
  }
  // The middle of column c's header cell.
  win::POINT header(std::int32_t c) {
    const RectF r = m_list.column_rect(c);
    return {CONTROL_LEFT + static_cast<int>(r.x + r.width / 2), CONTROL_TOP + static_cast<int>(r.y + r.height / 2)};
  }

  ControlLock m_lock;
};

TEST_F(ListTableLockTest, AMoveWhileAnotherThreadHoldsTheLockOnlyTakesTheColumnUnderThePointer) {
  make_locked_rows(4);
  {
    const HeldElsewhere held(m_lock);
    move_to(header(2));
    EXPECT_EQ(m_list.selection().hot_column, 2);
    // Over the header the hot item would be -1: it was not taken.
    EXPECT_EQ(m_list.selection().hot_item, 0);
    move_to(centre(2));
    EXPECT_EQ(m_list.selection().hot_item, 0);
    EXPECT_FALSE(m_list.item(2)->hot);
    EXPECT_EQ(take_log(), "");
  }
  move_to(centre(2));
  EXPECT_EQ(m_list.selection().hot_item, 2);
  EXPECT_TRUE(m_list.item(2)->hot);
  EXPECT_EQ(take_log(), "hot(2,0,0)");
}

TEST_F(ListTableLockTest, APressWhileAnotherThreadHoldsTheLockSelectsNothingAndFiresNothing) {
  make_locked_rows(4);
  const win::POINT at = centre(3);
  {
    const HeldElsewhere held(m_lock);
    move_to(at);
    inject_left_button_at(m_hwnd, at.x, at.y, true);
    // What the press takes before the try: the button, the item under the pointer.
    EXPECT_TRUE(m_list.selection().left_button_down);
    EXPECT_EQ(m_list.selection().hot_item, 3);
    EXPECT_EQ(m_list.current_item(), 0);
    EXPECT_FALSE(m_list.item(3)->selected);
    inject_left_button_at(m_hwnd, at.x, at.y, false);
    run_for(SETTLE_MS);
    EXPECT_FALSE(m_list.selection().left_button_down);
    EXPECT_EQ(take_log(), "");
  }
  click(at);
  EXPECT_EQ(m_list.current_item(), 3);
  EXPECT_EQ(flagged(), "3");
  EXPECT_EQ(take_log(), "hot(3,0,0) click(3,1,0) select(3,0,0)");
}

TEST_F(ListTableLockTest, AScrollWhileAnotherThreadHoldsTheLockIsLaidOutWithTheNextOne) {
  make_locked_rows(30);
  {
    const HeldElsewhere held(m_lock);
    wheel_over_vbar(2);
    // The bar moved; the rows did not follow.
    EXPECT_EQ(vbar().position(), 53);
    EXPECT_EQ(m_list.geometry().first_laid_item, 1);
    EXPECT_EQ(m_list.geometry().last_vpos, 1);
  }
  wheel_over_vbar(1);
  EXPECT_EQ(vbar().position(), 79);
  EXPECT_EQ(m_list.geometry().first_laid_item, 4);
  EXPECT_EQ(m_list.geometry().last_vpos, 79);
}

TEST_F(ListTableLockTest, ACellsRepaintWhileAnotherThreadHoldsTheLockIsLeftToTheHolder) {
  make_locked_rows(4);
  const win::RECT r = m_list.cell_rect(2, 2);
  const auto cell_pixel = [&] { return pixel_of(m_list.offscreen_dc(), (r.left + r.right) / 2, r.bottom - 3); };
  const std::uint32_t before = cell_pixel();
  ASSERT_FALSE(near_colour(before, RED_PIXEL));
  {
    const HeldElsewhere held(m_lock);
    // The colour is stored; the paint is not the control's to make now.
    ASSERT_TRUE(m_list.set_cell_colours(2, 2, {.back_colour = RED_COLOUR, .back_alpha = 255}));
    EXPECT_EQ(cell_pixel(), before);
  }
  ASSERT_TRUE(m_list.set_cell_colours(2, 2, {.back_alpha = 255}));
  EXPECT_TRUE(near_colour(cell_pixel(), RED_PIXEL));
}

TEST_F(ListTableLockTest, TheThreadThatHoldsTheLockItselfIsNotShutOut) {
  make_locked_rows(4);
  const std::lock_guard<ControlLock> guard(m_lock);
  click(centre(2));
  EXPECT_EQ(m_list.current_item(), 2);
  EXPECT_EQ(m_list.selection().hot_item, 2);
  EXPECT_EQ(take_log(), "hot(2,0,0) click(2,1,0) select(2,0,0)");
}

}  // namespace
}  // namespace toolkit::testing
