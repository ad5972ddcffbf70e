// How a table's cells, background and headers look: a cell's colours and font, the control's
// fill, the header fill, and the layer the control paints into. The setters store; the painters
// read the values at the next paint.
#include "toolkit/base/optional_fields.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

namespace {

// The cells a cell setter writes: one, or every cell of the row (the item's own first).
std::vector<ListCell*> row_cells(ListItem& row, std::int32_t column) {
  if (column == 1) return {&row};
  if (column >= 2) return {&row.sub_items[static_cast<std::size_t>(column - 2)]};
  std::vector<ListCell*> all{&row};
  for (ListSubItem& sub : row.sub_items) all.push_back(&sub);
  return all;
}

}  // namespace

bool ListTable::set_cell_colours(std::int32_t item_index, std::optional<std::int32_t> column,
                                 const ListCellColours& colours, bool repaint) {
  if (!m_view->has_columns() || !m_model.valid_item(item_index) || (column && !m_model.valid_column(*column))) return false;
  for (ListCell* c : row_cells(m_model.item_at(item_index), column.value_or(0))) {
    store_given(c->text_colour, colours.text_colour);
    store_given(c->back_colour, colours.back_colour);
    store_given(c->back_alpha, colours.back_alpha);
    store_given(c->subtitle_colour, colours.subtitle_colour);
  }
  if (repaint) {
    when_unlocked([&] {
      if (column) {
        repaint_item(item_index);
      } else {
        paint(PAINT_FULL);
      }
    });
  }
  return true;
}

bool ListTable::set_cell_style(std::int32_t item_index, std::optional<std::int32_t> column, const ListCellStyle& style,
                               bool repaint) {
  if (!m_view->has_columns() || (column && !m_model.valid_column(*column)) || !m_model.valid_item(item_index)) return false;
  for (ListCell* c : row_cells(m_model.item_at(item_index), column.value_or(0))) {
    store_given(c->font.face, style.face);
    store_given(c->font.size, style.size);
    store_given(c->font.style, style.style);
    store_given(c->font.glow, style.glow);
    store_given(c->font.glow_colour, style.glow_colour);
    store_given(c->text_colour, style.text_colour);
  }
  if (repaint) {
    if (column) {
      repaint_item(item_index);
    } else {
      paint(PAINT_FULL);
    }
  }
  return true;
}

bool ListTable::set_background(std::int32_t alpha, std::optional<std::int32_t> colour) {
  m_colours.fill_alpha = alpha;
  // The background painter takes the colour and, from the second colour's low byte, the alpha.
  ControlBase::set_colours(colour, alpha);
  apply_bounds();
  return true;
}

bool ListTable::set_header_style(std::int32_t colour, std::optional<std::int32_t> alpha, bool repaint) {
  if (!m_view->has_columns()) return false;
  m_colours.header_colour = colour;
  store_given(m_colours.header_alpha, alpha);
  if (repaint) {
    for (std::int32_t c = 1; c <= column_count(); ++c) paint_header_column(c);
  }
  return true;
}

win::HDC ListTable::paint_dc() { return offscreen_dc(); }

}  // namespace toolkit
