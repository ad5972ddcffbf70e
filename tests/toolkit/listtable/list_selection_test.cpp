// The selection rules on a model with no window: clicks of each kind in both selection modes,
// what they ask the control to show, the program's select and deselect, arrow steps, and the
// numbers following insertions and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/listtable/list_selection.h"

namespace toolkit {
namespace {

ListModel model_of(std::int32_t count) {
  ListModel model;
  model.reset(ListVariant::List);
  for (std::int32_t i = 0; i < count; ++i) model.insert_item(model.insertion_point(-1), ListItem{}, ListSubItem{});
  return model;
}

// The items whose flag is set, in item order, checked against selected_indices (same items).
std::string selected(const ListModel& model, const ListSelection& s) {
  std::string out;
  std::vector<std::int32_t> flagged;
  for (std::int32_t i = 1; i <= model.item_count(); ++i) {
    if (!model.item_at(i).selected) continue;
    flagged.push_back(i);
    out += (out.empty() ? "" : ",") + std::to_string(i);
  }
  std::vector<std::int32_t> listed = s.selected_indices;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, flagged) << "flags and selected_indices out of step";
  return out;
}

std::string repaint_of(const ListSelectionRepaint& r) {
  std::string out;
  for (const std::int32_t item : r.items) out += std::to_string(item) + " ";
  if (r.relayout) out += "layout ";
  if (r.redraw) out += "redraw ";
  if (r.clear_unless_on_bar) out += "clear ";
  return out;
}

TEST(ListSelectionTest, ClicksOfEachKind) {
  struct Case {
    const char* name;
    bool multi;
    ListClickKind kind;
    std::int32_t item;
    bool rows_resize;
    const char* selected;
    std::int32_t current, anchor;
    const char* shown;
  };
  // Every case starts from items 2 and 4 selected (in that order), 4 current and previous, anchor 2.
  const std::vector<Case> cases{
      {"plain", true, ListClickKind::Plain, 5, false, "5", 5, 5, "redraw "},
      {"plain again", true, ListClickKind::Plain, 4, false, "2,4", 4, 4, ""},
      {"plain on nothing", true, ListClickKind::Plain, 0, false, "2,4", 0, 0, "clear "},
      {"toggle on", true, ListClickKind::Toggle, 1, false, "1,2,4", 1, 1, "1 "},
      // Deselecting makes the last one selected current, and both show.
      {"toggle off", true, ListClickKind::Toggle, 2, false, "4", 4, 4, "4 2 "},
      {"toggle off, rows resize", true, ListClickKind::Toggle, 2, true, "4", 4, 4, "layout "},
      {"range down", true, ListClickKind::Range, 5, false, "2,3,4,5", 5, 2, "layout "},
      {"range up", true, ListClickKind::Range, 1, false, "1,2", 1, 2, "layout "},
      // Single selection: Ctrl and Shift are plain clicks; one item at most stays selected.
      {"single", false, ListClickKind::Toggle, 3, false, "3", 3, 3, "2 4 3 "},
      {"single, rows resize", false, ListClickKind::Range, 3, true, "3", 3, 3, "layout "},
      {"single on nothing", false, ListClickKind::Plain, 0, false, "", 0, 0, "2 4 "},
  };
  for (const Case& c : cases) {
    ListModel model = model_of(5);
    ListSelection s;
    s.select(model, 2);
    s.select(model, 4);
    s.current_item = s.previous_item = 4;
    s.selection_anchor = 2;
    const ListSelectionRepaint shown = s.click(model, c.item, c.kind, c.multi, c.rows_resize);
    EXPECT_EQ(selected(model, s), c.selected) << c.name;
    EXPECT_EQ(s.current_item, c.current) << c.name;
    EXPECT_EQ(s.selection_anchor, c.anchor) << c.name;
    EXPECT_EQ(repaint_of(shown), c.shown) << c.name;
  }
}

TEST(ListSelectionTest, ProgramSelectionAndArrowSteps) {
  ListModel model = model_of(4);
  ListSelection s;
  // Multi-selection: selecting adds; deselecting the current item makes the first selected one
  // current.
  EXPECT_TRUE(s.set_by_program(model, 3, true, true).empty());
  s.set_by_program(model, 1, true, true);
  s.set_by_program(model, 1, false, true);
  EXPECT_EQ(selected(model, s), "3");
  EXPECT_EQ(s.current_item, 3);

  // Single selection: the items selected before go and are reported for a repaint.
  s.select(model, 4);
  s.previous_item = 3;
  EXPECT_EQ(s.set_by_program(model, 2, true, false), (std::vector<std::int32_t>{4, 3}));
  EXPECT_EQ(selected(model, s), "2");
  s.set_by_program(model, 2, false, false);
  EXPECT_EQ(selected(model, s), "");
  EXPECT_EQ(s.current_item, 0);

  // Steps stay inside the items; nothing moves without a current item or past an end.
  struct Step {
    std::int32_t from, step, to;
  };
  for (const Step& c : std::vector<Step>{{2, 1, 3}, {2, -1, 1}, {1, -1, 0}, {4, 1, 0}, {2, 5, 4}, {3, -9, 1},
                                         {0, 1, 0}, {2, 0, 0}}) {
    ListModel m = model_of(4);
    ListSelection k;
    k.select(m, c.from);
    k.current_item = c.from;
    EXPECT_EQ(k.step_current(m, c.step), c.to) << c.from << " by " << c.step;
    if (c.to != 0) {
      EXPECT_EQ(selected(m, k), std::to_string(c.to));
      EXPECT_EQ(k.previous_item, c.to);
    }
  }
}

TEST(ListSelectionTest, NumbersFollowInsertionsAndRemovals) {
  ListSelection s;
  s.current_item = 3;
  s.previous_item = 2;
  s.hot_item = 3;
  s.hot_button = 1;
  s.previous_hot_item = -1;  // the header: not an item number
  s.selection_anchor = 4;
  s.selected_indices = {4, 2, 3};
  s.hot_record = {.item = 3, .column = 1, .element = 1};
  s.press_record = {.item = 4, .column = 1, .element = 2};

  s.shift(3, 1);
  EXPECT_EQ(s.current_item, 4);
  EXPECT_EQ(s.previous_item, 2);
  EXPECT_EQ(s.previous_hot_item, -1);
  EXPECT_EQ(s.selected_indices, (std::vector<std::int32_t>{5, 2, 4}));
  EXPECT_EQ(s.press_record.item, 5);

  s.forget(4);
  EXPECT_EQ(s.current_item, 0);
  EXPECT_EQ(s.hot_item, 0);
  EXPECT_EQ(s.hot_button, 0);
  EXPECT_EQ(s.hot_record, ListHotRecord{});
  EXPECT_EQ(s.selection_anchor, 4);
  EXPECT_EQ(s.selected_indices, (std::vector<std::int32_t>{4, 2}));
  EXPECT_EQ(s.press_record.item, 4);
  EXPECT_EQ(s.press_record.element, 2);
  EXPECT_EQ(s.previous_hot_item, -1);

  s.forget_all();
  EXPECT_TRUE(s.selected_indices.empty());
  EXPECT_EQ(s.selection_anchor + s.previous_item + s.press_record.item, 0);
}

}  // namespace
}  // namespace toolkit
