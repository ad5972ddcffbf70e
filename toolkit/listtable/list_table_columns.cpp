// The table's columns: inserting and deleting them with one cell per column in every item, their
// widths, alignments, titles and colours, and the grid settings.
#include "toolkit/base/optional_fields.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

const ListColumn* ListTable::column(std::int32_t index) const { return m_model.column(index); }

// Both o.relayout here and relayout_after in the setters below let a caller make several changes
// and lay the table out once, on the last. When the model refuses the column, the layout is left
// alone.
bool ListTable::insert_column(const ListColumnOptions& o) {
  if (!m_model.insert_column(o, fresh_column_cell())) return false;
  if (o.relayout) relayout();
  return true;
}

bool ListTable::delete_column(std::int32_t index, bool relayout_after) {
  if (!m_model.delete_column(index)) return false;
  if (relayout_after) relayout();
  return true;
}

// An unknown column gives -1, so a caller can tell it from a column of width 0.
std::int32_t ListTable::column_width(std::int32_t index) const {
  const ListColumn* c = column(index);
  return c != nullptr ? c->width : -1;
}

std::int32_t ListTable::column_text_align(std::int32_t index) const {
  const ListColumn* c = column(index);
  return c != nullptr ? c->text_align : -1;
}

// An unknown column and an untitled one both give an empty string; use column() to tell them
// apart.
std::string ListTable::column_title(std::int32_t index) const {
  const ListColumn* c = column(index);
  return c != nullptr ? c->title : std::string();
}

std::int32_t ListTable::column_header_align(std::int32_t index) const {
  const ListColumn* c = column(index);
  return c != nullptr ? c->header_align : -1;
}

RectF ListTable::column_rect(std::int32_t index) const {
  const ListColumn* c = column(index);
  return c != nullptr ? c->bounds : RectF{};
}

// The width is stored as given, with no clamping here. An omitted separator leaves the column's
// present setting.
bool ListTable::set_column_width(std::int32_t index, std::int32_t width, std::optional<bool> separator,
                                 bool relayout_after) {
  if (!m_model.valid_column(index)) return false;
  ListColumn& c = m_model.column_at(index);
  c.width = width;
  store_given(c.separator, separator);
  if (relayout_after) relayout();
  return true;
}

bool ListTable::set_column_text_align(std::int32_t index, std::int32_t align, bool relayout_after) {
  if (!m_model.valid_column(index)) return false;
  m_model.column_at(index).text_align = align;
  if (relayout_after) relayout();
  return true;
}

// Refused while the header is hidden, unlike the text alignment above. The new alignment needs a
// repaint, not a layout.
bool ListTable::set_column_header_align(std::int32_t index, std::int32_t align, bool repaint) {
  if (!m_model.valid_column(index) || !m_view->geometry().header_visible) return false;
  m_model.column_at(index).header_align = align;
  if (repaint) paint(PAINT_FULL);
  return true;
}

// On a view without columns this answers true and stores nothing, so true does not prove a change.
// An omitted image keeps the present one, while an empty but given one replaces it.
bool ListTable::set_column_header(std::int32_t index, const std::string& title, std::optional<Bytes> header_image,
                                  bool repaint) {
  if (!m_view->has_columns()) return true;
  if (!m_model.valid_column(index)) return false;
  ListColumn& c = m_model.column_at(index);
  c.title = title;
  if (header_image) c.header_image = std::move(*header_image);
  if (repaint) paint(PAINT_FULL);
  return true;
}

// Nothing is repainted here: the caller triggers the paint that shows the new colours. An omitted
// colour keeps its old value.
bool ListTable::set_column_colours(std::int32_t index, std::optional<std::int32_t> text_colour,
                                   std::optional<std::int32_t> back_colour) {
  if (!m_model.valid_column(index)) return false;
  ListColumn& c = m_model.column_at(index);
  store_given(c.text_colour, text_colour);
  store_given(c.back_colour, back_colour);
  return true;
}

bool ListTable::set_grid_mode(GridMode mode, bool repaint) {
  if (!m_view->has_columns()) return true;
  m_style.grid_mode = mode;
  if (repaint) paint(PAINT_FULL);
  return true;
}

// Unlike set_grid_mode, this answers false on a view without columns. It also refuses while the
// grid mode is None, so set the mode before the colour.
bool ListTable::set_row_style_value(std::int32_t colour, bool repaint) {
  if (!m_view->has_columns() || m_style.grid_mode == GridMode::None) return false;
  m_colours.grid_colour = colour;
  if (repaint) paint(PAINT_FULL);
  return true;
}

}  // namespace toolkit
