// A table's cell edited in place: a TextEdit opened exactly over the cell, holding its text, and
// the changed text written back when the edit ends. The caller decides when an edit begins and
// ends; the control itself ends one before it begins another, before it sorts or deletes rows, and
// on scrolling when the edit was opened to end then.
#include <string>
#include <utility>

#include "toolkit/controls/text_edit.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_table.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

using list_table_detail::TOLERANCE;

namespace {

// The cell a begin_edit or editor_rect names: 0 for either part means the one under the mouse.
struct EditCell {
  std::int32_t item = 0;
  std::int32_t column = 0;
};

EditCell named_cell(const ListTable& table, std::int32_t item, std::int32_t column) {
  return {item != 0 ? item : table.hot_or_current_item(false),
          column != 0 ? column : table.hot_or_current_column(false)};
}

}  // namespace

void ListTable::begin_edit(const ListEditOptions& o) {
  if (!m_view->has_columns()) return;
  const EditCell at = named_cell(*this, o.item, o.column);
  // Only a cell of the table opens an editor (the mouse over no cell, the header or a divider
  // gives none).
  if (cell(at.item, at.column) == nullptr) return;
  // One edit at a time: the open one is written to its own cell before the next takes over.
  end_edit();
  m_edit.edit_item = at.item;
  m_edit.edit_column = at.column;
  m_edit.edit_value = o.end_on_scroll ? 1 : 0;
  m_edit.edit_text = item_text(at.item, at.column);
  const win::RECT box = cell_rect(at.item, at.column);
  // A new editor for every edit, so that no routine or setting of an earlier edit stays.
  *m_edit.editor = TextEdit{};
  TextEdit& editor = *m_edit.editor;
  // No skin: the editor's frame is its own plain one (or none).
  editor.create(get_host_window(), {.place = {.parent = get_index(),
                                              .left = box.left - 1,
                                              .top = box.top,
                                              .width = column_width(at.column),
                                              .height = m_view->geometry().row_height},
                                    .text = m_edit.edit_text,
                                    .back_colour = o.back_colour,
                                    .background_alpha = o.back_alpha,
                                    .border = o.frame,
                                    .skin = nullptr,
                                    .input_mode = static_cast<std::int32_t>(TextInputMode::Any),
                                    .multi_line = false,
                                    .alignment = static_cast<std::int32_t>(o.alignment)});
  if (o.key_down) editor.set_key_down_handler(o.key_down.routine());
  if (o.focus_lost) editor.set_focus_lost_handler(o.focus_lost.routine());
  editor.set_focus();
  editor.redraw();
}

bool ListTable::edit_open() const { return m_edit.editor->has_host_window() == 1; }

void ListTable::end_edit() {
  TextEdit& editor = *m_edit.editor;
  if (editor.has_host_window() != 1) return;
  const ListCellEdit& e = m_edit;
  if (e.edit_item != 0 && e.edit_column != 0) {
    std::string typed = editor.text();
    // Rows deleted meanwhile may have taken the edited one: only an existing cell is written.
    if (typed != e.edit_text && cell(e.edit_item, e.edit_column) != nullptr) {
      m_model.cell_at(e.edit_item, e.edit_column).text = std::move(typed);
      paint_table_row(e.edit_item, nullptr, false, true);
    }
  }
  editor.fire_destroy();
  send_window_message(get_host_window(), MSG_REFRESH_STATE, 0, 0);
}

void ListTable::end_edit_on_scroll() {
  if (m_view->has_columns() && m_edit.edit_value == 1) end_edit();
}

RectF ListTable::editor_rect(std::int32_t column, std::int32_t item, bool relative) const {
  if (!m_view->has_columns()) return {};
  const EditCell at = named_cell(*this, item, column);
  const float left = relative ? 0.0F : static_cast<float>(get_x());
  const float top = relative ? 0.0F : static_cast<float>(get_y());
  const auto rect_of = [&](std::int32_t row) {
    const win::RECT box = cell_rect(row, at.column);
    return RectF{static_cast<float>(box.left) + left - 1, static_cast<float>(box.top) + top,
                 static_cast<float>(column_width(at.column)), static_cast<float>(m_view->geometry().row_height)};
  };
  // A row the last layout placed has a box of its own height.
  const auto laid_out = [&](std::int32_t row) {
    const ListCell* c = cell(row, at.column);
    return c != nullptr && c->bounds.height > TOLERANCE;
  };
  if (laid_out(at.item)) return rect_of(at.item);
  // A row outside the laid-out range lies below the nearest earlier row that has a box, a row
  // height for every row between.
  for (std::int32_t row = at.item - 1; row >= 1; --row) {
    if (!laid_out(row)) continue;
    RectF r = rect_of(row);
    r.y += static_cast<float>(at.item - row) * static_cast<float>(m_view->geometry().row_height);
    return r;
  }
  return rect_of(at.item);
}

}  // namespace toolkit
