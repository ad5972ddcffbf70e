// ListSelection: which items of a list or table are current and selected, and what is under the
// mouse or pressed, kept as the model's item numbers, with the rules that change them: the
// program's select and deselect, a click (plain, Ctrl, Shift) and an arrow key. It has no window:
// each rule changes the numbers and the items' `selected` flags and answers what the control has
// to show again; the control repaints.
//
// One owner: an item's `selected` flag is set exactly when its number is in selected_indices.
// Every path that selects or deselects goes through select / deselect, which keep the two in step.
// The numbers follow the model: shift after an insertion, forget after a removal.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/listtable/list_model.h"

namespace toolkit {

// A left click's selection rule: a plain click, Ctrl toggles, Shift spans from the anchor
// (Ctrl+Shift counts as plain).
enum class ListClickKind { Plain, Toggle, Range };

// What a selection rule asks the control to show again.
struct ListSelectionRepaint {
  // Items to repaint, in order.
  std::vector<std::int32_t> items;
  // The whole control laid out again, or (else) painted again.
  bool relayout = false;
  bool redraw = false;
  // A click that hit no item: the selection is cleared and shown, unless the pointer is on a bar.
  bool clear_unless_on_bar = false;
};

// The item numbers of the selection and the pointer that the window's end drops at once.
struct ListSelectedItems {
  std::int32_t current_item = 0;
  // The current item before the last selection change.
  std::int32_t previous_item = 0;
  // The items selected, in the order they became selected.
  std::vector<std::int32_t> selected_indices;
  // The anchor of a range selection by mouse.
  std::int32_t selection_anchor = 0;
  // The item under the mouse: -1 the header, -2 a column divider.
  std::int32_t hot_item = 0;
  std::int32_t previous_hot_item = 0;
  std::int32_t hot_cell_column = 0;
  ListHotRecord hot_record;
  ListHotRecord hit_record;
  ListHotRecord press_record;
};

// The numbers above and what outlives the window: the keep-visible option, the columns last
// under the mouse and pressed, the hot item button and the left button's state.
class ListSelection : public ListSelectedItems {
 public:
  bool keep_visible = false;
  std::int32_t hot_column = 0;
  std::int32_t current_column = 0;
  std::int32_t hot_button = 0;
  bool left_button_down = false;

  // ---- the one path of an item's selected flag ----

  void select(ListModel& model, std::int32_t item);
  void deselect(ListModel& model, std::int32_t item);
  // Takes the first entry equal to the item out of selected_indices; the flag is the caller's.
  void remove_entry(std::int32_t item);
  // Deselects every item; the current item stays.
  void clear(ListModel& model);
  // With multi-selection, the first selected item in item order; 0 none.
  static std::int32_t first_selected(const ListModel& model, bool multi_select);

  // ---- the rules ----

  // The program selects or deselects a valid item (single selection never leaves another item
  // selected): the items other than `item` whose look changed.
  std::vector<std::int32_t> set_by_program(ListModel& model, std::int32_t item, bool select, bool multi_select);
  // A left click on `item` (0 or below: none) of the given kind. `rows_resize`: the current row
  // has a height of its own, so a change is shown by a layout rather than by the rows.
  ListSelectionRepaint click(ListModel& model, std::int32_t item, ListClickKind kind, bool multi_select,
                             bool rows_resize);
  // An arrow key moves the current item by `step` (negative: back) within the items; the old
  // current item is deselected and the new one selected. The new current item, or 0 when nothing
  // moved.
  std::int32_t step_current(ListModel& model, std::int32_t step);

  // ---- the numbers follow the model ----

  // After `delta` items were inserted at `from`.
  void shift(std::int32_t from, std::int32_t delta);
  // After item `removed` went: the numbers that named it become 0, the larger ones move down.
  void forget(std::int32_t removed);
  // After every item went.
  void forget_all();
};

}  // namespace toolkit
