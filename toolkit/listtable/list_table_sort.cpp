// Sorting the rows of a table (or the items of a list) by the texts of one column.
//
// Rows keep their identity: only the texts and second texts trade places between rows, so that
// everything else the program stored with a row number (images, data, colours, fonts, subtitles,
// elements, gauges) and the control's own numbers (current, previous and hot item, the selection)
// stay with the row number and now go with other texts.
#include "toolkit/listtable/list_table.h"

namespace toolkit {

void ListTable::sort_by_column(std::int32_t column, bool descending, bool relayout_now) {
  if (!m_model.sortable(column)) return;
  end_edit();
  m_model.sort_by_column(column, descending);
  if (relayout_now) relayout();
}

}  // namespace toolkit
