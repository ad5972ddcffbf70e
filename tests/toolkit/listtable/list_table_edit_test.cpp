// A table's cell edited in place: the text edit opened over the cell with its text and the focus,
// text typed into it and written back to its own cell when the edit ends, a second edit begun
// while one is open, sorting during an edit, and the cases that open nothing.
#include "platform/win/codepage.h"
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

class ListTableEditTest : public ListTableInputTest {
 protected:
  static constexpr std::int32_t COLUMN_WIDTH = 90;
  static constexpr win::UINT KEY_END = 0x23;

  // A table of three columns whose cells read "r<row>c<column>", laid out, events logged.
  void make_grid(std::int32_t rows) {
    make_table({.place = {.width = 3 * COLUMN_WIDTH + 20, .height = TABLE_HEIGHT}, .first_column_width = COLUMN_WIDTH});
    m_list.insert_column({.width = COLUMN_WIDTH, .relayout = false});
    m_list.insert_column({.width = COLUMN_WIDTH, .relayout = false});
    for (std::int32_t r = 1; r <= rows; ++r) {
      m_list.add_item({.text = cell_name(r, 1), .relayout = 0});
      ListItem& row = ListTableProbe::item(m_list, r);
      for (std::int32_t c = 2; c <= 3; ++c) row.sub_items[static_cast<std::size_t>(c - 2)].text = cell_name(r, c);
    }
    m_list.relayout();
    log_events();
  }
  static std::string cell_name(std::int32_t row, std::int32_t column) {
    return "r" + std::to_string(row) + "c" + std::to_string(column);
  }
  // Every cell text, rows separated by "|", cells by spaces.
  std::string grid() const {
    std::string out;
    for (std::int32_t r = 1; r <= m_list.item_count(); ++r) {
      out += r > 1 ? "|" : "";
      for (std::int32_t c = 1; c <= m_list.column_count(); ++c) out += (c > 1 ? " " : "") + m_list.item_text(r, c);
    }
    return out;
  }
  // Typed at the end of what the focused editor holds, one injected character each; double-byte
  // characters go in once the input method pauses.
  static void type(const std::string& text) {
    display::headless::inject_key(KEY_END, true);
    display::headless::inject_key(KEY_END, false);
    display::headless::pump_messages();
    for (const char16_t unit : win::to_utf16(text)) {
      display::headless::inject_character(unit);
      display::headless::pump_messages();
    }
    run_for(2 * TEXT_EDIT_INPUT_METHOD_MS);
  }
  const TextEdit& editor() const { return *m_list.edit().editor; }
  // The table's own layer over a cell, pixel by pixel.
  std::vector<std::uint32_t> cell_pixels(std::int32_t item, std::int32_t column) {
    const win::RECT r = m_list.cell_rect(item, column);
    std::vector<std::uint32_t> out;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      for (int x = r.left + 1; x < r.right - 1; ++x) out.push_back(pixel_of(m_list.offscreen_dc(), x, y));
    }
    return out;
  }
  // What the window shows at a point of a cell, right of its text.
  std::uint32_t shown_in_cell(std::int32_t item, std::int32_t column) {
    const win::RECT r = m_list.cell_rect(item, column);
    const int y = CONTROL_TOP + (r.top + r.bottom) / 2;
    return display::headless::window_image(m_hwnd).at(CONTROL_LEFT + r.right - 12, y);
  }
};

TEST_F(ListTableEditTest, TheEditorOpensOverTheCellUnderTheMouseWithItsTextAndTheFocus) {
  make_grid(4);
  // The cell under the pointer is known from the second move over it on.
  move_to(centre(3, 2));
  move_to(centre(3, 2));
  m_list.begin_edit();
  ASSERT_TRUE(m_list.edit_open());
  EXPECT_EQ(editor().text(), "r3c2");
  const win::RECT cell = m_list.cell_rect(3, 2);
  const win::RECT at = editor().get_bounds();
  EXPECT_EQ(at.left, CONTROL_LEFT + cell.left - 1);
  EXPECT_EQ(at.top, CONTROL_TOP + cell.top);
  EXPECT_EQ(at.right - at.left, COLUMN_WIDTH);
  EXPECT_EQ(at.bottom - at.top, TableCreateOptions::DEFAULT_ROW_HEIGHT);
  EXPECT_TRUE(editor().has_focus());
  // editor_rect tells the same place, in window coordinates or relative to the control.
  const RectF window_box = m_list.editor_rect();
  EXPECT_EQ(box(window_box), std::to_string(at.left) + "," + std::to_string(at.top) + " 90,26");
  EXPECT_EQ(box(m_list.editor_rect(2, 3, true)),
            std::to_string(cell.left - 1) + "," + std::to_string(cell.top) + " 90,26");
}

