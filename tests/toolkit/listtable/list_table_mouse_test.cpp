// The mouse over the list and table control: hot tracking and its event, the cursor over dividers
// and elements, the element tips, element presses, double and right clicks, column resizing by
// dragging a header divider, the pointer leaving, and the wheel.
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit::testing {
namespace {

// Injects mouse input at window points and checks the hot item, cursor, tips, column widths, bar
// position and event log that result. The helpers turn control coordinates into window points by
// adding CONTROL_LEFT and CONTROL_TOP. Most tests follow one order: build rows, move the pointer
// to the target, empty the log, then press or turn the wheel. The move comes first because it
// fires hot events of its own, which would otherwise mix with those under test. Tests that loop
// over control setups call reset_control before the next pass.
class ListTableMouseTest : public ListTableInputTest {
 protected:
  // The window point of a column's divider in the header (one pixel inside its right edge).
  win::POINT divider(std::int32_t column) {
    const RectF b = m_list.column_rect(column);
    return {CONTROL_LEFT + static_cast<int>(b.x + b.width) - 1, CONTROL_TOP + static_cast<int>(b.y + b.height / 2)};
  }
  // Row 1's first cell gets one element of 16 x 16, with a tip and optionally a badge.
  ListCellElement& give_element(bool badge = false) {
    // The reference points into the control's own item, so a test can change flags on it later and
    // read back what the control writes there.
    ListCellElement& e = ListTableProbe::item(m_list, 1).elements.front();
    e.in_use = true;
    e.width = 16;
    e.height = 16;
    e.tip = "element tip";
    e.has_badge = badge;
    e.badge.width = 6;
    e.badge.height = 6;
    e.badge.tip = "badge tip";
    // The layout must run after the sizes are set: tests aim at rect and badge_rect, which are not
    // filled in here.
    m_list.relayout();
    return e;
  }
  static win::POINT middle(const win::RECT& r) {
    return {CONTROL_LEFT + (r.left + r.right) / 2, CONTROL_TOP + (r.top + r.bottom) / 2};
  }
  // Off the window: the pointer leaves.
  void leave_window() {
    display::headless::inject_mouse_move({1500, 900});
    display::headless::pump_messages();
  }
};

TEST_F(ListTableMouseTest, TheHotItemFollowsThePointerWithOneEventPerChange) {
  make_rows(3);
  move_to(centre(1));
  move_to(centre(1));
  move_to(centre(2));
  // The second number is the row that was hot before: 0 for none, then 1. The repeated move to row
  // 1 adds nothing.
  EXPECT_EQ(take_log(), "hot(1,0,0) hot(2,1,0)");
  EXPECT_EQ(m_list.selection().hot_item, 2);
  EXPECT_TRUE(m_list.item(2)->hot);
  EXPECT_FALSE(m_list.item(1)->hot);
  // The header is no hot item: no event, the row stays hot.
  move_to({CONTROL_LEFT + 20, CONTROL_TOP + 10});
  EXPECT_EQ(take_log(), "");
  EXPECT_TRUE(m_list.item(2)->hot);
  leave_window();
  EXPECT_EQ(m_list.selection().hot_item, 0);
  EXPECT_FALSE(m_list.item(2)->hot);
}

TEST_F(ListTableMouseTest, TheCursorShowsSizingOverADividerAndTheHandOverAnElement) {
  make_rows(2);
  m_list.insert_column({.width = 60});
  move_to(divider(1));
  // Negative values mark places that are not rows: -2 is a divider, -1 the rest of the header.
  EXPECT_EQ(m_list.selection().hot_item, -2);
  EXPECT_EQ(win::GetCursor(), size_cursor());
  const ListCellElement& e = give_element();
  move_to(middle(e.rect));
  EXPECT_EQ(win::GetCursor(), hand_cursor());
}

TEST_F(ListTableMouseTest, ElementAndBadgeTipsHaveToolsOfTheirOwnBesideRowOnesTool) {
  make_table();
  // The row needs a tip of its own, to show that the element and badge tools neither replace nor
  // remove it.
  m_list.add_item({.text = "r1", .tip = "row one"});
  log_events();
  const ListCellElement& e = give_element(true);
  ASSERT_EQ(m_list.tooltip().tool_text(row_tool_id(1)), "row one");
  move_to(middle(e.rect));
  EXPECT_EQ(m_list.tooltip().tool_text(LIST_ELEMENT_TOOL_ID), "element tip");
  EXPECT_EQ(m_list.tooltip().tool_text(row_tool_id(1)), "row one");
  move_to(middle(e.badge_rect));
  EXPECT_EQ(m_list.tooltip().tool_text(LIST_BADGE_TOOL_ID), "badge tip");
  EXPECT_EQ(m_list.tooltip().tool_text(row_tool_id(1)), "row one");
  // Off the element the element tips go; the row's stays.
  move_to({CONTROL_LEFT + 150, middle(e.rect).y});
  EXPECT_FALSE(m_list.tooltip().tool_text(LIST_ELEMENT_TOOL_ID).has_value());
  EXPECT_FALSE(m_list.tooltip().tool_text(LIST_BADGE_TOOL_ID).has_value());
  EXPECT_EQ(m_list.tooltip().tool_text(row_tool_id(1)), "row one");
}

// The two disabled flags work apart: a disabled element still lets its badge fire, and a disabled
// badge is silent though its element is enabled.
TEST_F(ListTableMouseTest, AnElementPressFiresItsEventAndNoSelection) {
  struct Case {
    bool badge_hit, disabled, badge_disabled;
    std::string log;
  };
  const Case cases[] = {
      {false, false, false, "element(1,1,1)"},
      {false, true, false, ""},
      {true, false, false, "badge(1,1,1)"},
      {true, true, false, "badge(1,1,1)"},
      {true, false, true, ""},
  };
  for (const Case& c : cases) {
    make_rows(2);
    ListCellElement& e = give_element(true);
    e.disabled = c.disabled;
    e.badge_disabled = c.badge_disabled;
    const win::POINT at = middle(c.badge_hit ? e.badge_rect : e.rect);
    move_to(at);
    take_log();
    inject_left_button_at(m_hwnd, at.x, at.y, true);
    EXPECT_EQ(take_log(), c.log) << c.badge_hit << c.disabled << c.badge_disabled;
    // The pressed flag is set even when the part is disabled; disabling holds back only the event.
    EXPECT_EQ(c.badge_hit ? e.badge_pressed : e.pressed, true);
    // The record holds row 1, column 1, element 1 and whether the badge was hit. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(m_list.selection().press_record, (ListHotRecord{1, 1, 1, c.badge_hit ? 1 : 0}));
    inject_left_button_at(m_hwnd, at.x, at.y, false);
    EXPECT_FALSE(e.pressed);
    // The release clears pressed but leaves badge_pressed as the press set it, so the expected
    // value is badge_hit itself.
    EXPECT_EQ(e.badge_pressed, c.badge_hit);
    EXPECT_EQ(m_list.current_item(), 0);
    EXPECT_EQ(flagged(), "");
    reset_control();
  }
}

TEST_F(ListTableMouseTest, DoubleAndRightClicksReportTheItemUnderThePointer) {
  make_rows(3);
  const win::POINT row2 = centre(2);
  move_to(row2);
  take_log();
  inject_left_button_at(m_hwnd, row2.x, row2.y, true);
  inject_left_button_at(m_hwnd, row2.x, row2.y, false);
  inject_left_button_at(m_hwnd, row2.x, row2.y, true);
  inject_left_button_at(m_hwnd, row2.x, row2.y, false);
  // The second press reports a double click in place of another click and select.
  EXPECT_EQ(take_log(), "click(2,1,0) select(2,0,0) double(2,1,0)");
  struct Case {
    win::POINT at;
    std::string log;
  };
  // The first number tells the place: a row's index, -1 for the header, -2 for a divider and 0 for
  // the empty space below the rows.
  const Case cases[] = {
      {centre(3), "rdown(3,0,0) rup(3,0,0)"},
      {{CONTROL_LEFT + 20, CONTROL_TOP + 10}, "rdown(-1,0,0) rup(-1,0,0)"},
      {divider(1), "rdown(-2,0,0) rup(-2,0,0)"},
      {{CONTROL_LEFT + 20, BELOW_ROWS_Y}, "rdown(0,0,0) rup(0,0,0)"},
  };
  for (const Case& c : cases) {
    move_to(c.at);
    take_log();
    display::headless::inject_mouse_button(screen(m_hwnd, c.at.x, c.at.y), display::input::Button::Right, true);
    display::headless::inject_mouse_button(screen(m_hwnd, c.at.x, c.at.y), display::input::Button::Right, false);
    display::headless::pump_messages();
    EXPECT_EQ(take_log(), c.log) << c.at.x << "," << c.at.y;
  }
  // Row 3 was right-clicked, yet row 2 stays current: a right click does not move the selection.
  EXPECT_EQ(m_list.current_item(), 2);
}

// The typed callbacks hear the same events as the routines, with only what each event reports.
TEST_F(ListTableMouseTest, TypedCallbacksHearTheItemAndColumnOfEachEvent) {
  make_rows(3, {.first_column_width = 60});
  m_list.insert_column({.width = 60});
  std::vector<std::string> heard;
  const auto note = [&heard](std::string what) { heard.push_back(std::move(what)); };
  m_list.when_selected([&](std::int32_t item) { note("selected " + std::to_string(item)); });
  m_list.when_item_clicked(
      [&](std::int32_t item, std::int32_t column) { note("clicked " + std::to_string(item) + "," + std::to_string(column)); });
  m_list.when_double_clicked(
      [&](std::int32_t item, std::int32_t column) { note("double " + std::to_string(item) + "," + std::to_string(column)); });
  m_list.when_header_clicked([&](std::int32_t column) { note("header " + std::to_string(column)); });
  m_list.when_right_clicked([&](std::int32_t item) { note("right " + std::to_string(item)); });

  const win::POINT cell = centre(2, 2);
  move_to(cell);
  // Two presses at one point with no wait between them make the double click.
  for (int press = 0; press < 2; ++press) {
    inject_left_button_at(m_hwnd, cell.x, cell.y, true);
    inject_left_button_at(m_hwnd, cell.x, cell.y, false);
  }
  run_for(SETTLE_MS);
  const win::POINT row3 = centre(3);
  move_to(row3);
  display::headless::inject_mouse_button(screen(m_hwnd, row3.x, row3.y), display::input::Button::Right, true);
  display::headless::inject_mouse_button(screen(m_hwnd, row3.x, row3.y), display::input::Button::Right, false);
  display::headless::pump_messages();
  const RectF second = m_list.column_rect(2);
  // Ten pixels into column 2 keeps the press clear of the divider at the end of column 1.
  click({CONTROL_LEFT + static_cast<int>(second.x) + 10, CONTROL_TOP + 10});

  EXPECT_EQ(heard, (std::vector<std::string>{"clicked 2,2", "selected 2", "double 2,2", "right 3", "header 2"}));
  // Each typed callback took its routine's place.
  const std::string routines = take_log();
  // Only events with a typed callback are listed. The right click takes the place of rup, so rdown
  // and hot may still be in the log.
  for (const char* replaced : {"select(", "click(", "double(", "header(", "rup("}) {
    EXPECT_EQ(routines.find(replaced), std::string::npos) << replaced << " in " << routines;
  }
}

TEST_F(ListTableMouseTest, APressInTheHeaderReportsTheColumnAndSelectsNothing) {
  make_rows(2, {.first_column_width = 60});
  m_list.insert_column({.width = 60});
  const RectF second = m_list.column_rect(2);
  click({CONTROL_LEFT + static_cast<int>(second.x) + 10, CONTROL_TOP + 10});
  EXPECT_EQ(take_log(), "header(2,0,0)");
  EXPECT_EQ(flagged(), "");
}

TEST_F(ListTableMouseTest, DraggingADividerResizesItsColumnUnlessTheRoutineRefuses) {
  struct Case {
    std::int32_t dx;
    std::optional<std::int32_t> answer;
    std::int32_t width;
  };
  // Widths start at 60, so 30 gives 90 and -20 gives 40. A drag of -70 would give -10, and the
  // column keeps its 60. With a routine set, the answer 1 accepts the new width and 0 refuses it.
  const Case cases[] = {{30, std::nullopt, 90}, {-20, std::nullopt, 40}, {-70, std::nullopt, 60},
                        {30, 1, 90},            {30, 0, 60}};
  for (const Case& c : cases) {
    make_rows(2, {.first_column_width = 60});
    std::string asked;
    if (c.answer) {
      ListTableProbe::events(m_list).column_resize_event.set(
          support::make_routine([&asked, &c](std::int32_t, std::int32_t column, std::int32_t width) {
            asked += std::to_string(column) + ":" + std::to_string(width) + " ";
            return *c.answer;
          }));
    }
    ASSERT_EQ(m_list.column_width(1), 60);
    const win::POINT at = divider(1);
    move_to(at);
    inject_left_button_at(m_hwnd, at.x, at.y, true);
    // The pointer also goes 30 pixels down, which must not count: the width follows the horizontal
    // distance alone.
    move_to({at.x + c.dx, at.y + 30});
    inject_left_button_at(m_hwnd, at.x + c.dx, at.y + 30, false);
    EXPECT_EQ(m_list.column_width(1), c.width) << c.dx;
    EXPECT_FALSE(m_list.column_drag().resizing);
    if (c.answer) {
      // The routine is asked once, with the proposed width 60 + 30 = 90, even when it then
      // refuses.
      EXPECT_EQ(asked, "1:90 ") << c.dx;
    }
    reset_control();
  }
}

TEST_F(ListTableMouseTest, LeavingTheWindowEndsAColumnDrag) {
  make_rows(2, {.first_column_width = 60});
  const win::POINT at = divider(1);
  move_to(at);
  inject_left_button_at(m_hwnd, at.x, at.y, true);
  move_to({at.x + 10, at.y});
  // Without a drag under way here, the check after leaving would prove nothing.
  ASSERT_TRUE(m_list.column_drag().resizing);
  // No button release is injected, so leaving the window is what ends the drag.
  leave_window();
  EXPECT_FALSE(m_list.column_drag().resizing);
  EXPECT_EQ(m_list.selection().hot_item, 0);
  // Back over a row: hot tracking runs again and the cursor is no longer the sizing one.
  move_to(centre(1));
  EXPECT_EQ(m_list.selection().hot_item, 1);
  EXPECT_NE(win::GetCursor(), size_cursor());
  // The column keeps the width of the last move inside the window, 60 + 10; neither the far point
  // outside nor the return changes it.
  EXPECT_EQ(m_list.column_width(1), 70);
}

TEST_F(ListTableMouseTest, TheWheelMovesTheVerticalBarOneStepUntilItsEnd) {
  make_rows(3);
  const win::POINT at = centre(1);
  move_to(at);
  const std::int32_t start = vbar().position();
  // A delta of -120 is one wheel notch towards the user, which scrolls down. With three rows no
  // bar is shown and the position must stay.
  display::headless::inject_mouse_wheel(screen(m_hwnd, at.x, at.y), -120);
  display::headless::pump_messages();
  EXPECT_EQ(vbar().position(), start) << "no bar shown";
  for (std::int32_t i = 4; i <= 30; ++i) m_list.add_item({.text = "r" + std::to_string(i)});
  ASSERT_TRUE(m_list.geometry().vscroll_shown);
  std::vector<std::int32_t> positions;
  // The limit of 200 turns ends the loop if the bar stops short of its maximum; the check on the
  // last position then fails instead of the test hanging.
  for (int turn = 0; turn < 200 && vbar().position() != vbar().maximum(); ++turn) {
    display::headless::inject_mouse_wheel(screen(m_hwnd, at.x, at.y), -120);
    display::headless::pump_messages();
    positions.push_back(vbar().position());
  }
  // The checks below read the first two positions, so fewer than two must stop the test here.
  ASSERT_GE(positions.size(), 2U);
  EXPECT_GT(positions[0], start);
  // Two notches in a row move the bar by the same amount, counted from the position before the
  // first.
  EXPECT_EQ(positions[1] - positions[0], positions[0] - start);
  EXPECT_EQ(positions.back(), vbar().maximum());
  // The rows in view follow the bar.
  EXPECT_GT(m_list.geometry().first_laid_item, 1);
  // A notch the other way must bring the bar off its end.
  display::headless::inject_mouse_wheel(screen(m_hwnd, at.x, at.y), 120);
  display::headless::pump_messages();
  EXPECT_LT(vbar().position(), vbar().maximum());
}

}  // namespace
}  // namespace toolkit::testing
