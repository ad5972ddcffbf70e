// The list and table control's item changes: rewriting an item's fields, rewriting an item's or a
// cell's texts with a repaint, removing one item and removing them all.
//
// Removing is where the numbers the control keeps could go stale: every one of them (current,
// previous and hot item, the anchor, the selection, the hot, hit and press records, the edited
// cell) is either cleared, when it named the removed item, or moved down with the items above it,
// so that nothing written afterwards lands on another item or on none.
#include <algorithm>

#include "toolkit/listtable/list_table.h"

namespace toolkit {

bool ListTable::set_item(std::int32_t index, const ListItemChanges& c) {
  if (!valid_item(index)) return false;
  ListItem& it = item_at(index);
  if (c.image) it.image = *c.image;
  if (c.text) it.text = *c.text;
  if (c.subtitle) it.subtitle = *c.subtitle;
  if (c.subtitle_colour) it.subtitle_colour = *c.subtitle_colour;
  if (c.tip) it.tip = *c.tip;
  if (c.data) it.data = *c.data;
  if (c.text_font) set_cell_font(it, *c.text_font);
  if (c.back_colour) it.back_colour = *c.back_colour;
  if (c.second_text) it.second_text = *c.second_text;
  if (c.hot_image) it.hot_image = *c.hot_image;
  if (c.pressed_image) it.pressed_image = *c.pressed_image;
  if (c.subtitle_font) it.subtitle_font = *c.subtitle_font;
  if (c.button_layer) it.button_layer = *c.button_layer;

  // The first button, made when a value for it comes and the item has none.
  const auto first = [&it]() -> ListItemButton& {
    if (it.buttons.empty()) it.buttons.emplace_back();
    return it.buttons.front();
  };
  if (c.button_image && !c.button_image->empty()) first().image = *c.button_image;
  if (c.button_hot_image && !c.button_hot_image->empty()) first().hot_image = *c.button_hot_image;
  if (c.button_pressed_image && !c.button_pressed_image->empty()) first().pressed_image = *c.button_pressed_image;
  if (c.button_offset) first().offset = *c.button_offset;
  if (c.button_tip && !c.button_tip->empty()) first().tip = *c.button_tip;
  it.button_state = LIST_BUTTON_IDLE;
  // An item whose buttons were all taken away keeps none: there is nothing to measure.
  if (!it.buttons.empty()) measure_button(it.buttons.front());
  if (c.tip || c.button_tip) retext_row_tool(index);
  return true;
}

bool ListTable::modify_item(std::int32_t index, const ListCellChanges& c) {
  if (!valid_item(index)) return false;
  const bool further_cell = is_table() && c.column >= 2;
  if (further_cell && c.column > column_count()) return false;
  ListCell& target = further_cell ? cell_at(index, c.column) : static_cast<ListCell&>(item_at(index));
  if (c.text) target.text = *c.text;
  if (c.image) target.image = *c.image;
  if (c.second_text) target.second_text = *c.second_text;
  if (c.subtitle_font) target.subtitle_font = *c.subtitle_font;
  // A list draws no subtitle; the item's own text colour is set_item's.
  if (is_table() && c.subtitle) target.subtitle = *c.subtitle;
  if (further_cell && c.text_colour) target.text_colour = *c.text_colour;
  if (c.redraw) repaint_item(index);
  return true;
}

void ListTable::forget_item(std::int32_t index) {
  ListSelection& s = m_selection;
  if (s.hot_item == index) s.hot_button = 0;
  for (std::int32_t* number :
       {&s.current_item, &s.previous_item, &s.hot_item, &s.previous_hot_item, &s.selection_anchor}) {
    if (*number == index) *number = 0;
  }
  for (ListHotRecord* record : {&s.hot_record, &s.hit_record, &s.press_record}) {
    if (record->item == index) *record = {};
  }
  std::erase(s.selected_indices, index);
  if (m_edit.edit_item == index) m_edit.edit_item = m_edit.edit_column = 0;
  shift_item_numbers(index + 1, -1);
}

bool ListTable::delete_item(std::int32_t index, bool relayout_now) {
  if (!valid_item(index)) return false;
  end_edit();
  const std::int32_t before = item_count();
  forget_item(index);
  m_items.erase(m_items.begin() + (index - 1));
  // The rows from the removed one on hold other items now, and the last one none: their tools go
  // until a layout gives the items theirs; an element tip may have belonged to a row that moved.
  for (std::int32_t r = index; r <= before; ++r) sync_row_tool(r, {});
  drop_element_tips();
  ListGeometry& g = m_geometry;
  g.item_total = std::max(0, g.item_total - 1);
  g.last_laid_item = std::min(g.last_laid_item, item_count());
  g.first_laid_item = std::min(g.first_laid_item, g.last_laid_item);
  if (relayout_now) relayout();
  return true;
}

bool ListTable::delete_all(bool relayout_now) {
  end_edit();
  const std::int32_t before = item_count();
  ListGeometry& g = m_geometry;
  g.item_total = g.first_laid_item = g.last_laid_item = 0;
  ListSelection& s = m_selection;
  s.current_item = s.previous_item = s.hot_item = s.previous_hot_item = s.selection_anchor = s.hot_button = 0;
  s.hot_record = s.hit_record = s.press_record = {};
  s.selected_indices.clear();
  m_edit.edit_item = m_edit.edit_column = 0;
  m_items.clear();
  for (std::int32_t r = 1; r <= before; ++r) sync_row_tool(r, {});
  drop_element_tips();
  m_vscroll.set_range(ScrollBar::Range{.position = 1});
  m_vscroll.position(1);
  if (relayout_now) relayout();
  return true;
}

}  // namespace toolkit