TEST_F(ListTableEditTest, TheTypedTextIsWrittenToTheEditedCellWhenTheEditEnds) {
  struct Case {
    const char* name;
    std::int32_t item, column;
    std::string typed;
    std::string grid;
    bool repainted;
  };
  const Case cases[] = {
      {"a further column", 2, 3, "x", "r1c1 r1c2 r1c3|r2c1 r2c2 r2c3x|r3c1 r3c2 r3c3", true},
      {"the row's own text", 1, 1, "y", "r1c1y r1c2 r1c3|r2c1 r2c2 r2c3|r3c1 r3c2 r3c3", true},
      {"double-byte text", 3, 2, "中文", "r1c1 r1c2 r1c3|r2c1 r2c2 r2c3|r3c1 r3c2中文 r3c3", true},
      {"nothing typed", 3, 3, "", "r1c1 r1c2 r1c3|r2c1 r2c2 r2c3|r3c1 r3c2 r3c3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_grid(3);
    const std::vector<std::uint32_t> before = cell_pixels(c.item, c.column);
    m_list.begin_edit({.column = c.column, .item = c.item});
    type(c.typed);
    // Nothing is written while the edit is open.
    EXPECT_EQ(m_list.item_text(c.item, c.column), cell_name(c.item, c.column));
    m_list.end_edit();
    EXPECT_FALSE(m_list.edit_open());
    EXPECT_EQ(grid(), c.grid);
    // The row shows the new text at once.
    EXPECT_EQ(cell_pixels(c.item, c.column) != before, c.repainted);
    // The last edit's cell is still on record.
    EXPECT_EQ(m_list.edit().edit_item, c.item);
    EXPECT_EQ(m_list.edit().edit_column, c.column);
    // A second end changes nothing.
    m_list.end_edit();
    EXPECT_EQ(grid(), c.grid);
    reset_control();
  }
}

TEST_F(ListTableEditTest, TheEditorsBackgroundShowsTheCellUnlessGivenAnAlpha) {
  struct Case {
    const char* name;
    ListEditOptions options;
    bool red_shows;
  };
  const Case cases[] = {
      {"no alpha given", {.column = 2, .item = 1}, true},
      {"opaque white", {.column = 2, .item = 1, .back_colour = 0xFFFFFF, .back_alpha = 255}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_grid(2);
    ListTableProbe::item(m_list, 1).sub_items[0].back_colour = 0x0000FF;
    ListTableProbe::item(m_list, 1).sub_items[0].back_alpha = 255;
    m_list.relayout();
    ASSERT_TRUE(near_colour(shown_in_cell(1, 2), RED_PIXEL));
    m_list.begin_edit(c.options);
    EXPECT_EQ(near_colour(shown_in_cell(1, 2), RED_PIXEL), c.red_shows);
    m_list.end_edit();
    reset_control();
  }
}

TEST_F(ListTableEditTest, DestroyingTheTableClosesAnOpenEditor) {
  make_grid(2);
  m_list.begin_edit({.column = 1, .item = 1});
  type("q");
  // A child control of the table, the editor goes with it.
  m_list.destroy();
  EXPECT_FALSE(m_list.edit_open());
  display::headless::pump_messages();
  EXPECT_FALSE(editor().has_focus());
}

TEST_F(ListTableEditTest, ASecondEditEndsTheOpenOneSoEachTextGoesToItsOwnCell) {
  make_grid(3);
  m_list.begin_edit({.column = 2, .item = 1});
  type("A");
  m_list.begin_edit({.column = 3, .item = 2});
  EXPECT_EQ(m_list.item_text(1, 2), "r1c2A");
  ASSERT_TRUE(m_list.edit_open());
  // The new editor holds the new cell's text and sits over it.
  EXPECT_EQ(editor().text(), "r2c3");
  EXPECT_EQ(editor().get_bounds().left, CONTROL_LEFT + m_list.cell_rect(2, 3).left - 1);
  type("B");
  m_list.end_edit();
  EXPECT_EQ(grid(), "r1c1 r1c2A r1c3|r2c1 r2c2 r2c3B|r3c1 r3c2 r3c3");
}

TEST_F(ListTableEditTest, TheRoutinesGivenBecomeTheEditorsOwn) {
  make_grid(3);
  std::string log;
  const auto logged = [&log](const char* name) {
    return support::make_routine([&log, name](std::intptr_t, std::int32_t, std::int32_t) {
      log += std::string(log.empty() ? "" : " ") + name;
      return 0;
    });
  };
  m_list.begin_edit({.column = 1, .item = 2, .key_down = logged("key"), .focus_lost = logged("lost")});
  type("");
  EXPECT_EQ(log, "key");
  // A click on another row takes the focus from the editor; the edit stays open until the caller
  // ends it.
  click(centre(3, 2));
  EXPECT_EQ(log, "key lost");
  EXPECT_TRUE(m_list.edit_open());
  // The next edit has no routines: the first editor's went with it.
  m_list.begin_edit({.column = 1, .item = 1});
  type("");
  click(centre(3, 2));
  EXPECT_EQ(log, "key lost");
}

TEST_F(ListTableEditTest, SortingDuringAnEditEndsItFirst) {
  make_grid(3);
  m_list.begin_edit({.column = 1, .item = 1});
  type("z");
  m_list.sort_by_column(1, true);
  EXPECT_FALSE(m_list.edit_open());
  // Written to row 1 before the texts moved, and then sorted with the rest.
  EXPECT_EQ(grid(), "r3c1 r3c2 r3c3|r2c1 r2c2 r2c3|r1c1z r1c2 r1c3");
}

TEST_F(ListTableEditTest, AnEditOpenedToEndOnScrollingEndsBeforeTheRowsMove) {
  make_grid(12);
  m_list.begin_edit({.column = 2, .item = 2, .end_on_scroll = true});
  type("w");
  const std::int32_t top_before = m_list.cell_rect(2, 2).top;
  wheel_over_vbar(1);
  EXPECT_FALSE(m_list.edit_open());
  EXPECT_EQ(m_list.item_text(2, 2), "r2c2w");
  EXPECT_LT(m_list.cell_rect(2, 2).top, top_before);
  // Without the flag the editor stays where it was while the rows move.
  m_list.begin_edit({.column = 2, .item = 3});
  const win::RECT stays = editor().get_bounds();
  wheel_over_vbar(-1);
  EXPECT_TRUE(m_list.edit_open());
  EXPECT_EQ(editor().get_bounds().top, stays.top);
}

TEST_F(ListTableEditTest, NoCellNoTableNoEditor) {
  struct Case {
    const char* name;
    ListEditOptions options;
    win::POINT pointer;
  };
  const Case cases[] = {
      {"the mouse over no row", {}, {CONTROL_LEFT + 40, BELOW_ROWS_Y}},
      {"the mouse over the header", {}, {CONTROL_LEFT + 40, CONTROL_TOP + 8}},
      {"a row beyond the rows", {.column = 1, .item = 4}, {CONTROL_LEFT + 40, BELOW_ROWS_Y}},
      {"a column beyond the columns", {.column = 4, .item = 1}, {CONTROL_LEFT + 40, BELOW_ROWS_Y}},
      {"a negative row", {.column = 1, .item = -1}, {CONTROL_LEFT + 40, BELOW_ROWS_Y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_grid(3);
    move_to(c.pointer);
    m_list.end_edit();
    m_list.begin_edit(c.options);
    EXPECT_FALSE(m_list.edit_open());
    EXPECT_EQ(m_list.edit().edit_item, 0);
    reset_control();
  }
  // A list edits nothing and has no editor place.
  make_list();
  add_texts({"a", "b"});
  m_list.relayout();
  move_to(centre(1));
  m_list.begin_edit({.column = 1, .item = 1});
  EXPECT_FALSE(m_list.edit_open());
  EXPECT_EQ(box(m_list.editor_rect(1, 1)), "0,0 0,0");
}

TEST_F(ListTableEditTest, ARowOutsideTheLaidOutRangeIsPlacedBelowTheLastRowWithABox) {
  make_grid(12);
  const std::int32_t last = m_list.geometry().last_laid_item;
  ASSERT_LT(last, 12);
  const RectF laid = m_list.editor_rect(2, last, true);
  const RectF beyond = m_list.editor_rect(2, last + 3, true);
  EXPECT_EQ(beyond.x, laid.x);
  EXPECT_EQ(beyond.y, laid.y + 3 * TableCreateOptions::DEFAULT_ROW_HEIGHT);
}

}  // namespace
}  // namespace toolkit::testing
