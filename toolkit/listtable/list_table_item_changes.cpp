// The list and table control's item changes: rewriting an item's fields, rewriting an item's or a
// cell's texts with a repaint, removing one item and removing them all.
//
// Removing is where the numbers the control keeps could go stale: every one of them (current,
// previous and hot item, the anchor, the selection, the hot, hit and press records, the edited
// cell) is either cleared, when it named the removed item, or moved down with the items above it,
// so that nothing written afterwards lands on another item or on none.
#include <algorithm>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

bool ListTable::set_item(std::int32_t index, const ListItemChanges& changes) {
  if (!m_model.apply(index, changes)) return false;
  if (changes.tip || changes.button_tip) retext_row_tool(index);
  return true;
}

bool ListTable::modify_item(std::int32_t index, const ListCellChanges& changes) {
  if (!m_model.apply(index, changes)) return false;
  if (changes.redraw) repaint_item(index);
  return true;
}

void ListTable::forget_item(std::int32_t index) {
  m_selection.forget(index);
  if (m_edit.edit_item == index) m_edit.edit_item = m_edit.edit_column = 0;
  m_edit.edit_item = ListModel::shifted_number(m_edit.edit_item, index + 1, -1);
}

bool ListTable::delete_item(std::int32_t index, bool relayout_now) {
  if (!m_model.valid_item(index)) return false;
  end_edit();
  const std::int32_t before = item_count();
  forget_item(index);
  m_model.erase_item(index);
  // The rows from the removed one on hold other items now, and the last one none: their tools go
  // until a layout gives the items theirs; an element tip may have belonged to a row that moved.
  for (std::int32_t r = index; r <= before; ++r) sync_row_tool(r, {});
  drop_element_tips();
  ListGeometry& g = m_view->geometry();
  g.item_total = std::max(0, g.item_total - 1);
  g.last_laid_item = std::min(g.last_laid_item, item_count());
  g.first_laid_item = std::min(g.first_laid_item, g.last_laid_item);
  if (relayout_now) relayout();
  return true;
}

bool ListTable::delete_all(bool relayout_now) {
  end_edit();
  const std::int32_t before = item_count();
  ListGeometry& g = m_view->geometry();
  g.item_total = g.first_laid_item = g.last_laid_item = 0;
  m_selection.forget_all();
  m_edit.edit_item = m_edit.edit_column = 0;
  m_model.clear_items();
  for (std::int32_t r = 1; r <= before; ++r) sync_row_tool(r, {});
  drop_element_tips();
  m_vscroll->set_range(ScrollBar::Range{.position = 1});
  m_vscroll->position(1);
  if (relayout_now) relayout();
  return true;
}

}  // namespace toolkit
