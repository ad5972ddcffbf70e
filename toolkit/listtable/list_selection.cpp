// The selection rules of the list and table: the one path of an item's selected flag, the
// program's select and deselect, a click, an arrow key, and the numbers following the model.
#include "toolkit/listtable/list_selection.h"

#include <algorithm>

namespace toolkit {

// ---- the one path of an item's selected flag ----

void ListSelection::select(ListModel& model, std::int32_t item) {
  if (!model.valid_item(item)) return;
  ListItem& it = model.item_at(item);
  // Testing the flag first keeps one entry per item when it is selected twice; remove_entry takes
  // out a single entry, so a duplicate would outlive a deselect.
  if (!it.selected) selected_indices.push_back(item);
  it.selected = true;
}

void ListSelection::deselect(ListModel& model, std::int32_t item) {
  if (!model.valid_item(item)) return;
  model.item_at(item).selected = false;
  remove_entry(item);
}

void ListSelection::remove_entry(std::int32_t item) {
  const auto found = std::find(selected_indices.begin(), selected_indices.end(), item);
  if (found != selected_indices.end()) selected_indices.erase(found);
}

void ListSelection::clear(ListModel& model) {
  // Only the items listed are visited, so a flag set without an entry in selected_indices would
  // stay set here.
  for (const std::int32_t i : selected_indices) {
    if (model.valid_item(i)) model.item_at(i).selected = false;
  }
  selected_indices.clear();
}

std::int32_t ListSelection::first_selected(const ListModel& model, bool multi_select) {
  if (!multi_select) return 0;
  // The flags are scanned because selected_indices is in order of selection: after selecting 5 and
  // then 2 it holds 5, 2, while the answer here is 2.
  for (std::int32_t i = 1; i <= model.item_count(); ++i) {
    if (model.item_at(i).selected) return i;
  }
  return 0;
}

// ---- the rules ----

std::vector<std::int32_t> ListSelection::set_by_program(ListModel& model, std::int32_t item, bool select_it,
                                                        bool multi_select) {
  std::vector<std::int32_t> changed;
  const std::int32_t p = previous_item;
  // item_at does not check its number, so the caller must pass a valid item. The old flag is read
  // before either branch changes it.
  const bool was = model.item_at(item).selected;
  if (select_it) {
    // Single selection: the item selected before goes, whichever item it was.
    if (!multi_select) {
      // The loop runs over a copy because deselect erases from selected_indices, which would
      // invalidate the iterators.
      for (const std::int32_t other : std::vector<std::int32_t>(selected_indices)) {
        if (other == item) continue;
        deselect(model, other);
        // The previous item is left to the step below, which reports it even when it had no entry,
        // so it is listed once.
        if (other != p) changed.push_back(other);
      }
      if (model.valid_item(p) && p != item) {
        deselect(model, p);
        changed.push_back(p);
      }
    }
    select(model, item);
    current_item = previous_item = selection_anchor = item;
  } else {
    // The flag goes before first_selected scans the flags, or the item could be found as its own
    // successor. With 2, 4 and 6 selected and 4 current, deselecting 4 makes 2 current.
    model.item_at(item).selected = false;
    if (!multi_select) {
      current_item = previous_item = selection_anchor = 0;
    } else if (item == current_item) {
      current_item = previous_item = selection_anchor = first_selected(model, multi_select);
    }
    if (was) remove_entry(item);
  }
  return changed;
}

ListSelectionRepaint ListSelection::click(ListModel& model, std::int32_t item, ListClickKind kind, bool multi_select,
                                          bool rows_resize) {
  ListSelectionRepaint r;
  // An item whose change shows: by the rows, or by a layout when rows change height.
  const auto show = [&](std::int32_t shown) {
    if (rows_resize) {
      r.relayout = true;
    } else {
      r.items.push_back(shown);
    }
  };
  current_item = item;
  if (multi_select && kind == ListClickKind::Toggle) {
    if (item > 0) {
      if (model.item_at(item).selected) {
        deselect(model, item);
        // The item selected last becomes current: toggling 5 off in 2, 5, 7 makes 7 current. When
        // no entry is left, the item clicked stays current.
        if (!selected_indices.empty()) current_item = selected_indices.back();
      } else {
        select(model, item);
      }
      show(current_item);
      // The item deselected shows it at once, also when the last selected one became current.
      if (current_item != item && !rows_resize) r.items.push_back(item);
    }
    selection_anchor = current_item;
    return r;
  }
  if (multi_select && kind == ListClickKind::Range) {
    // Without an anchor the range starts at the first item. The anchor is not moved to the clicked
    // item, so further range clicks turn on the same point.
    if (selection_anchor < 1) selection_anchor = 1;
    if (item > 0) {
      clear(model);
      // The clicked item is selected first and the loop stops short of it. With anchor 5 and a
      // click on 2, the entries become 2, 5, 4, 3.
      select(model, item);
      const std::int32_t step = selection_anchor <= item ? 1 : -1;
      for (std::int32_t i = selection_anchor; i != item; i += step) select(model, i);
      previous_item = item;
      r.relayout = true;
    }
    return r;
  }
  if (multi_select) {
    if (item > 0 && item != previous_item) {
      clear(model);
      deselect(model, previous_item);
      select(model, item);
      if (rows_resize) {
        r.relayout = true;
      } else {
        // clear may have changed rows that are not listed in the answer, so the whole control is
        // painted.
        r.redraw = true;
      }
    }
    // A click on no item leaves the selection as it is here; the caller clears it once it knows
    // the pointer is not on a bar.
    r.clear_unless_on_bar = item <= 0;
  } else if (item != previous_item) {
    // Single selection: whatever was selected goes, so that one row at most stays selected.
    for (const std::int32_t other : std::vector<std::int32_t>(selected_indices)) {
      if (other == item) continue;
      deselect(model, other);
      if (!rows_resize) r.items.push_back(other);
    }
    if (item > 0) {
      select(model, item);
      show(item);
    }
  }
  selection_anchor = item;
  return r;
}

std::int32_t ListSelection::step_current(ListModel& model, std::int32_t step) {
  if (current_item < 1) return 0;
  const std::int32_t old = current_item;
  // The step is cut at the ends: with 10 items, 4 on from item 8 gives 10, and 3 back from item 2
  // gives 1.
  const std::int32_t target = step < 0 ? std::max(1, old + step) : std::min(model.item_count(), old + step);
  if (target == old || !model.valid_item(target)) return 0;
  // Only the old current item is deselected; other items of a multi-selection stay selected, and
  // the range anchor does not move.
  deselect(model, old);
  select(model, target);
  current_item = previous_item = target;
  return target;
}

// ---- the numbers follow the model ----

void ListSelection::shift(std::int32_t from, std::int32_t delta) {
  // The selected flags travel inside the items, so only the kept numbers need to move.
  const auto shift_one = [&](std::int32_t& number) { number = ListModel::shifted_number(number, from, delta); };
  for (std::int32_t* number : {&current_item, &previous_item, &hot_item, &previous_hot_item, &selection_anchor}) {
    shift_one(*number);
  }
  for (std::int32_t& selected : selected_indices) shift_one(selected);
  for (ListHotRecord* record : {&hot_record, &hit_record, &press_record}) shift_one(record->item);
}

void ListSelection::forget(std::int32_t removed) {
  // This comparison has to come before hot_item is renumbered below, which turns a match into 0.
  if (hot_item == removed) hot_button = 0;
  for (ListHotRecord* record : {&hot_record, &hit_record, &press_record}) {
    if (record->item == removed) *record = {};
  }
  // The entry goes before the others move down; otherwise the item behind would take the removed
  // number and be erased too. Removing 3 from 2, 3, 5 leaves 2, 5, which then becomes 2, 4.
  std::erase(selected_indices, removed);
  for (std::int32_t* number : {&current_item, &previous_item, &hot_item, &previous_hot_item, &selection_anchor}) {
    *number = ListModel::number_after_removal(*number, removed);
  }
  for (std::int32_t& selected : selected_indices) selected = ListModel::shifted_number(selected, removed + 1, -1);
  for (ListHotRecord* record : {&hot_record, &hit_record, &press_record}) {
    record->item = ListModel::shifted_number(record->item, removed + 1, -1);
  }
}

void ListSelection::forget_all() {
  // No model is passed and no item's flag is changed, so this fits only when the items themselves
  // are gone.
  current_item = previous_item = hot_item = previous_hot_item = selection_anchor = hot_button = 0;
  hot_record = hit_record = press_record = {};
  selected_indices.clear();
}

}  // namespace toolkit
