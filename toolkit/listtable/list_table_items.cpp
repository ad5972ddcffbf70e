// The list and table control's items: adding an entry or a row, reading items and cells, keeping
// the control's item numbers and the rows' tip tools in step with the items.
#include <algorithm>

#include "toolkit/core/fonts.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

namespace {

// The size of a new item's subtitle font when none is given.
constexpr std::int32_t DEFAULT_SUBTITLE_SIZE = 12;

}  // namespace

const ListItem* ListTable::item(std::int32_t index) const { return m_model.item(index); }

const ListCell* ListTable::cell(std::int32_t item_index, std::int32_t column) const {
  return m_model.cell(item_index, column);
}

ListSubItem ListTable::fresh_column_cell() const {
  ListSubItem c;
  c.subtitle_colour = LIST_SUBTITLE_COLOUR;
  c.back_colour = LIST_NO_COLOUR;
  c.back_alpha = m_colours.fill_alpha;
  c.text_colour = LIST_NO_COLOUR;
  c.element_spacing = LIST_ELEMENT_SPACING;
  return c;
}

std::int32_t ListTable::add_item(const ListItemOptions& o) {
  const std::int32_t index = m_model.insertion_point(o.index);
  if (index == 0) return 0;

  ListItem row;
  if (o.text_font) {
    set_cell_font(row, *o.text_font);
  } else {
    set_cell_font(row, resolve_theme_font());
    if (m_colours.item_text_colour != LIST_NO_COLOUR) row.text_colour = m_colours.item_text_colour;
  }
  if (o.subtitle_font) {
    row.subtitle_font = *o.subtitle_font;
  } else {
    row.subtitle_font.face = default_face();
    row.subtitle_font.size = DEFAULT_SUBTITLE_SIZE;
  }
  row.image = o.image;
  row.text = o.text;
  row.tip = o.tip;
  row.data = o.data;
  row.second_text = o.second_text;
  row.hot_image = o.hot_image;
  row.pressed_image = o.pressed_image;
  row.extra_text = o.extra_text;
  row.extra_text2 = o.extra_text2;
  ListItemButton& button = row.buttons.front();
  button.image = o.button_image;
  button.hot_image = o.button_hot_image;
  button.pressed_image = o.button_pressed_image;
  button.offset = o.button_offset;
  button.tip = o.button_tip;
  m_model.measure_button(button);

  ListSubItem further_cell;
  if (m_view->has_columns()) {
    row.subtitle = o.subtitle;
    row.subtitle_colour = o.subtitle_colour;
    row.back_colour = o.back_colour;
    row.back_alpha = m_colours.fill_alpha;
    row.element_spacing = LIST_ELEMENT_SPACING;
    further_cell = fresh_column_cell();
    further_cell.subtitle_colour = o.subtitle_colour;
    further_cell.text_colour = row.text_colour;
    further_cell.font = row.font;
  }

  const bool append = index == item_count() + 1;
  m_model.insert_item(index, std::move(row), further_cell);
  m_view->geometry().item_total += 1;
  if (!append) shift_item_numbers(index, 1);
  // The laid-out rows from the new one on now hold other items: their tools go until the next
  // layout gives those items theirs.
  const ListGeometry& g = m_view->geometry();
  for (std::int32_t r = std::max(index, g.first_laid_item); r <= g.last_laid_item + 1; ++r) sync_row_tool(r, {});
  if (o.relayout == 1) relayout();
  return index;
}

void ListTable::shift_item_numbers(std::int32_t from, std::int32_t delta) {
  m_selection.shift(from, delta);
  m_edit.edit_item = ListModel::shifted_number(m_edit.edit_item, from, delta);
}

void ListTable::sync_row_tool(std::int32_t row, const win::RECT& local_area) {
  const ListItem* it = item(row);
  const bool has_area = local_area.right > local_area.left && local_area.bottom > local_area.top;
  const std::string tip = row_tip(row);
  if (it == nullptr || tip.empty() || !has_area) {
    m_tooltip.delete_tool(row_tool_id(row));
    return;
  }
  const win::RECT control = get_bounds();
  m_tooltip.set_tip(row_tool_id(row), tip);
  m_tooltip.set_tool_rect(row_tool_id(row), {local_area.left + control.left, local_area.top + control.top,
                                             local_area.right + control.left, local_area.bottom + control.top});
}

}  // namespace toolkit
